#pragma once

#include "PlayerControls.h"
#include "PlayerOverlay.h"
#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"
#include "core/player/LiveStreamPlayback.h"
#include "core/player/OneShot.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerTicker.h"
#include "core/services/AppServices.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class AppDatabase;

// What the live page takes from outside beside the controls' environment; tests replace any of these.
struct LivePlayerHooks {
    // The local wall time the clock text and the guide follow; none: the system's.
    std::function<QDateTime()> wallClock;
    // The channel's favourite flag; none: the catalogue's.
    std::function<QCoro::Task<bool>(QString streamId)> readFavourite;
    std::function<QCoro::Task<void>(QString streamId, bool favourite)> writeFavourite;
};

// The live player page: one channel at a time on the controls' engine, zapping through the opener's list
// with a 500 ms debounce and one open at a time, the error filters, the 8 s health rule, the guide cache
// with its 450 ms wait and the favourite heart, over the shared player controls (overlay, keys, volume,
// sheets, loading and error view, closing order). It never reconnects by itself and stores nothing on
// leaving.
class LivePlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControls* controls READ controls CONSTANT)
    Q_PROPERTY(PlayerOverlay* overlay READ overlay CONSTANT)
    // The channel panel's rows: {name, logo}.
    Q_PROPERTY(QVariantList channelRows READ channelRows NOTIFY requestChanged)
    Q_PROPERTY(int channelCount READ channelCount NOTIFY requestChanged)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY requestChanged)
    Q_PROPERTY(QString channelName READ channelName NOTIFY channelChanged)
    Q_PROPERTY(QString streamId READ streamId NOTIFY channelChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY channelChanged)
    Q_PROPERTY(bool isFavourite READ isFavourite NOTIFY favouriteChanged)
    Q_PROPERTY(
        bool showChannelPanel READ showChannelPanel WRITE setShowChannelPanel NOTIFY showChannelPanelChanged)
    Q_PROPERTY(QString urlType READ urlType NOTIFY urlTypeChanged)
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY guideChanged)
    Q_PROPERTY(QString nowTime READ nowTime NOTIFY guideChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY guideChanged)
    Q_PROPERTY(QString nextTime READ nextTime NOTIFY guideChanged)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY guideChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY guideChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY tracksChanged)
    Q_PROPERTY(QString fpsLabel READ fpsLabel NOTIFY tracksChanged)

public:
    // The app's: a libmpv player, real time, the process-wide access state and the catalogue.
    explicit LivePlayerController(QObject* parent = nullptr);
    // Tests: a fake player and virtual time; `hooks` replace the wall clock and the favourite's store.
    LivePlayerController(PlayerControlsEnvironment environment, LivePlayerHooks hooks,
                         QObject* parent = nullptr);
    // The channel's requests end, then the controls' closing order, then the database.
    ~LivePlayerController() override;

    PlayerControls* controls() const { return m_controls.get(); }
    PlayerOverlay* overlay() const { return m_overlay.get(); }
    QVariantList channelRows() const;

    // The page calls it once the navigator made it, with its `request` property.
    Q_INVOKABLE void start(const QVariant& request);
    // `adopt`, then `play`.
    QCoro::Task<void> start(LivePlayerRequestPtr request);
    // Takes the opener's channel, list and guide; once.
    void adopt(LivePlayerRequestPtr request);
    // Starts the controls, loads the settings, reads the favourite, loads the first guide at once and
    // plays the channel (no debounce).
    QCoro::Task<void> play();
    // The page's closing order: the channel's requests end, then the controls' (the engine is disposed
    // last). Later calls do nothing; the destructor runs it.
    void close();
    // A button of the strip by name: "channels", else the shared controls' actions.
    Q_INVOKABLE bool trigger(const QString& name);

    // One numbered play request for the current channel.
    QCoro::Task<void> playChannel(bool debounce = false);
    QCoro::Task<void> playChannelAtIndex(int index);
    Q_INVOKABLE void playNextChannel();
    Q_INVOKABLE void playPreviousChannel();
    Q_INVOKABLE void selectChannel(int index);
    Q_INVOKABLE void toggleFavourite();
    Q_INVOKABLE void toggleChannelPanel();
    QCoro::Task<void> loadCurrentChannelEpg(bool debounce = false);
    QCoro::Task<void> setFavourite(bool favourite);

    const Channel& currentChannel() const { return m_channel; }
    const QList<Channel>& channels() const { return m_request->channels; }
    QString channelName() const { return m_channel.name; }
    QString streamId() const { return m_channel.streamId; }
    int currentIndex() const { return m_currentIndex; }
    int channelCount() const { return static_cast<int>(m_request->channels.size()); }
    QString categoryTitle() const { return m_request->categoryTitle; }
    bool isOpening() const { return m_isOpening; }
    bool isFavourite() const { return m_isFavourite; }
    bool showChannelPanel() const { return m_showChannelPanel; }
    void setShowChannelPanel(bool shown);
    QString urlType() const { return m_urlType; }
    int playRequestId() const { return m_playRequests.current(); }

    QDateTime clock() const { return m_clock; }
    QString clockText() const;
    QList<EpgProgram> currentEpgPrograms() const;
    std::optional<EpgProgram> nowProgram() const;
    std::optional<EpgProgram> nextProgram() const;
    QString nowTitle() const;
    QString nowTime() const;
    QString nextTitle() const;
    QString nextTime() const;
    bool hasNow() const { return nowProgram().has_value(); }
    bool hasNext() const { return nextProgram().has_value(); }

    QString qualityLabel() const;
    QString fpsLabel() const;
    // "channel:" + stream id: the remembered tracks of this channel.
    QString trackPreferenceKey() const;

signals:
    void requestChanged();
    void channelChanged();
    void urlTypeChanged();
    void favouriteChanged();
    void showChannelPanelChanged();
    void clockChanged();
    void guideChanged();
    void tracksChanged();
    // The health rule held: 8 s of steady playing since the last playing report of this request.
    void playbackHealthy();

private:
    QCoro::Task<void> openChannel(Channel channel, int number);
    QCoro::Task<void> handlePlaybackError(int number);
    QCoro::Task<void> readFavouriteOf(QString streamId, int selection);
    void failOpen(int number);
    bool stillCurrent(int number) const;
    std::function<bool()> stillWantedTest(int number);
    void subscribe();
    void onError();
    void onPlayingChanged(bool playing);
    QList<PlayerInfoRow> infoRows() const;

    const AppServices m_services;
    const std::shared_ptr<Clock> m_timers; // the controls' clock: before them, taken from the environment
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<PlayerOverlay> m_overlay; // over the controls: goes before them
    LivePlayerHooks m_hooks;
    std::shared_ptr<AppDatabase> m_database;
    LivePlayerRequestPtr m_request;
    std::vector<QMetaObject::Connection> m_subscriptions;
    std::unique_ptr<PlayerTicker> m_clockTimer;
    // Engine errors are ignored while this runs (right after a successful open).
    std::unique_ptr<ClockTimer> m_errorWindow;
    std::unique_ptr<ClockTimer> m_healthTimer;

    Channel m_channel;
    int m_currentIndex = -1;
    bool m_started = false;
    bool m_closed = false;
    bool m_isOpening = false;
    bool m_isFavourite = false;
    bool m_showChannelPanel = false;
    QString m_urlType;
    QDateTime m_clock;
    RequestCounter m_playRequests;
    RequestCounter m_selections;
    RequestCounter m_epgRequests;
    int m_failedRequestId = -1;
    OneShot<bool> m_openChain;
    QHash<QString, QList<EpgProgram>> m_guide;
};
