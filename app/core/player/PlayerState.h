#pragma once

#include "PlayerTrackListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MediaPlayer;

// What one player shows, as properties a view binds to: the playback state, position and duration, volume,
// rate, paused and muted as the engine reports them, and the three track lists with their current ids.
// It only mirrors the engine: the open chain, reconnects and what to do on an error stay in controllers.
class PlayerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller hands out its player's state")
    Q_PROPERTY(Playback state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged) // milliseconds
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged) // milliseconds, 0 while unknown
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(double rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(PlayerTrackListModel* audioTracks READ audioTracks CONSTANT)
    Q_PROPERTY(PlayerTrackListModel* subtitleTracks READ subtitleTracks CONSTANT)
    Q_PROPERTY(PlayerTrackListModel* videoTracks READ videoTracks CONSTANT)
    Q_PROPERTY(QString audioTrackId READ audioTrackId NOTIFY currentTracksChanged)
    Q_PROPERTY(QString subtitleTrackId READ subtitleTrackId NOTIFY currentTracksChanged)
    Q_PROPERTY(QString videoTrackId READ videoTrackId NOTIFY currentTracksChanged)

public:
    // Stopped: nothing open. Loading: opened, no frame shown yet. Buffering: waiting for data after the
    // first frame. Playing: frames shown (paused or not: see `paused`). Error: the engine reported a failure
    // of the newest open; it stays until the next open.
    enum class Playback { Stopped, Loading, Buffering, Playing, Error };
    Q_ENUM(Playback)

    explicit PlayerState(MediaPlayer* player = nullptr, QObject* parent = nullptr);

    MediaPlayer* player() const { return m_player; }
    // Follows another player (or none, which reads as stopped).
    void setPlayer(MediaPlayer* player);

    Playback state() const { return m_playback; }
    QString errorMessage() const { return m_errorMessage; }
    qint64 position() const;
    qint64 duration() const;
    double volume() const;
    double rate() const;
    bool paused() const;
    // The engine's mute switch, or a volume of 0 (how the app mutes).
    bool muted() const;
    PlayerTrackListModel* audioTracks() { return &m_audioTracks; }
    PlayerTrackListModel* subtitleTracks() { return &m_subtitleTracks; }
    PlayerTrackListModel* videoTracks() { return &m_videoTracks; }
    QString audioTrackId() const { return m_audioTracks.currentId(); }
    QString subtitleTrackId() const { return m_subtitleTracks.currentId(); }
    QString videoTrackId() const { return m_videoTracks.currentId(); }

signals:
    void stateChanged();
    void positionChanged();
    void durationChanged();
    void volumeChanged();
    void rateChanged();
    void pausedChanged();
    void mutedChanged();
    void currentTracksChanged();

private:
    void onOpenStarted();
    void onError(const QString& message);
    Playback currentPlayback() const;
    void updateState();
    void updateTracks();
    void updateMuted();
    void refreshAll();

    QPointer<MediaPlayer> m_player;
    Playback m_playback = Playback::Stopped;
    QString m_errorMessage;
    // A frame was shown since the newest open began.
    bool m_shownSinceOpen = false;
    bool m_failed = false;
    bool m_muted = false;
    PlayerTrackListModel m_audioTracks;
    PlayerTrackListModel m_subtitleTracks;
    PlayerTrackListModel m_videoTracks;
};
