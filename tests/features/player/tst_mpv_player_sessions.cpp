/*
 * Checks what happens when playback moves from one stream to another: zapping to the next live
 * channel, running on into the next episode, and stopping after the last one. One provider serves
 * the whole run, while init() builds a new platform and engine player each time. A scenario moves
 * the player out of m_player into a controller and keeps only a QPointer to it, through which it
 * reads the engine's state and later sees the player deleted after close(). cleanup() disposes of
 * the player only when it was not handed over.
 */
#include "AwaitTask.h"
#include "FakePlatform.h"
#include "LivePlayerController.h"
#include "MpvTestSupport.h"
#include "PlayerSessionSupport.h"
#include "SeriesPlayerController.h"
#include "core/player/StreamLinks.h"

#include <QPointer>
#include <QtTest>

using namespace std::chrono_literals;
using namespace MpvTestSupport;

namespace {

} // namespace

// The live and series pages' controllers on a real engine (null outputs) against the fake provider's
// streams.
class MpvPlayerSessionsTest : public QObject {
    Q_OBJECT

private:
    // The page's controls over this test's engine player, which they own from here.
    PlayerControlsEnvironment controlsOverThePlayer()
    {
        // The move leaves m_player null, which tells cleanup() that the player is no longer its
        // own to dispose of. A test that wants to watch the engine must take its pointer before
        // calling this.
        return PlayerControlsEnvironment{.player = std::move(m_player),
                                         .clock = Clock::system(),
                                         .access = nullptr,
                                         .ensurePlayback = [] { return true; }};
    }
    static SeriesPlayerHooks seriesHooks()
    {
        // The coroutine finishes at once and does nothing, so marking an episode as watched has no
        // effect in these tests.
        return SeriesPlayerHooks{.markWatched = [](QString) -> QCoro::Task<void> { co_return; }};
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs no test function after a failure in initTestCase(), so init() can use
        // m_provider without a null check.
        m_provider = startProvider();
        QVERIFY2(m_provider, "the fake provider could not start or make its clips (is ffmpeg installed?)");
    }
    void init()
    {
        // init() runs before every data row as well, so both audio rows of the last scenario get
        // their own platform and player.
        m_platform = std::make_unique<FakePlatform>();
        // The links are built from the platform's accounts and the provider's host, so the
        // platform must exist and the provider must be running by now.
        m_platform->services->streams = std::make_shared<ProviderStreamLinks>(
            m_platform->services->accounts, m_provider->playerHost(), kUser, kPassword);
        m_platform->services->access = nullptr;
        m_player = headlessPlayer();
    }
    void cleanup()
    {
        // dispose() is a task and has to finish before the object is deleted on the next step.
        if (m_player)
            awaitTask(m_player->dispose());
        m_player.reset();
        m_platform.reset();
    }

    void zappingReachesPlayingOnTheSecondChannel()
    {
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel = channelRow("101");
        // The list gives zapping its order: from 101, the next channel is 102.
        request->channels = {channelRow("101"), channelRow("102")};
        request->streamType = QStringLiteral("ts");
        LivePlayerHooks hooks;
        hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        // Taken before the move below, after which m_player is null. The QPointer becomes null
        // once the player is deleted, and the last wait of the test relies on that.
        const QPointer<MediaPlayer> engine = m_player.get();
        LivePlayerController controller(PlayerControlsEnvironment{.player = std::move(m_player),
                                                                  .clock = Clock::system(),
                                                                  .access = nullptr,
                                                                  .ensurePlayback = [] { return true; }},
                                        hooks);
        controller.start(request);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().playing, 20000);
        // Checked without another wait: once the state says playing, a picture must already be on
        // screen.
        QVERIFY(engine->state().frameShown);

