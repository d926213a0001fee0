#pragma once

#include "MediaTracks.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <stdexcept>

class Clock;
class ClockTimer;

// HTTP request headers sent with every request of one media item.
using MediaHttpHeaders = QMap<QString, QString>;

// The engine refused a command (not a playback failure: those arrive as error events).
class MediaPlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MediaPlayerState {
    // Frames are being shown (or, for a stream without video, sound is playing): an open that connects but
    // never shows a picture never reports playing.
    bool playing = false;
    // Opening, or waiting for data while playing.
    bool buffering = false;
    // A media is open: from its open until a stop, the end of its file or dispose.
    bool mediaOpen = false;
    // The open media has shown a frame (or, without video, played sound) since it was opened.
    bool frameShown = false;
    // The open media played to its end (not a failure, not a stop); its last picture stays until the next
    // open or stop.
    bool ended = false;
    // Playback is held: the engine was asked to pause. An open always starts unpaused.
    bool paused = false;
    double volume = 100.0; // 0..100
    double rate = 1.0;
    // The engine's own mute switch; the app mutes by volume 0, which leaves it off.
    bool muted = false;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0}; // zero until the engine knows it
    MediaTrack audioTrack = MediaTrack::automatic();
    MediaTrack subtitleTrack = MediaTrack::automatic();
    MediaTrack videoTrack = MediaTrack::automatic();
    // Each list begins with the choices "auto" and "no".
    QList<MediaTrack> audioTracks = withTrackChoices({});
    QList<MediaTrack> subtitleTracks = withTrackChoices({});
    QList<MediaTrack> videoTracks = withTrackChoices({});

    const QList<MediaTrack>& tracks(TrackType type) const;
    const MediaTrack& currentTrack(TrackType type) const;
};

// One media player: the screens and previews each own one for their whole life and dispose of it when they
// close. Every operation completes on the UI event loop; after `dispose` they all do nothing.
class MediaPlayer : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    const MediaPlayerState& state() const { return m_state; }

    // For a live stream, which has no end: after it has shown frames, waiting for data longer than
    // `limit`, or reaching an end, is reported as an error. A stream that stops delivering would otherwise
    // freeze until the network gives up, a minute later. Holds until the next open; zero turns it off.
    void superviseLiveStream(std::chrono::milliseconds limit, std::shared_ptr<Clock> clock);

    // Opens a URL with these HTTP headers; playback starts on open. Completes once the engine took the
    // request; whether it plays is told by the events.
    virtual QCoro::Task<void> open(QString url, MediaHttpHeaders headers) = 0;
    virtual QCoro::Task<void> play() = 0;
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> seek(std::chrono::milliseconds position) = 0;
    // 0 (mute) to 100; values outside are clamped.
    virtual QCoro::Task<void> setVolume(double volume) = 0;
    virtual QCoro::Task<void> setRate(double rate) = 0;
    // `id` is a track id of the matching list, "auto" or "no".
    virtual QCoro::Task<void> selectTrack(TrackType type, QString id) = 0;
    // Sets an engine property by its name, for what the operations above do not cover ("sub-delay").
    virtual QCoro::Task<void> setEngineProperty(QString name, QString value) = 0;
    virtual QCoro::Task<void> dispose() = 0;

signals:
    // An open began: nothing reported before it belongs to the media it opens.
    void openStarted();
    void mediaChanged(); // mediaOpen or frameShown
    void pausedChanged(bool paused);
    void volumeChanged(double volume);
    void rateChanged(double rate);
    void mutedChanged(bool muted);
    void errorOccurred(const QString& message);
    void endedChanged(bool ended);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void tracksChanged();

protected:
    void publishOpenStarted();
    void publishEnded(bool ended);
    // Each updates the state and reports a change; repeated values are not reported.
    void publishMedia(bool open, bool frameShown);
    void publishPaused(bool paused);
    void publishVolume(double volume);
    void publishRate(double rate);
    void publishMuted(bool muted);
    void publishPlaying(bool playing);
    void publishBuffering(bool buffering);
    void publishPosition(std::chrono::milliseconds position);
    void publishDuration(std::chrono::milliseconds duration);
    // The stream's own tracks (without the two choices) and the current ids.
    void publishTracks(const QList<MediaTrack>& audio, const QList<MediaTrack>& subtitle,
                       const QList<MediaTrack>& video, const QString& audioId, const QString& subtitleId,
                       const QString& videoId);
    void publishError(const QString& message) { emit errorOccurred(message); }

private:
    void checkStall();

    MediaPlayerState m_state;
    std::chrono::milliseconds m_stallLimit{0};
    std::shared_ptr<Clock> m_stallClock;
    std::unique_ptr<ClockTimer> m_stallTimer;
};
