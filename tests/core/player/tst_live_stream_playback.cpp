/*
 * Checks LiveStreamPlayback::openFirstPlayable against a scripted FakeMediaPlayer, without a
 * network or an engine. The onOpen hooks and single-shot timers feed playing events, errors and
 * changed conditions into the event loop while awaitTask waits for the open. The tests then read
 * the returned optional and the player's recorded calls, in which one stop precedes the open and a
 * further stop marks an attempt that was given up. The last two tests carry on after a successful
 * open and expect a later stall or end to come out as errorOccurred.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "core/player/LiveStreamPlayback.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The two URLs differ so that a test can tell from openedUrl which candidate was used.
const LiveStreamCandidate kFirst{QStringLiteral("http://h/live/u/p/1.ts"), QStringLiteral("ts")};
const LiveStreamCandidate kSecond{QStringLiteral("http://h/live/u/p/2.ts"), QStringLiteral("ts")};
const MediaHttpHeaders kHeaders{{QStringLiteral("User-Agent"), QStringLiteral("VLC/3.0")}};

// Runs the open to its end on the test's event loop. An empty optional means nothing plays; an
// exception from the coroutine passes through to the caller, which
// failingStopAfterAFailureIsPassedOn relies on.
std::optional<LiveStreamOpenResult> open(FakeMediaPlayer& player, std::function<bool()> wanted,
                                         LiveStreamOpenOptions options = {})
{
    return awaitTask(LiveStreamPlayback::openFirstPlayable({kFirst, kSecond}, kHeaders, std::move(wanted),
                                                           &player, options));
}

LiveStreamOpenOptions timeout(std::chrono::milliseconds value)
{
    LiveStreamOpenOptions options;
    options.startupTimeout = value;
    return options;
}

// Tells how many listeners the open left behind on the two event streams it watches.
class ObservedPlayer : public FakeMediaPlayer {
public:
    int listeners() const
    {
        // QObject::receivers is protected, hence the subclass. The signatures must match the
        // signal declarations, since an unknown signal counts as zero receivers.
        return receivers(SIGNAL(playingChanged(bool))) + receivers(SIGNAL(errorOccurred(QString)));
    }
};

// Refuses every stop after the first: the stop that cleans up after a failure fails too.
class FailingStopPlayer : public ObservedPlayer {
public:
    QCoro::Task<void> stop() override
    {
        // The first call raises the counter to 1 and goes through; the second raises it to 2 and
        // throws.
        if (++m_stops > 1)
            throw MediaPlayerError("the engine cannot stop");
        co_await FakeMediaPlayer::stop();
    }

private:
    int m_stops = 0;
};

} // namespace

class LiveStreamPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void emptyListLeavesThePlayerAlone();
    void unwantedStreamLeavesThePlayerAlone();
    void blockedPlaybackLeavesThePlayerAlone();
    void abandonedDuringThePauseIsNeverOpened();
    void playingBeforeOpenReturnsNeedsNoWait();
    void playingEventDuringTheWaitSucceeds();
    void onlyTheFirstCandidateIsTried();
    void neverPlayingGivesUpAfterTheTimeout();
    void playingAtTheTimeoutCounts();
    void errorEventEndsTheWaitAtOnce();
    void switchingAwayEndsTheWait();
    void blockedWhileStartingGivesUp();
    void playingWhileBlockedIsAFailure();
    void refusedOpenStopsThePlayer();
    void failingStopAfterAFailureIsPassedOn();
    void listenersAreReleased();
    void playingStreamThatWaitsForDataAsLongAsTheStartupFails();
    void playingStreamThatEndsFails();
};

void LiveStreamPlaybackTest::emptyListLeavesThePlayerAlone()
{
    FakeMediaPlayer player;
    // Called directly because open() always passes two candidates. The stream is wanted, so only
    // the empty list can be the reason for the empty result.
    QCOMPARE(awaitTask(LiveStreamPlayback::openFirstPlayable(
                 {}, kHeaders, [] { return true; }, &player)),
             std::nullopt);
    QVERIFY(player.calls.isEmpty());
}

void LiveStreamPlaybackTest::unwantedStreamLeavesThePlayerAlone()
{
    FakeMediaPlayer player;
    QVERIFY(!open(player, [] { return false; }));
    QVERIFY(player.calls.isEmpty());
}

void LiveStreamPlaybackTest::blockedPlaybackLeavesThePlayerAlone()
{
    FakeMediaPlayer player;
    LiveStreamOpenOptions options;
    options.playbackBlocked = [] { return true; };
    // The stream is wanted here, so the block alone has to prevent the open, and even the
    // preparing stop.
    QVERIFY(!open(
        player, [] { return true; }, options));
    QVERIFY(player.calls.isEmpty());
}

void LiveStreamPlaybackTest::abandonedDuringThePauseIsNeverOpened()
{
    FakeMediaPlayer player;
    bool wanted = true;
    // Fires after the preparing stop but before the open, so the pause between the two must last
    // longer than 150 ms and wanted must be asked again at its end.
    QTimer::singleShot(150, &player, [&] { wanted = false; });
    QVERIFY(!open(player, [&] { return wanted; }));
    QCOMPARE(player.callNames(), QStringList{"stop"});
}

void LiveStreamPlaybackTest::playingBeforeOpenReturnsNeedsNoWait()
{
    FakeMediaPlayer player;
    // Reports playing from within the open hook, so the flag is already set before any wait for an
    // event could begin.
    player.onOpen = [](FakeMediaPlayer& engine) { engine.reportPlaying(true); };
    // A time-out far beyond the await limit: only an immediate answer passes.
    const auto result = open(
        player, [] { return true; }, timeout(1h));
    QVERIFY(result);
    QCOMPARE(result->candidate, kFirst);
    QCOMPARE(player.callNames(), (QStringList{"stop", "open"}));
    QCOMPARE(player.openedHeaders, kHeaders);
}

void LiveStreamPlaybackTest::playingEventDuringTheWaitSucceeds()
{
    FakeMediaPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) {
        // The player is the timer's context object, so a player destroyed early takes the pending
        // callback with it.
        QTimer::singleShot(200, &engine, [&engine] { engine.reportPlaying(true); });
    };
    QVERIFY(open(
        player, [] { return true; }, timeout(1h)));
    QVERIFY(player.state().playing);
    // The one stop is the preparing one; a successful open must not stop the player afterwards.
    QCOMPARE(player.count("stop"), 1);
}

void LiveStreamPlaybackTest::onlyTheFirstCandidateIsTried()
{
    FakeMediaPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) { engine.reportError(QStringLiteral("loading failed")); };
    QVERIFY(!open(
        player, [] { return true; }, timeout(1h)));
    // The first candidate fails while kSecond is still in the list, so a count of one shows that
    // there is no fallback to it.
    QCOMPARE(player.count("open"), 1);
    QCOMPARE(player.openedUrl, kFirst.url);
}

void LiveStreamPlaybackTest::neverPlayingGivesUpAfterTheTimeout()
{
    FakeMediaPlayer player;
    QVERIFY(!open(
        player, [] { return true; }, timeout(300ms)));
    // The second stop is the clean-up: a player given up at the time-out must not start playing
    // later.
    QCOMPARE(player.callNames(), (QStringList{"stop", "open", "stop"}));
    QVERIFY(!player.state().playing);
}

void LiveStreamPlaybackTest::playingAtTheTimeoutCounts()
{
    // The playing flag was set without an event reaching the open (it arrived between subscriptions):
    // the flag at the time-out decides.
    FakeMediaPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) {
        QTimer::singleShot(100, &engine, [&engine] {
            // With signals blocked, reportPlaying changes the state at 100 ms but emits nothing,
            // so only a look at the state when the 400 ms run out can find it.
            const QSignalBlocker silent(&engine);
            engine.reportPlaying(true);
        });
    };
    QVERIFY(open(
        player, [] { return true; }, timeout(400ms)));
    QCOMPARE(player.count("stop"), 1);
}

void LiveStreamPlaybackTest::errorEventEndsTheWaitAtOnce()
{
    FakeMediaPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) {
        QTimer::singleShot(100, &engine, [&engine] { engine.reportError(QStringLiteral("loading failed")); });
    };
    // With a start-up limit of one hour, only the reported error can end the wait within the await
    // limit.
    QVERIFY(!open(
        player, [] { return true; }, timeout(1h)));
    QCOMPARE(player.callNames(), (QStringList{"stop", "open", "stop"}));
}

void LiveStreamPlaybackTest::switchingAwayEndsTheWait()
{
    FakeMediaPlayer player;
    bool wanted = true;
    player.onOpen = [&](FakeMediaPlayer& engine) {
        // The player emits nothing when wanted changes, so the wait itself has to keep asking the
        // callback.
        QTimer::singleShot(150, &engine, [&] { wanted = false; });
    };
    QVERIFY(!open(
        player, [&] { return wanted; }, timeout(1h)));
    QCOMPARE(player.callNames(), (QStringList{"stop", "open", "stop"}));
}

void LiveStreamPlaybackTest::blockedWhileStartingGivesUp()
{
    FakeMediaPlayer player;
    bool blocked = false;
    player.onOpen = [&](FakeMediaPlayer& engine) {
        QTimer::singleShot(150, &engine, [&] { blocked = true; });
    };
    LiveStreamOpenOptions options = timeout(1h);
    // The lambda refers to the local flag, so the copy of the options handed to the open still
    // sees the timer's change.
    options.playbackBlocked = [&] { return blocked; };
    QVERIFY(!open(
        player, [] { return true; }, options));
    QCOMPARE(player.callNames(), (QStringList{"stop", "open", "stop"}));
}

void LiveStreamPlaybackTest::playingWhileBlockedIsAFailure()
{
    FakeMediaPlayer player;
    bool blocked = false;
    player.onOpen = [&](FakeMediaPlayer& engine) {
        QTimer::singleShot(50, &engine, [&] {
            blocked = true; // the account was blocked just as the picture came
            // The flag is set before the event is emitted, so a playing event alone is not enough:
            // the block has to be asked again when it arrives.
            engine.reportPlaying(true);
        });
    };
    LiveStreamOpenOptions options = timeout(1h);
    options.playbackBlocked = [&] { return blocked; };
    QVERIFY(!open(
        player, [] { return true; }, options));
    QCOMPARE(player.callNames().last(), QStringLiteral("stop"));
    QVERIFY(!player.state().playing);
}

void LiveStreamPlaybackTest::refusedOpenStopsThePlayer()
{
    FakeMediaPlayer player;
    player.failOpen = true;
    QVERIFY(!open(player, [] { return true; }));
    // The fake records no "open" for a refused one, so the two entries are the preparing stop and
    // the clean-up.
    QCOMPARE(player.callNames(), (QStringList{"stop", "stop"}));
}

void LiveStreamPlaybackTest::failingStopAfterAFailureIsPassedOn()
{
    FailingStopPlayer player;
    player.failOpen = true;
    // The first stop succeeds, the open is refused and the clean-up stop throws. That last error
    // must reach the caller instead of becoming an empty result.
    QVERIFY_THROWS_EXCEPTION(MediaPlayerError, open(player, [] { return true; }));
    QCOMPARE(player.listeners(), 0); // the clean-up ran before the failure was passed on
}

void LiveStreamPlaybackTest::listenersAreReleased()
{
    ObservedPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) { engine.reportPlaying(true); };
    QVERIFY(open(player, [] { return true; }));
    // A playing stream is still watched for stalls and its end, but listeners() counts only the
    // two signals used during start-up.
    QCOMPARE(player.listeners(), 0);
    // The same player is used again, so the failing way out is checked for leftovers as well as
    // the successful one.
    player.failOpen = true;
    QVERIFY(!open(player, [] { return true; }));
    QCOMPARE(player.listeners(), 0);
}

void LiveStreamPlaybackTest::playingStreamThatWaitsForDataAsLongAsTheStartupFails()
{
    FakeMediaPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) { engine.reportPlaying(true); };
    QVERIFY(open(
        player, [] { return true; }, timeout(300ms)));
    // Sets a known starting point, so that the next report is a change from false to true.
    player.reportBuffering(false);
    QSignalSpy errors(&player, &MediaPlayer::errorOccurred);
    QElapsedTimer waiting;
    player.reportBuffering(true); // the stream stopped delivering
    waiting.start();
    QTRY_COMPARE(errors.size(), 1);
    // The clock starts just after the report, so the measured time may fall slightly short of the
    // 300 ms; 290 leaves 10 ms for that.
    QVERIFY2(waiting.elapsed() >= 290, qPrintable(QString::number(waiting.elapsed())));
}

void LiveStreamPlaybackTest::playingStreamThatEndsFails()
{
    FakeMediaPlayer player;
    player.onOpen = [](FakeMediaPlayer& engine) { engine.reportPlaying(true); };
    QVERIFY(open(
        player, [] { return true; }, timeout(300ms)));
    QSignalSpy errors(&player, &MediaPlayer::errorOccurred);
    player.reportEnded(); // a live stream has no end
    // Compared without waiting: the error has to be emitted while reportEnded is still running.
    QCOMPARE(errors.size(), 1);
}

QTEST_GUILESS_MAIN(LiveStreamPlaybackTest)
#include "tst_live_stream_playback.moc"