        controller.playNextChannel();
        // The id changes within the call itself, while opening the new stream takes longer and is
        // polled below.
        QCOMPARE(controller.streamId(), QStringLiteral("102"));
        // Playing alone could still be left over from channel 101, so the wait also asks that
        // loading is over and that media is open.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.controls()->isLoading() && engine->state().playing &&
                                     engine->state().mediaOpen,
                                 20000);
        QVERIFY(!controller.controls()->hasError());
        QCOMPARE(controller.urlType(), QStringLiteral("ts"));
        QCOMPARE(controller.qualityLabel(), QStringLiteral("426x240"));
        QCOMPARE(controller.fpsLabel(), QStringLiteral("25.0"));
        controller.close();
        QTRY_VERIFY_WITH_TIMEOUT(!engine, 10000); // disposed and deleted by the controls
    }

    void episodeSavesItsProgressAndTheNextStartsFromZero()
    {
        // The 8 s transport stream as the first episode, the 5 s movie clip as the next.
        const SeriesPlayerEpisode first{"301101", "Finale", "1", "ts"};
        const SeriesPlayerEpisode second{"301011", "Pilot", "1", "mp4"};
        auto request = std::make_shared<SeriesPlayerRequest>();
        request->series.seriesId = QStringLiteral("301");
        request->series.name = QStringLiteral("Harbor Lights");
        // The list decides which episode comes next, not the ids: 301101 is followed by 301011,
        // although that number is lower.
        request->episodesBySeason = {{QStringLiteral("1"), {first, second}}};
        request->initialSeasonKey = QStringLiteral("1");
        request->initialEpisodeId = first.id;
        PreferencesStore& preferences = *m_platform->preferences;
        // A stored position of 3 s for the second episode is the bait: if the automatic start
        // resumed there, the position would break the 2500 ms limit checked further down.
        awaitTask(preferences.setInt(QStringLiteral("series_progress_301_301011"), 3));

        const QPointer<MediaPlayer> engine = m_player.get();
        SeriesPlayerController session(controlsOverThePlayer(), seriesHooks());
        session.start(request);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().playing, 20000);
        // At least one second must have played, so that the save has a whole second to store, and
        // the length must be known before it can be saved.
        QTRY_VERIFY_WITH_TIMEOUT(session.position() >= 1s && session.duration() > 0ms, 10000);
        QVERIFY(session.position() < 3s);
        // The first episode lasts 8 s and gives way three seconds before its end, at about 5 s, so
        // this save has to come before then.
        awaitTask(session.saveProgress());
        QVERIFY(preferences.getInt(QStringLiteral("series_progress_301_301101")).value_or(0) >= 1);
        // Keys are made of the series id and the episode id, and the values are whole seconds, so
        // the 8 s stream is stored as 8.
        QCOMPARE(preferences.getInt(QStringLiteral("series_duration_301_301101")), std::optional<qint64>(8));
        QCOMPARE(preferences.getString(QStringLiteral("series_last_episode_301")),
                 std::optional<QString>("301101"));

        // Three seconds before the end the next episode starts, from its beginning.
        QTRY_COMPARE_WITH_TIMEOUT(session.episodeId(), second.id, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().playing && session.position() > 0ms, 20000);
        QVERIFY2(session.position() < 2500ms, "the automatic next episode must not resume");
        // The remembered episode moves on with the automatic start; the test makes no second call
        // to saveProgress().
        QCOMPARE(preferences.getString(QStringLiteral("series_last_episode_301")),
                 std::optional<QString>("301011"));
        session.close();
        QTRY_VERIFY_WITH_TIMEOUT(!engine, 10000); // disposed and deleted by the controls
    }

    void lastEpisodeEndsOnScreenWithoutAnErrorOrReopen_data()
    {
        QTest::addColumn<bool>("audioDevice");
        QTest::newRow("audio output that works") << true;
        QTest::newRow("audio output that cannot start") << false;
    }

    void lastEpisodeEndsOnScreenWithoutAnErrorOrReopen()
    {
        QFETCH(bool, audioDevice);
        if (!audioDevice) {
            // The player from init() is replaced for this row. Its disposal is awaited first,
            // because the assignment below deletes it.
            awaitTask(m_player->dispose());
            m_player = headlessPlayerWithAudio(audioOutputThatCannotStart());
        }
        // The 5 s clip is the series' only episode: at its end there is no next one to go on to.
        const SeriesPlayerEpisode only{"301011", "Pilot", "1", "mp4"};
        auto request = std::make_shared<SeriesPlayerRequest>();
        request->series.seriesId = QStringLiteral("301");
        request->series.name = QStringLiteral("Harbor Lights");
        request->episodesBySeason = {{QStringLiteral("1"), {only}}};
        request->initialSeasonKey = QStringLiteral("1");
        request->initialEpisodeId = only.id;
        const QPointer<MediaPlayer> engine = m_player.get();
        SeriesPlayerController session(controlsOverThePlayer(), seriesHooks());
        // Both counters are connected before start(), so the first open is included and a reopen
        // would make it two.
        int opens = 0;
        int errors = 0;
        connect(engine, &MediaPlayer::openStarted, &session, [&] { ++opens; });
        connect(engine, &MediaPlayer::errorOccurred, &session, [&] { ++errors; });
        session.start(request);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().playing, 20000);
        // Closed media alone does not say why playback stopped, so the ended flag is checked right
        // after it.
        QTRY_VERIFY_WITH_TIMEOUT(!engine->state().mediaOpen, 20000);
        QVERIFY(engine->state().ended);
        // Longer than the reconnect's first delay: an ended episode stays ended.
        QTest::qWait(4000);
        // A reconnect that came late would show here as an error or as a second open.
        QCOMPARE(errors, 0);
        QCOMPARE(opens, 1);
        QVERIFY(!session.controls()->hasError());
        QCOMPARE(session.episodeId(), only.id);
        session.close();
        QTRY_VERIFY_WITH_TIMEOUT(!engine, 10000); // disposed and deleted by the controls
    }

private:
    // Members are destroyed in reverse order, so a player or platform that is left over goes
    // before the provider.
    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<MediaPlayer> m_player;
};

// Runs on a QCoreApplication, an event loop without a GUI, which is enough as the engine has null
// outputs.
QTEST_GUILESS_MAIN(MpvPlayerSessionsTest)
#include "tst_mpv_player_sessions.moc"
