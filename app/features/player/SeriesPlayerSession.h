#pragma once

#include "PlayerReconnectController.h"
#include "PlayerSessionHooks.h"
#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"
#include "core/player/MediaPlayer.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerTicker.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The series session's own hooks beside the shared ones. With onFailed the owner also runs the engine's
// error and playing reactions, the automatic reconnects (calling playCurrentEpisode), the 10 s progress
// tick and the save on closing.
struct SeriesPlayerSessionHooks : PlayerSessionHooks {
    // Marks the series watched in the catalogue; none: nothing is marked.
    std::function<QCoro::Task<void>(QString seriesId)> markWatched;
};

// The series player without its view: the playing order and the first episode, one numbered open at a
// time, resume, the progress keys and their save rule, automatic reconnects and the automatic next
// episode. UI-free; the page's controller composes it with the shared player controls.
class SeriesPlayerSession : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString seriesName READ seriesName CONSTANT)
    Q_PROPERTY(QString episodeTitle READ episodeTitle NOTIFY episodeChanged)
    Q_PROPERTY(QString episodeId READ episodeId NOTIFY episodeChanged)
    Q_PROPERTY(QString episodeSeason READ episodeSeason NOTIFY episodeChanged)
    Q_PROPERTY(QString currentSeasonKey READ currentSeasonKey WRITE chooseSeason NOTIFY seasonChanged)
    Q_PROPERTY(QStringList seasonKeys READ seasonKeys CONSTANT)
    Q_PROPERTY(bool hasPreviousEpisode READ hasPreviousEpisode NOTIFY episodeChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY episodeChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(bool autoPlayNext READ autoPlayNext NOTIFY autoPlayNextChanged)
    Q_PROPERTY(
        bool showEpisodePanel READ showEpisodePanel WRITE setShowEpisodePanel NOTIFY showEpisodePanelChanged)
    Q_PROPERTY(QString reconnectText READ reconnectText NOTIFY stateChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY tracksChanged)
    Q_PROPERTY(QString fpsLabel READ fpsLabel NOTIFY tracksChanged)

public:
    // `player` belongs to the caller, which registers it with the playback access state and disposes of it
    // after the session's close.
    SeriesPlayerSession(SeriesPlayerRequestPtr request, MediaPlayer* player,
                        SeriesPlayerSessionHooks hooks = {}, QObject* parent = nullptr);
    ~SeriesPlayerSession() override;

    // Reads the automatic-next setting and plays the first episode (resuming when the request says so).
    QCoro::Task<void> start();
    // Starts a last save, ends every request and stops the timers; the owner disposes of the engine
    // afterwards.
    void close();

    QCoro::Task<void> playCurrentEpisode(bool startFromProgress);
    QCoro::Task<void> playEpisode(SeriesPlayerEpisode episode, bool startFromProgress = true);
    QCoro::Task<void> saveProgress();
    QCoro::Task<void> setAutoPlayNext(bool on);
    Q_INVOKABLE void playNextEpisode();
    Q_INVOKABLE void playPreviousEpisode();
    Q_INVOKABLE void chooseEpisode(int indexInSeason);
    Q_INVOKABLE void chooseSeason(const QString& seasonKey);
    Q_INVOKABLE void retryEpisode();
    Q_INVOKABLE void toggleAutoPlayNext();
    Q_INVOKABLE void toggleEpisodePanel();
    // Episodes of `seasonKey` for the panel: {id, title, current}; `playingId` lets a binding follow the
    // playing episode.
    Q_INVOKABLE QVariantList seasonRows(const QString& seasonKey, const QString& playingId) const;

    const SeriesPlayerEpisode& currentEpisode() const { return m_episode; }
    QList<SeriesPlayerEpisode> allEpisodes() const;
    std::optional<SeriesPlayerEpisode> nextEpisode() const;
    std::optional<SeriesPlayerEpisode> previousEpisode() const;

    QString seriesName() const { return m_request->series.name; }
    QString seriesId() const { return m_request->series.seriesId; }
    QString episodeTitle() const { return m_episode.title; }
    QString episodeId() const { return m_episode.id; }
    QString episodeSeason() const { return m_episode.seasonKey; }
    QString currentSeasonKey() const { return m_seasonKey; }
    QStringList seasonKeys() const;
    bool hasPreviousEpisode() const { return previousEpisode().has_value(); }
    bool hasNextEpisode() const { return nextEpisode().has_value(); }
    bool isPlaying() const { return m_isPlaying; }
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    bool autoPlayNext() const { return m_autoPlayNext; }
    bool showEpisodePanel() const { return m_showEpisodePanel; }
    void setShowEpisodePanel(bool shown);
    std::chrono::milliseconds position() const { return m_position; }
    std::chrono::milliseconds duration() const { return m_duration; }
    std::optional<ReconnectSchedule> reconnectSchedule() const { return m_reconnectSchedule; }
    QString reconnectText() const;
    int playRequestId() const { return m_playRequests.current(); }
    QString qualityLabel() const;
    QString fpsLabel() const;

    QString episodeProgressKey() const;
    QString episodeDurationKey() const;
    QString lastEpisodeIdKey() const;
    QString lastSeasonKey() const;
    QString trackPreferenceKey() const;

signals:
    void episodeChanged();
    void seasonChanged();
    void stateChanged();
    void autoPlayNextChanged();
    void showEpisodePanelChanged();
    void tracksChanged();
    void positionChanged();
    // A new episode started or one was chosen: the overlay should show.
    void controlsWanted();

private:
    QCoro::Task<void> seekToSavedProgress(int number, qint64 seconds);
    QCoro::Task<void> handleEpisodeEnded();
    QCoro::Task<void> openFailed(int number);
    void scheduleReconnect();
    bool stillCurrent(int number) const;
    std::function<bool()> stillWantedTest(int number);
    bool playbackAllowed() const;
    qint64 savedSeconds(const QString& episodeId) const;
    void setEpisode(const SeriesPlayerEpisode& episode, const QString& seasonKey);
    void onPosition(std::chrono::milliseconds position);
    void onDuration(std::chrono::milliseconds duration);
    void checkEnded();

    const SeriesPlayerRequestPtr m_request;
    QPointer<MediaPlayer> m_player;
    SeriesPlayerSessionHooks m_hooks;
    PlayerReconnectController m_reconnect;
    std::vector<QMetaObject::Connection> m_subscriptions;
    std::unique_ptr<PlayerTicker> m_progressTimer;

    SeriesPlayerEpisode m_episode;
    QString m_seasonKey;
    bool m_closed = false;
    bool m_isPlaying = true;
    bool m_isLoading = true;
    bool m_hasError = false;
    bool m_autoPlayNext = true;
    bool m_showEpisodePanel = false;
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_duration{0};
    // The episode and request whose media the engine reports on: a position belongs to it alone.
    QString m_mediaEpisodeId;
    int m_mediaRequestId = 0;
    int m_endHandledRequestId = 0;
    std::optional<ReconnectSchedule> m_reconnectSchedule;
    RequestCounter m_playRequests;
};
