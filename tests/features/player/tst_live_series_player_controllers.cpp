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

// The live and series pages' controllers: each session over the shared controls, as the pages run them.
class LiveSeriesPlayerControllersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::shared_ptr<ManualClock> m_clock;
    QPointer<FakeMediaPlayer> m_player;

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
    void advance(std::chrono::milliseconds step)
    {
        settle();
        m_clock->advance(step);
        settle();
    }

private slots:
    void init()
    {
        m_platform = std::make_unique<FakePlatform>();
        m_platform->services->streams = std::make_shared<FakeStreamLinks>(m_platform->services->accounts);
        m_platform->services->access = nullptr;
        m_clock = std::make_shared<ManualClock>();
    }
    void cleanup()
    {
        settle();
        m_platform.reset();
    }

    void liveFilteredErrorsNeverReachTheErrorView()
    {
        LivePlayerSessionHooks hooks;
        hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        LivePlayerController controller(environment(), hooks);
        m_player->onOpen = [](FakeMediaPlayer& player) { player.reportPlaying(true); };
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel = channelRow("1");
        request->channels = {channelRow("1"), channelRow("2")};
        controller.start(request);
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
        QVERIFY(controller.controls()->handleKey(Qt::Key_Down, Qt::NoModifier));
        QCOMPARE(controller.session()->streamId(), QStringLiteral("2"));
        QVERIFY(!controller.controls()->hasError());
        QVERIFY(controller.controls()->isLoading());
        QCOMPARE(controller.controls()->mediaKey(), QStringLiteral("channel:2"));
    }

    void liveClosingDuringAnOpenShowsNoErrorAndDisposesLast()
    {
        {
            LivePlayerController controller(environment(), {});
            auto request = std::make_shared<LivePlayerRequest>();
            request->channel = channelRow("1");
            controller.start(request);
            advance(200ms); // inside the open's settle
        }
        advance(15s);
        QVERIFY(m_player); // deleted once its disposal has returned
        QVERIFY(m_player->disposed);
        QCOMPARE(m_player->count("open"), 0);
        QCOMPARE(m_player->calls.last().name, QStringLiteral("dispose"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_player);
    }

    void seriesFailureReconnectsOnceThroughTheControls()
    {
        SeriesPlayerSessionHooks hooks;
        hooks.markWatched = [](QString) -> QCoro::Task<void> { co_return; };
        SeriesPlayerController controller(environment(), hooks);
        auto request = std::make_shared<SeriesPlayerRequest>();
        request->series.seriesId = QStringLiteral("5");
        request->episodesBySeason = {
            {QStringLiteral("1"), {{"11", "One", "1", "mp4"}, {"12", "Two", "1", "mp4"}}}};
        request->initialSeasonKey = QStringLiteral("1");
        request->initialEpisodeId = QStringLiteral("11");
        m_player->failOpen = true;
        controller.start(request);
        advance(1s);
        QVERIFY(controller.controls()->hasError());
        QCOMPARE(controller.controls()->reconnectAttempt(), 1);
        m_player->onOpen = [](FakeMediaPlayer& player) {
            player.reportDuration(600s);
            player.reportPlaying(true);
        };
        advance(2s); // the first automatic attempt
        advance(1s);
        QCOMPARE(m_player->count("open"), 1);
        QVERIFY(!controller.controls()->hasError());
        QVERIFY(!controller.controls()->reconnecting());

        // Whatever hides the controls closes the episode panel.
        controller.session()->toggleEpisodePanel();
        QVERIFY(controller.session()->showEpisodePanel());
        advance(6s);
        QVERIFY(!controller.controls()->showControls());
        QVERIFY(!controller.session()->showEpisodePanel());

        // Next item key plays episode 12; progress is saved by the controls' 10 s tick under 11's keys.
        m_player->reportPosition(120s);
        advance(10s);
        QCOMPARE(m_platform->preferences->getInt("series_progress_5_11"), std::optional<qint64>(120));
        QVERIFY(controller.controls()->handleKey(Qt::Key_PageDown, Qt::NoModifier));
        advance(1s);
        QCOMPARE(controller.session()->episodeId(), QStringLiteral("12"));
        QVERIFY(m_player->openedUrl.endsWith(QLatin1String("/12.mp4")));
    }
};

QTEST_MAIN(LiveSeriesPlayerControllersTest)
#include "tst_live_series_player_controllers.moc"
