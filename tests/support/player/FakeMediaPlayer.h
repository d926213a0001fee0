#pragma once

#include "core/player/MediaPlayer.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <functional>

// A media player whose engine is the test: it records every call, and the test reports what the engine
// would (playing, buffering, position, duration, tracks, errors). Stop and pause end playing, play resumes
// it while a media is open, like the real engine.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT

public:
    struct Call {
        QString name;          // "open", "play", "pause", "stop", "seek", "volume", "rate", "track",
                               // "property", "dispose"
        QStringList arguments; // open: url; seek: milliseconds; volume, rate: the number; track: type, id;
                               // property: name, value
        bool operator==(const Call&) const = default;
    };

    using MediaPlayer::MediaPlayer;

    QCoro::Task<void> open(QString url, MediaHttpHeaders headers) override;
    QCoro::Task<void> play() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> seek(std::chrono::milliseconds position) override;
    QCoro::Task<void> setVolume(double volume) override;
    QCoro::Task<void> setRate(double rate) override;
    QCoro::Task<void> selectTrack(TrackType type, QString id) override;
    QCoro::Task<void> setEngineProperty(QString name, QString value) override;
    QCoro::Task<void> dispose() override;

    // What was asked of the engine.
    QList<Call> calls;
    QStringList callNames() const;
    int count(const QString& name) const;
    QString openedUrl;
    MediaHttpHeaders openedHeaders;
    double volume = 100.0;
    double rate = 1.0;
    QMap<QString, QString> engineProperties;
    bool disposed = false;

    // Scripting. `onOpen` runs inside open, before it completes (report playing there for a stream that
    // plays at once). Every command waits `latency` before it completes. The fail flags make the next such
    // call throw like an engine that refuses it.
    std::function<void(FakeMediaPlayer&)> onOpen;
    std::chrono::milliseconds latency{0};
    bool failOpen = false;
    bool failStop = false;

    // What the engine reports.
    // Playing means a frame was shown.
    void reportPlaying(bool playing);
    void reportBuffering(bool buffering) { publishBuffering(buffering); }
    void reportPosition(std::chrono::milliseconds position) { publishPosition(position); }
    void reportDuration(std::chrono::milliseconds duration) { publishDuration(duration); }
    void reportError(const QString& message) { publishError(message); }
    void reportMuted(bool muted) { publishMuted(muted); }
    // The media played to its end: not playing, closed, ended.
    void reportEnded()
    {
        publishPlaying(false);
        publishBuffering(false);
        publishMedia(false, false);
        publishEnded(true);
    }
    // The stream's tracks (the "auto" and "no" choices are added); the current tracks stay as chosen.
    void reportTracks(const QList<MediaTrack>& audio, const QList<MediaTrack>& subtitle,
                      const QList<MediaTrack>& video);

private:
    QCoro::Task<void> record(Call call);
    void republishTracks();

    bool m_mediaOpen = false;
    QList<MediaTrack> m_audio;
    QList<MediaTrack> m_subtitle;
    QList<MediaTrack> m_video;
    QString m_audioId = QStringLiteral("auto");
    QString m_subtitleId = QStringLiteral("auto");
    QString m_videoId = QStringLiteral("auto");
};
