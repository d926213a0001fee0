#pragma once

#include "PlayerReconnectController.h"
#include "PlayerSessionHooks.h"
#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"
#include "core/player/LiveStreamPlayback.h"
#include "core/player/MediaPlayer.h"
#include "core/player/OneShot.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerTicker.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

// The live session's own hooks beside the shared ones.
struct LivePlayerSessionHooks : PlayerSessionHooks {
    // The local wall time the clock text and the guide follow; none: the system's.
    std::function<QDateTime()> wallClock;
    // The channel's favourite flag in the catalogue; none: favourites read false and are not stored.
    std::function<QCoro::Task<bool>(QString streamId)> readFavourite;
    std::function<QCoro::Task<void>(QString streamId, bool favourite)> writeFavourite;
};

// The live player without its view: one channel at a time on one engine, zapping through the opener's
// list with a 500 ms debounce and one open at a time, the error filters, the 8 s health rule, the guide
// cache with its 450 ms wait, and the favourite heart. UI-free; the page's controller composes it with the
// shared player controls.
class LivePlayerSession : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString channelName READ channelName NOTIFY channelChanged)
    Q_PROPERTY(QString streamId READ streamId NOTIFY channelChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY channelChanged)
    Q_PROPERTY(int channelCount READ channelCount CONSTANT)
    Q_PROPERTY(QString categoryTitle READ categoryTitle CONSTANT)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(bool isFavourite READ isFavourite NOTIFY favouriteChanged)
    Q_PROPERTY(
        bool showChannelPanel READ showChannelPanel WRITE setShowChannelPanel NOTIFY showChannelPanelChanged)
    Q_PROPERTY(QString urlType READ urlType NOTIFY stateChanged)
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
    // `player` belongs to the caller, which registers it with the playback access state and disposes of it
    // after the session's close.
    LivePlayerSession(LivePlayerRequestPtr request, MediaPlayer* player, LivePlayerSessionHooks hooks = {},
                      QObject* parent = nullptr);
    ~LivePlayerSession() override;

    // Reads the favourite, loads the first guide at once and plays the channel (no debounce).
    QCoro::Task<void> start();
    // Ends every request under way and stops the timers; the owner disposes of the engine afterwards.
    void close();

    // One numbered play request for the current channel.
    QCoro::Task<void> playChannel(bool debounce = false);
    QCoro::Task<void> playChannelAtIndex(int index);
    Q_INVOKABLE void playNextChannel();
    Q_INVOKABLE void playPreviousChannel();
    Q_INVOKABLE void selectChannel(int index);
    Q_INVOKABLE void retryChannel();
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
    bool isPlaying() const { return m_isPlaying; }
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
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
    void channelChanged();
    void stateChanged();
    void favouriteChanged();
    void showChannelPanelChanged();
    void clockChanged();
    void guideChanged();
    void tracksChanged();
    // The newest switch has ended or the heart was pressed: the overlay should show.
    void controlsWanted();
    // The health rule held: 8 s of steady playing since the last playing report of this request.
    void playbackHealthy();

private:
    QCoro::Task<void> openChannel(Channel channel, int number);
    QCoro::Task<void> handlePlaybackError(int number);
    QCoro::Task<void> readFavouriteOf(QString streamId, int selection);
    void failOpen(int number);
    void scheduleReconnect();
    bool stillCurrent(int number) const;
    std::function<bool()> stillWantedTest(int number);
    void onError();
    void onPlayingChanged(bool playing);
    void onBufferingChanged(bool buffering);
    void setState(bool loading, bool error);

    const LivePlayerRequestPtr m_request;
    QPointer<MediaPlayer> m_player;
    LivePlayerSessionHooks m_hooks;
    PlayerReconnectController m_reconnect;
    std::vector<QMetaObject::Connection> m_subscriptions;
    std::unique_ptr<PlayerTicker> m_clockTimer;
    // Engine errors are ignored while this runs (right after a successful open).
    std::unique_ptr<ClockTimer> m_errorWindow;
    std::unique_ptr<ClockTimer> m_healthTimer;

    Channel m_channel;
    int m_currentIndex = -1;
    bool m_closed = false;
    bool m_isPlaying = true;
    bool m_isLoading = true;
    bool m_hasError = false;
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
