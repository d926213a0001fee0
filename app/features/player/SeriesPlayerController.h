#pragma once

#include "PlayerControls.h"
#include "PlayerOverlay.h"
#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"
#include "core/player/PlayerRequests.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// What the series page takes from outside beside the controls' environment; tests replace it.
struct SeriesPlayerHooks {
    // Marks the series watched; none: the catalogue's.
    std::function<QCoro::Task<void>(QString seriesId)> markWatched;
};

// The series player page: the playing order and the first episode, one numbered open at a time, resume,
// the progress keys and their save rule, and the automatic next episode, over the shared player controls
// (overlay, seeks, keys, volume, sheets, loading and error view, reconnects, the 10 s progress tick and the
// closing order with its last save).
class SeriesPlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControls* controls READ controls CONSTANT)
    Q_PROPERTY(PlayerOverlay* overlay READ overlay CONSTANT)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY requestChanged)
    Q_PROPERTY(QString episodeTitle READ episodeTitle NOTIFY episodeChanged)
    Q_PROPERTY(QString episodeId READ episodeId NOTIFY episodeChanged)
    Q_PROPERTY(QString episodeSeason READ episodeSeason NOTIFY episodeChanged)
    Q_PROPERTY(QString currentSeasonKey READ currentSeasonKey WRITE chooseSeason NOTIFY seasonChanged)
    Q_PROPERTY(QStringList seasonKeys READ seasonKeys NOTIFY requestChanged)
    Q_PROPERTY(bool hasPreviousEpisode READ hasPreviousEpisode NOTIFY episodeChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY episodeChanged)
    Q_PROPERTY(bool autoPlayNext READ autoPlayNext NOTIFY autoPlayNextChanged)
    Q_PROPERTY(
        bool showEpisodePanel READ showEpisodePanel WRITE setShowEpisodePanel NOTIFY showEpisodePanelChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY tracksChanged)
    Q_PROPERTY(QString fpsLabel READ fpsLabel NOTIFY tracksChanged)
    // Milliseconds of the playing episode's own media, what its progress is saved from (0 until its media
    // reports).
    Q_PROPERTY(qint64 episodePosition READ episodePositionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 episodeDuration READ episodeDurationMs NOTIFY positionChanged)

public:
    // The app's: a libmpv player, real time, the process-wide access state and the catalogue.
    explicit SeriesPlayerController(QObject* parent = nullptr);
    // Tests: a fake player and virtual time; `hooks` may replace the catalogue's watched mark.
    SeriesPlayerController(PlayerControlsEnvironment environment, SeriesPlayerHooks hooks,
                           QObject* parent = nullptr);
    // Runs `close`, then closes the database.
    ~SeriesPlayerController() override;

    PlayerControls* controls() const { return m_controls.get(); }
    PlayerOverlay* overlay() const { return m_overlay.get(); }

    // The page calls it once the navigator made it, with its `request` property.
    Q_INVOKABLE void start(const QVariant& request);
    // `adopt`, then `play`.
    QCoro::Task<void> start(SeriesPlayerRequestPtr request);
    // Takes the opener's series, seasons and first episode; once.
    void adopt(SeriesPlayerRequestPtr request);
    // Starts the controls, loads the settings and the automatic-next setting and plays the first episode
    // (resuming when the request says so).
    QCoro::Task<void> play();
    // The page's closing order: the episode's requests end, then the controls' (a last save started, the
    // engine disposed last). Later calls do nothing; the destructor runs it.
    void close();
    // A button of the strip by name: "episodes", "autoNext", else the shared controls' actions.
    Q_INVOKABLE bool trigger(const QString& name);

    QCoro::Task<void> playCurrentEpisode(bool startFromProgress);
    QCoro::Task<void> playEpisode(SeriesPlayerEpisode episode, bool startFromProgress = true);
    QCoro::Task<void> saveProgress();
    QCoro::Task<void> setAutoPlayNext(bool on);
    Q_INVOKABLE void playNextEpisode();
    Q_INVOKABLE void playPreviousEpisode();
    Q_INVOKABLE void chooseEpisode(int indexInSeason);
    Q_INVOKABLE void chooseSeason(const QString& seasonKey);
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
    bool autoPlayNext() const { return m_autoPlayNext; }
    bool showEpisodePanel() const { return m_showEpisodePanel; }
    void setShowEpisodePanel(bool shown);
    std::chrono::milliseconds position() const { return m_position; }
    std::chrono::milliseconds duration() const { return m_duration; }
    qint64 episodePositionMs() const { return m_position.count(); }
    qint64 episodeDurationMs() const { return m_duration.count(); }
    int playRequestId() const { return m_playRequests.current(); }
    QString qualityLabel() const;
    QString fpsLabel() const;

    QString episodeProgressKey() const;
    QString episodeDurationKey() const;
    QString lastEpisodeIdKey() const;
    QString lastSeasonKey() const;
    QString trackPreferenceKey() const;

signals:
    void requestChanged();
    void episodeChanged();
    void seasonChanged();
    void autoPlayNextChanged();
    void showEpisodePanelChanged();
    void tracksChanged();
    // The episode's own position or duration changed (what its progress is saved from).
    void positionChanged();

private:
    QCoro::Task<void> seekToSavedProgress(int number, qint64 seconds);
    QCoro::Task<void> applyPreferencesAfterOpen(RememberedPlayerTracks tracks, int number);
    QCoro::Task<void> handleEpisodeEnded();
    void openFailed(int number);
    bool stillCurrent(int number) const;
    std::function<bool()> stillWantedTest(int number);
    qint64 savedSeconds(const QString& episodeId) const;
    void setEpisode(const SeriesPlayerEpisode& episode, const QString& seasonKey);
    void subscribe();
    void onPosition(std::chrono::milliseconds position);
    void onDuration(std::chrono::milliseconds duration);
    void checkEnded();
    QList<PlayerInfoRow> infoRows() const;

    const AppServices m_services;
    const std::shared_ptr<Clock> m_timers; // the controls' clock: before them, taken from the environment
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<PlayerOverlay> m_overlay; // over the controls: goes before them
    SeriesPlayerHooks m_hooks;
    std::shared_ptr<AppDatabase> m_database;
    SeriesPlayerRequestPtr m_request;
    std::vector<QMetaObject::Connection> m_subscriptions;

    SeriesPlayerEpisode m_episode;
    QString m_seasonKey;
    bool m_started = false;
    bool m_closed = false;
    bool m_autoPlayNext = true;
    bool m_showEpisodePanel = false;
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_duration{0};
    // The episode and request whose media the engine reports on: a position belongs to it alone.
    QString m_mediaEpisodeId;
    int m_mediaRequestId = 0;
    int m_endHandledRequestId = 0;
    RequestCounter m_playRequests;
};
