/*
 * Drives the live and series player controllers through short playback scenes with a fake engine,
 * a fake platform and a clock that moves when the test says so. A test builds a controller over
 * environment(), scripts the engine through m_player, calls start() with a request and steps time
 * with advance(). It then compares the controller's state with the calls the engine recorded and
 * the preferences written. m_player is set inside environment(), so the engine can be scripted
 * once the controller has been constructed.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "LivePlayerController.h"
#include "ManualClock.h"
#include "PlayerSessionSupport.h"
#include "SeriesPlayerController.h"

#include <QPointer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

} // namespace

// The live and series pages' controllers over the shared controls, as the pages run them.
class LiveSeriesPlayerControllersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::shared_ptr<ManualClock> m_clock;
    // Watches the engine without owning it; ownership goes into the environment and on to the
    // controller. It points at the engine of the latest environment() call and turns null when
    // that engine is deleted.
    QPointer<FakeMediaPlayer> m_player;

    // The raw pointer is taken before the unique_ptr is moved into the result, since player is
    // empty afterwards. Playback is allowed at every check here, so no test in this class stops on
    // a refusal.
    PlayerControlsEnvironment environment()
    {
        auto player = std::make_unique<FakeMediaPlayer>();
        m_player = player.get();
        connect(m_player, &QObject::destroyed, this, [this] { m_player = nullptr; });
        return PlayerControlsEnvironment{.player = std::move(player),
                                         .clock = m_clock,
                                         .access = nullptr,
                                         .ensurePlayback = [] { return true; }};
    }
    // Moves virtual time by one step. The settle before it lets queued work reach its wait on the
    // clock, and the settle after it runs whatever the step released, so callers can check results
    // straight away.
    void advance(std::chrono::milliseconds step)
    {
        settle();
        m_clock->advance(step);
        settle();
    }

private slots:
    // Runs before each test, so no preference, account or clock reading carries over. The platform
    // comes first because the stream links are built over its accounts.
    void init()
    {
        m_platform = std::make_unique<FakePlatform>();
        m_platform->services->streams = std::make_shared<FakeStreamLinks>(m_platform->services->accounts);
        m_platform->services->access = nullptr;
        m_clock = std::make_shared<ManualClock>();
    }
    void cleanup()
    {
        // Work left behind by a controller that has just gone out of scope gets its turn while the
        // platform still exists.
        settle();
        m_platform.reset();
    }

    // An engine error is judged by when it arrives: just after an open it is swallowed, and a
    // second later the same kind of report brings up the error view.
    void liveFilteredErrorsNeverReachTheErrorView()
    {
        LivePlayerHooks hooks;
        hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        LivePlayerController controller(environment(), hooks);
        m_player->onOpen = [](FakeMediaPlayer& player) { player.reportPlaying(true); };
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel = channelRow("1");
        request->channels = {channelRow("1"), channelRow("2")};
        controller.start(request);
        // Long enough for the delayed open to have happened. The closing test below stops at 200
        // ms, where no open has been made yet.
        advance(450ms);
        QCOMPARE(m_player->count("open"), 1);
        m_player->reportError(QStringLiteral("right after the open"));
        settle();
        QVERIFY(!controller.controls()->hasError());
        advance(1s);
        m_player->reportError(QStringLiteral("while playing"));
        settle();
        QVERIFY(controller.controls()->hasError());
        QVERIFY(!controller.controls()->reconnecting()); // live never reconnects by itself

        // The shared keys zap: Down is the next item.
        QVERIFY(controller.overlay()->handleKey(Qt::Key_Down, Qt::NoModifier));
        // No time passes between the key and these checks, so the zap has to switch the channel,
        // clear the old error and show loading before handleKey returns.
        QCOMPARE(controller.streamId(), QStringLiteral("2"));
        QVERIFY(!controller.controls()->hasError());
        QVERIFY(controller.controls()->isLoading());
        QCOMPARE(controller.controls()->mediaKey(), QStringLiteral("channel:2"));
    }

    // The inner scope destroys the controller while it still waits to open. The engine outlives
    // it: the interrupted open must not resume, and dispose must be the last call the engine sees.
    void liveClosingDuringAnOpenShowsNoErrorAndDisposesLast()
    {
        {
            LivePlayerController controller(environment(), {});
            auto request = std::make_shared<LivePlayerRequest>();
            request->channel = channelRow("1");
            controller.start(request);
            advance(200ms); // inside the open's settle
        }
        // Far beyond the wait that was cut short, so an open that survived the closing would show
        // up in the count.
        advance(15s);
        QVERIFY(m_player); // deleted once its disposal has returned
        QVERIFY(m_player->disposed);
        QCOMPARE(m_player->count("open"), 0);
        QCOMPARE(m_player->calls.last().name, QStringLiteral("dispose"));
        // Deferred deletions wait for the event loop that owns them, so they are flushed by hand
        // here. Before this line the engine is disposed but can still be inspected.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_player);
    }

    // Pins both sides of the stall limit: after 9 s of buffering the view is still loading, and at
    // 9 + 1 = 10 s it turns into an error and the engine is stopped.
    void liveStreamThatStopsDeliveringEndsInTheErrorViewAfterTenSeconds()
    {
        LivePlayerHooks hooks;
        hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        LivePlayerController controller(environment(), hooks);
        m_player->onOpen = [](FakeMediaPlayer& player) { player.reportPlaying(true); };
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel = channelRow("1");
        controller.start(request);
        advance(2s);
        // Ends the opening phase, so that the ten seconds are measured from the later
        // reportBuffering(true) in a stream that was already playing.
        m_player->reportBuffering(false);
        QVERIFY(m_player->state().playing);

        m_player->reportBuffering(true); // no more data: the last picture freezes
        advance(9s);
        QVERIFY(!controller.controls()->hasError());
        QVERIFY(controller.controls()->isLoading());
        advance(1s);
        QVERIFY(controller.controls()->hasError());
        QVERIFY(!controller.controls()->isLoading());
        QCOMPARE(m_player->calls.last().name, QStringLiteral("stop"));
    }

    // Two ways of hiding the overlay differ for live: the timed hide keeps the panel's flag, while
    // a tap clears it. The series controller closes its panel on the timed hide as well.
    void liveTapThatHidesTheOverlayClosesTheChannelPanel()
    {
        LivePlayerHooks hooks;
        hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        LivePlayerController controller(environment(), hooks);
        m_player->onOpen = [](FakeMediaPlayer& player) { player.reportPlaying(true); };
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel = channelRow("1");
        request->channels = {channelRow("1"), channelRow("2")};
        controller.start(request);
        advance(1s);
        controller.toggleChannelPanel();
        QVERIFY(controller.showChannelPanel());

        // The auto-hide leaves the panel open: it comes back with the overlay.
        advance(6s);
        QVERIFY(!controller.overlay()->showControls());
        QVERIFY(controller.showChannelPanel());

        // The timed hide has already taken the controls away, and a tap hides them only if they
        // are showing, so they are brought back first.
        controller.overlay()->showControlsNow();
        controller.overlay()->singleTap();
        QVERIFY(!controller.overlay()->showControls());
        QVERIFY(!controller.showChannelPanel());
    }

    // Follows one episode from a failed open through the automatic reconnect to a saved position
    // and the next episode. The steps build on each other, so their order matters.
    void seriesFailureReconnectsOnceThroughTheControls()
    {
        SeriesPlayerHooks hooks;
        hooks.markWatched = [](QString) -> QCoro::Task<void> { co_return; };
        SeriesPlayerController controller(environment(), hooks);
        auto request = std::make_shared<SeriesPlayerRequest>();
        request->series.seriesId = QStringLiteral("5");
        request->episodesBySeason = {
            {QStringLiteral("1"), {{"11", "One", "1", "mp4"}, {"12", "Two", "1", "mp4"}}}};
        request->initialSeasonKey = QStringLiteral("1");
        request->initialEpisodeId = QStringLiteral("11");
        // Set once and not cleared here, while the later attempt is expected to succeed.
        m_player->failOpen = true;
        controller.start(request);
        advance(1s);
        QVERIFY(controller.controls()->hasError());
        QCOMPARE(controller.controls()->reconnectAttempt(), 1);
        // Installed after the failure, so it is the reconnect's open that reports a length and
        // starts playing.
        m_player->onOpen = [](FakeMediaPlayer& player) {
            player.reportDuration(600s);
            player.reportPlaying(true);
        };
        advance(2s); // the first automatic attempt
        // The attempt opens after a short delay of its own, so its result is looked at one second
        // later.
        advance(1s);
        QCOMPARE(m_player->count("open"), 1);
        QVERIFY(!controller.controls()->hasError());
        QVERIFY(!controller.controls()->reconnecting());

        // Whatever hides the controls closes the episode panel.
        controller.toggleEpisodePanel();
        QVERIFY(controller.showEpisodePanel());
        advance(6s);
        QVERIFY(!controller.overlay()->showControls());
        QVERIFY(!controller.showEpisodePanel());

        // Next item key plays episode 12; progress is saved by the controls' 10 s tick under 11's keys.
        m_player->reportPosition(120s);
        advance(10s);
        // The key is built from series id 5 and episode id 11, and the value is in whole seconds:
        // a position of 120 s is stored as 120.
        QCOMPARE(m_platform->preferences->getInt("series_progress_5_11"), std::optional<qint64>(120));
        QVERIFY(controller.overlay()->handleKey(Qt::Key_PageDown, Qt::NoModifier));
        advance(1s);
        QCOMPARE(controller.episodeId(), QStringLiteral("12"));
        // The address ends in the new episode's id and its own container extension, both taken
        // from the request's episode list.
        QVERIFY(m_player->openedUrl.endsWith(QLatin1String("/12.mp4")));
    }

    // trigger() returns whether the name led to an action in that controller, so "speed" works for
    // series and is turned down by live. Settling without moving the clock is enough, as the
    // buttons do not wait for an open stream.
    void stripButtonsReachTheirActionsByName()
    {
        LivePlayerHooks liveHooks;
        liveHooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        LivePlayerController live(environment(), liveHooks);
        auto liveRequest = std::make_shared<LivePlayerRequest>();
        liveRequest->channel = channelRow("1");
        liveRequest->channels = {channelRow("1"), channelRow("2")};
        live.start(liveRequest);
        settle();
        QSignalSpy liveTracks(live.controls(), &PlayerControls::trackSheetRequested);
        QVERIFY(live.trigger(QStringLiteral("quality")));
        // The shared track sheet is told which tracks to list through the "kind" entry of the
        // signal's map.
        QCOMPARE(liveTracks.last().first().toMap().value("kind").toString(), QStringLiteral("video"));
        QVERIFY(live.trigger(QStringLiteral("channels")));
        QVERIFY(live.showChannelPanel());
        QVERIFY(!live.trigger(QStringLiteral("speed"))); // the live player never changes the rate
        QVERIFY(!live.trigger(QStringLiteral("qualityBadge")));

        SeriesPlayerHooks seriesHooks;
        seriesHooks.markWatched = [](QString) -> QCoro::Task<void> { co_return; };
        SeriesPlayerController series(environment(), seriesHooks);
        auto seriesRequest = std::make_shared<SeriesPlayerRequest>();
        seriesRequest->series.seriesId = QStringLiteral("5");
        seriesRequest->episodesBySeason = {{QStringLiteral("1"), {{"11", "One", "1", "mp4"}}}};
        seriesRequest->initialSeasonKey = QStringLiteral("1");
        seriesRequest->initialEpisodeId = QStringLiteral("11");
        series.start(seriesRequest);
        settle();
        QSignalSpy speed(series.controls(), &PlayerControls::playbackSpeedSheetRequested);
        QVERIFY(series.trigger(QStringLiteral("speed")));
        QCOMPARE(speed.size(), 1);
        // Read first and compared inverted, so the test holds whichever way the setting starts.
        const bool autoNext = series.autoPlayNext();
        QVERIFY(series.trigger(QStringLiteral("autoNext")));
        QCOMPARE(series.autoPlayNext(), !autoNext);
        QVERIFY(series.trigger(QStringLiteral("episodes")));
        QVERIFY(series.showEpisodePanel());
    }

    // Guards against extra preference writes: a minute of playback must cost one save per tick and
    // nothing more.
    void seriesSavesProgressOncePerTenSecondTick()
    {
        SeriesPlayerHooks hooks;
        hooks.markWatched = [](QString) -> QCoro::Task<void> { co_return; };
        SeriesPlayerController controller(environment(), hooks);
        auto request = std::make_shared<SeriesPlayerRequest>();
        request->series.seriesId = QStringLiteral("5");
        request->episodesBySeason = {{QStringLiteral("1"), {{"11", "One", "1", "mp4"}}}};
        request->initialSeasonKey = QStringLiteral("1");
        request->initialEpisodeId = QStringLiteral("11");
        m_player->onOpen = [](FakeMediaPlayer& player) {
            player.reportDuration(600s);
            player.reportPlaying(true);
        };
        controller.start(request);
        advance(1s);
        m_player->reportPosition(120s);
        settle();
        // Taken after the open has settled, so writes made while starting are left out of the
        // difference.
        const int before = m_platform->preferences->writeCount;
        // Sixty seconds is a whole number of ten-second ticks, so the window holds six of them
        // wherever the first one falls. Small steps let each save finish before time moves on.
        for (int second = 0; second < 60; ++second)
            advance(1s);
        // One save writes four keys (progress, duration, last episode, last season); six ticks a minute.
        QCOMPARE(m_platform->preferences->writeCount - before, 6 * 4);
    }
};

QTEST_MAIN(LiveSeriesPlayerControllersTest)
#include "tst_live_series_player_controllers.moc"
