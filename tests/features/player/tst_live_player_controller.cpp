/*
 * Drives the live controller through switches, opens, errors, guide requests and favourites, then
 * checks the calls the fake engine recorded and the state the controller shows. init builds the
 * platform, clock and engine; a test may script the engine, then make hands it to a controller
 * with a request, and play begins the first open. Delays pass only through SessionClock::advance,
 * which settles queued coroutines before and after moving the clock. Tests can therefore stop just
 * before or just after a limit, such as the 400 ms settle before an open or the 500 ms wait after
 * a switch.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "LivePlayerController.h"
#include "PlayerSessionSupport.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Stream ids run one ahead of the list index: index 0 is "1" and index 3 is "4".
QList<Channel> fourChannels()
{
    return {channelRow("1"), channelRow("2"), channelRow("3"), channelRow("4")};
}

// Must match the address FakeStreamLinks builds, character for character, because the tests
// compare whole strings.
QString liveUrl(const QString& id)
{
    return QStringLiteral("http://provider.test/live/viewer/s3cret-pass/%1.ts").arg(id);
}

// Minutes count from 20:00, where SessionClock's wall time begins; a negative value lies before
// it, so −30 means 19:30.
EpgProgram programme(const QString& title, int fromMinutes, int toMinutes)
{
    const QDateTime base(QDate(2026, 3, 2), QTime(20, 0));
    return EpgProgram(title, base.addSecs(fromMinutes * 60), base.addSecs(toMinutes * 60));
}

// A guide callback whose answers the test releases when it wants; it records every stream id asked for.
struct FakeGuide {
    // Repeated ids are kept, so a second request for the same channel shows up.
    QStringList asked;
    QHash<QString, QList<EpgProgram>> lists;
    QHash<QString, OneShot<bool>> held; // ids whose answer waits for the test

    // The callback refers to this object, which must outlive it. While an answer is held, the
    // callback itself and the string behind streamId must stay alive too, since both are used
    // after the wait.
    GuideLoader loader()
    {
        return [this](const QString& streamId) -> QCoro::Task<QList<EpgProgram>> {
            // Recorded before the wait, so a test can see that a request is out while its answer
            // is still held.
            asked.append(streamId);
            if (held.contains(streamId))
                co_await held.value(streamId);
            // Read after the wait; an id without an entry gives an empty list.
            co_return lists.value(streamId);
        };
    }
};

} // namespace

// The live page's controller over a fake engine in virtual time: zapping, the open chain, the error
// filters, the health rule, the guide and the favourite.
class LivePlayerControllerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<SessionClock> m_clock;
    // Made in init so a test can script it first; the controller's controls own it from `make`.
    std::unique_ptr<FakeMediaPlayer> m_engine;
    // Watches the engine without owning it and turns null when the engine is destroyed, whoever
    // owns it by then.
    QPointer<FakeMediaPlayer> m_player;
    std::unique_ptr<LivePlayerController> m_controller;
    FakeGuide m_guide;
    // Read each time playback asks for permission, not copied when the controller is made.
    bool m_allowed = true;

    // Builds the controller and gives it the request, but does not start playback. A startAt
    // outside the list, such as −1, plays channel "99", which is not in the default list, and
    // initialIndex then supplies the place in it. The engine is moved away here, so this can be
    // called only once per test.
    void make(int startAt = 0, QList<Channel> channels = fourChannels(), bool withGuide = false,
              QHash<QString, QList<EpgProgram>> guide = {}, int initialIndex = 0, LivePlayerHooks hooks = {})
    {
        auto request = std::make_shared<LivePlayerRequest>();
        request->channel =
            startAt >= 0 && startAt < channels.size() ? channels.at(startAt) : channelRow("99");
        request->channels = channels;
        request->initialIndex = initialIndex;
        request->host = QStringLiteral("http://provider.test");
        request->streamType = QStringLiteral("ts");
        request->guide = guide;
        // Without a loader the controller has just the guide entries passed in the request.
        if (withGuide)
            request->guideLoader = m_guide.loader();
        // Replaces any wall clock in the given hooks, so guide times follow the same virtual time
        // as the timers.
        hooks.wallClock = [clock = m_clock.get()] { return clock->wall(); };
        m_controller = std::make_unique<LivePlayerController>(
            PlayerControlsEnvironment{.player = std::move(m_engine),
                                      .clock = m_clock->clock,
                                      .access = nullptr,
                                      .ensurePlayback = [this] { return m_allowed; }},
            hooks);
        m_controller->adopt(request);
    }
    PlayerControls* controls() const { return m_controller->controls(); }
    // Reports playing from inside the open call, so no further time has to pass before playback
    // starts. Without this script the engine stays silent after an open. It goes through m_player
    // and so works before and after make.
    void playsAtOnce()
    {
        m_player->onOpen = [](FakeMediaPlayer& player) { player.reportPlaying(true); };
    }
    // Keeps the order of the opens and leaves out the engine's other calls.
    QStringList openedUrls() const
    {
        QStringList urls;
        for (const FakeMediaPlayer::Call& call : m_player->calls) {
            if (call.name == QLatin1String("open"))
                urls.append(call.arguments.value(0));
        }
        return urls;
    }

    // The page's closing order: the channel's requests end, then the controls dispose of the engine.
    void closeAndDispose()
    {
        // Closing queues work; settling lets the disposal reach the engine before a test reads its
        // calls.
        m_controller->close();
        settle();
    }

private slots:
    void init()
    {
        m_platform = std::make_unique<FakePlatform>();
        // Replaced before make, so the controller finds the fake addresses when it asks the
        // platform's services.
        m_platform->services->streams = std::make_shared<FakeStreamLinks>(m_platform->services->accounts);
        m_platform->services->access = nullptr;
        m_clock = std::make_unique<SessionClock>();
        m_engine = std::make_unique<FakeMediaPlayer>();
        // Taken while m_engine still owns the engine; make moves that ownership on.
        m_player = m_engine.get();
        m_guide = FakeGuide();
        m_allowed = true;
    }
    void cleanup()
    {
        // The controller goes first because it uses the clock, the guide and the platform, which
        // must still be there.
        m_controller.reset();
        settle();
        // Processing events alone can leave deferred deletions pending, so they are sent
        // explicitly before the platform goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Still holds an engine only if the test did not call make.
        m_engine.reset();
        m_platform.reset();
    }

    void firstChannelOpensWithoutDebounce()
    {
        playsAtOnce();
        make();
        m_controller->play();
        // Enough for the 400 ms settle but not for a 500 ms debounce before it, which would put
        // the open at 900 ms.
        m_clock->advance(450ms);
        QCOMPARE(openedUrls(), QStringList{liveUrl("1")});
        QVERIFY(!controls()->hasError());
    }

    void threeQuickNextPressesOpenOnlyTheThird()
    {
        playsAtOnce();
        make();
        m_controller->play();
        m_clock->advance(1s);
        // The presses are 300 ms apart, less than the 500 ms wait, so each one restarts it and
        // channels 2 and 3 are passed over.
        for (int press = 0; press < 3; ++press) {
            m_controller->playNextChannel();
            QCOMPARE(m_controller->streamId(), QString::number(press + 2)); // the name follows each press
            QVERIFY(controls()->isLoading());
            m_clock->advance(300ms);
        }
        m_clock->advance(2s);
        QCOMPARE(openedUrls(), (QStringList{liveUrl("1"), liveUrl("4")}));
    }

    void heldDownKeyOpensOnlyWhereItIsReleased()
    {
        playsAtOnce();
        make(0, {channelRow("1"), channelRow("2"), channelRow("3"), channelRow("4"), channelRow("5"),
                 channelRow("6")});
        m_controller->play();
        m_clock->advance(1s);
        for (int repeat = 0; repeat < 8; ++repeat) { // key repeats every 30 ms, wrapping round the list
            m_controller->playNextChannel();
            m_clock->advance(30ms);
        }
        // Eight steps from index 0 in a list of six wrap once: 8 mod 6 = 2, which is channel "3".
        QCOMPARE(m_controller->currentIndex(), 2);
        m_clock->advance(2s);
        QCOMPARE(openedUrls(), (QStringList{liveUrl("1"), liveUrl("3")}));
    }

    void nextAndPreviousWrap_data()
    {
        QTest::addColumn<int>("startAt");
        QTest::addColumn<int>("initialIndex");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("target");
        // The channel's real place wins over initialIndex: from 0 the next would be 1, but from 3
        // it wraps to 0.
        QTest::newRow("next on the last goes to the first") << 3 << 0 << true << 0;
        QTest::newRow("previous on the first goes to the last") << 0 << 0 << false << 3;
        QTest::newRow("unlisted channel at -1: next is the first") << -1 << -1 << true << 0;
        // Plain wrapping would give −1 − 1 + 4 = 2, so an unlisted position needs its own case to
        // land on the last channel.
        QTest::newRow("unlisted channel at -1: previous is the last") << -1 << -1 << false << 3;
        QTest::newRow("unlisted channel keeps the initial index") << -1 << 1 << true << 2;
    }
    void nextAndPreviousWrap()
    {
        QFETCH(int, startAt);
        QFETCH(int, initialIndex);
        QFETCH(bool, next);
        QFETCH(int, target);
        // Nothing is played: the index moves at once on the press, without waiting for an open.
        make(startAt, fourChannels(), false, {}, initialIndex);
        next ? m_controller->playNextChannel() : m_controller->playPreviousChannel();
        QCOMPARE(m_controller->currentIndex(), target);
    }

    void emptyListStillPlaysButNeverSwitches()
    {
        playsAtOnce();
        // With an empty list any start is out of range, so the request carries channel "99" and
        // there is nothing to switch to.
        make(-1, {});
        m_controller->play();
        m_clock->advance(1s);
        m_controller->playNextChannel();
        m_controller->playPreviousChannel();
        m_clock->advance(2s);
        QCOMPARE(openedUrls(), QStringList{liveUrl("99")});
        QCOMPARE(m_controller->streamId(), QStringLiteral("99"));
    }

    void retryOpensWithoutTheSwitchWait()
    {
        // The engine refuses within the open itself, and the single open counted below shows that
        // no second attempt follows by itself.
        m_player->onOpen = [](FakeMediaPlayer& player) { player.reportError(QStringLiteral("refused")); };
        make();
        m_controller->play();
        m_clock->advance(1s);
        QVERIFY(controls()->hasError());
        QCOMPARE(m_player->count("open"), 1);
        // The new script must be in place before the retry, because it runs inside the next open.
        playsAtOnce();
        controls()->retry();
        m_clock->advance(10ms);
        QVERIFY(!controls()->hasError()); // the error view goes as the open starts
        QVERIFY(controls()->isLoading());
        m_clock->advance(400ms); // the open's own 400 ms settle, no 500 ms debounce
        QCOMPARE(m_player->count("open"), 2);
        QVERIFY(!controls()->hasError());
    }

    void closingDuringAnOpenShowsNoErrorAndDisposesLast()
    {
        make();
        m_controller->play();
        m_clock->advance(200ms); // inside the open's settle
        closeAndDispose();
        m_clock->advance(15s);
        QVERIFY(!controls()->hasError());
        // Closing at 200 ms ends the chain before its 400 ms are over, so the engine is not opened
        // even after 15 more seconds.
        QCOMPARE(m_player->count("open"), 0);
        QCOMPARE(m_player->calls.last().name, QStringLiteral("dispose"));
    }

    void closingWhileStreamStartsNeverErrors()
    {
        make();
        m_controller->play();
        m_clock->advance(450ms); // opened, waiting for a picture
        QCOMPARE(m_player->count("open"), 1);
        closeAndDispose();
        // The engine object still exists after its disposal, since the controller is destroyed
        // only in cleanup, so it can still report a late error.
        m_player->reportError(QStringLiteral("late"));
        m_clock->advance(15s);
        QVERIFY(!controls()->hasError());
        QCOMPARE(m_player->calls.last().name, QStringLiteral("dispose"));
    }

    void refusedPlaybackOpensNothing()
    {
        m_allowed = false;
        make();
        m_controller->play();
        m_clock->advance(2s);
        // No call of any kind reaches the engine, not even a stop.
        QCOMPARE(m_player->calls.size(), 0);
        QVERIFY(controls()->isLoading()); // the spinner stays
        QVERIFY(!controls()->hasError());
    }

    // Errors are filtered by time and by request. The open happens at 400 ms, so the first error
    // comes 700 ms after it and is ignored, while the second, at 800 ms, counts.
    void errorFilters()
    {
        playsAtOnce();
        make();
        m_controller->play();
        m_clock->advance(450ms);
        QCOMPARE(m_player->count("open"), 1);
        // Later stops are compared with this number, because the open chain may already have
        // stopped the engine.
        const int stopsAfterOpen = m_player->count("stop");

        m_clock->advance(650ms); // 700 ms after the open
        m_player->reportError(QStringLiteral("within the window"));
        settle();
        QVERIFY(!controls()->hasError());

        m_clock->advance(100ms);
        m_player->reportError(QStringLiteral("counts"));
        settle();
        QVERIFY(controls()->hasError());
        // A counted error stops the engine once; a further error for the same request adds no
        // stop.
        QCOMPARE(m_player->count("stop"), stopsAfterOpen + 1);

        m_player->reportError(QStringLiteral("same request again"));
        settle();
        QCOMPARE(m_player->count("stop"), stopsAfterOpen + 1);

        // After a switch errors count again.
        m_controller->playNextChannel();
        QVERIFY(!controls()->hasError());
        // The next channel is not open yet, so this error cannot belong to it and is dropped.
        m_player->reportError(QStringLiteral("while the switch opens"));
        settle();
        QVERIFY(!controls()->hasError());
        // The new open comes after 500 + 400 ms, so the next error arrives 1100 ms after it, past
        // the ignored period.
        m_clock->advance(2s);
        m_player->reportError(QStringLiteral("after the switch"));
        settle();
        QVERIFY(controls()->hasError());
    }

    void healthRuleNeedsEightSteadySeconds()
    {
        playsAtOnce();
        make();
        // Created before play, so no early signal can be missed.
        QSignalSpy healthy(m_controller.get(), &LivePlayerController::playbackHealthy);
        m_controller->play();
        m_clock->advance(450ms);
        // Playing began with the open at 400 ms, so this point is 7950 ms into playback; the next
        // 200 ms cross the eight seconds.
        m_clock->advance(7900ms);
        QCOMPARE(healthy.count(), 0);
        m_clock->advance(200ms);
        QCOMPARE(healthy.count(), 1);

        m_player->reportPlaying(false);
        m_player->reportPlaying(true);
        m_clock->advance(4s);
        m_player->reportPlaying(false); // a stall restarts the count
        // These ten seconds pass without playing, and the four before them were too few for a
        // second signal.
        m_clock->advance(10s);
        QCOMPARE(healthy.count(), 1);
    }

    void guideIsFetchedOncePerChannel()
    {
        playsAtOnce();
        m_guide.lists.insert("1", {programme("One", 0, 30)});
        m_guide.lists.insert("2", {});
        make(0, fourChannels(), true);
        m_controller->play();
        // Settles without moving time, which shows that the first channel's guide has no delay.
        settle();
        QCOMPARE(m_guide.asked, QStringList{"1"}); // the first channel at once
        QCOMPARE(m_controller->nowTitle(), QStringLiteral("One"));

        m_controller->playNextChannel();
        m_clock->advance(400ms);
        QCOMPARE(m_guide.asked, QStringList{"1"}); // waits 450 ms on a channel reached by switching
        // Now 500 ms after the switch, past the 450 ms guide wait.
        m_clock->advance(100ms);
        QCOMPARE(m_guide.asked, (QStringList{"1", "2"}));

        m_controller->playPreviousChannel();
        m_controller->playNextChannel(); // an empty answer is cached too
        m_controller->playPreviousChannel();
        m_clock->advance(2s);
        QCOMPARE(m_guide.asked, (QStringList{"1", "2"}));
    }

    void emptyGuideEntryIsNeverRequested()
    {
        // An entry in the request counts as an answer even when its list is empty, so the loader
        // is left alone.
        make(0, fourChannels(), true, {{"1", {}}});
        m_controller->play();
        m_clock->advance(1s);
        QVERIFY(m_guide.asked.isEmpty());
        QVERIFY(!m_controller->hasNow());
    }

    void lateGuideAnswerIsDroppedAndAskedAgain()
    {
        m_guide.held.insert("2", OneShot<bool>());
        m_guide.lists.insert("2", {programme("Two", 0, 30)});
        // Channels 1 and 3 already have empty entries, so only channel 2 can reach the loader.
        make(0, fourChannels(), true, {{"1", {}}, {"3", {}}});
        m_controller->play();
        m_controller->playNextChannel();
        m_clock->advance(500ms);
        QCOMPARE(m_guide.asked, QStringList{"2"});
        m_controller->playNextChannel(); // away before the answer
        // The answer arrives when channel 3 is current, so it must not be shown there.
        m_guide.held.value("2").complete(true);
        m_clock->advance(1s);
        QVERIFY(!m_controller->hasNow());

        m_guide.held.remove("2");
        m_controller->playPreviousChannel();
        m_clock->advance(500ms);
        // The dropped answer was not kept, so returning to channel 2 asks again, this time without
        // a hold.
        QCOMPARE(m_guide.asked, (QStringList{"2", "2"}));
        QCOMPARE(m_controller->nowTitle(), QStringLiteral("Two"));
    }

    void nowAndNextMoveWithTheMinuteClock()
    {
        // "Ending" runs from 19:30 to 20:01 and "Coming" from 20:01 to 20:30. Adopting the request
        // is enough to fill the titles; playback is not needed.
        make(0, fourChannels(), false, {{"1", {programme("Ending", -30, 1), programme("Coming", 1, 30)}}});
        QCOMPARE(m_controller->nowTitle(), QStringLiteral("Ending"));
        QCOMPARE(m_controller->nextTitle(), QStringLiteral("Coming"));
        QCOMPARE(m_controller->clockText(), QStringLiteral("8:00 PM"));
        m_clock->advance(59s);
        QCOMPARE(m_controller->nowTitle(), QStringLiteral("Ending")); // the clock moves per minute only
        m_clock->advance(1s);
        QCOMPARE(m_controller->nowTitle(), QStringLiteral("Coming")); // starts exactly at the clock: current
        // "Coming" has moved from next to current, and nothing follows it in the list.
        QVERIFY(!m_controller->hasNext());
        QCOMPARE(m_controller->clockText(), QStringLiteral("8:01 PM"));
    }

    void favouriteChangesOnlyAfterTheWrite()
    {
        // Holds the write open, so the state can be checked both before and after it completes.
        OneShot<bool> written;
        bool failWrite = false;
        LivePlayerHooks hooks;
        hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
        hooks.writeFavourite = [&written, &failWrite](QString, bool) -> QCoro::Task<void> {
            co_await written;
            if (failWrite)
                throw std::runtime_error("disk full");
        };
        make(0, fourChannels(), false, {}, 0, hooks);
        m_controller->toggleFavourite();
        settle();
        QVERIFY(!m_controller->isFavourite());
        written.complete(true);
        settle();
        QVERIFY(m_controller->isFavourite());

        // The first gate is already complete and would let the write through at once. The hook
        // captures by reference, so it sees the replacement.
        written = OneShot<bool>();
        failWrite = true;
        m_controller->toggleFavourite();
        written.complete(true);
        settle();
        QVERIFY(m_controller->isFavourite()); // a failed write keeps the heart
    }

    void onlyTheNewestSwitchAppliesItsFavourite()
    {
        QHash<QString, OneShot<bool>> reads;
        LivePlayerHooks hooks;
        hooks.readFavourite = [&reads](QString id) -> QCoro::Task<bool> {
            // The test completes a copy taken from the hash, and that must wake this one, so the
            // scheme relies on copies of a OneShot sharing their state.
            const OneShot<bool> answer = reads.value(id);
            co_return co_await answer;
        };
        reads.insert("1", OneShot<bool>());
        reads.insert("2", OneShot<bool>());
        reads.insert("3", OneShot<bool>());
        make(0, fourChannels(), false, {}, 0, hooks);
        m_controller->playNextChannel();
        m_controller->playNextChannel();
        // The newest switch answers false first. If the older answer, true, were applied
        // afterwards, the heart would be on.
        reads.value("3").complete(false);
        reads.value("2").complete(true); // the older switch answers last
        settle();
        QVERIFY(!m_controller->isFavourite());
    }

    void logsNeverHoldTheAddressOrPassword()
    {
        // Turns on debug lines for these categories, so the check covers the most detailed output
        // as well.
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=true"));
        playsAtOnce();
        make();
        {
            // Lives only in this block, so the previous message handler is back when it ends.
            const CapturedLog log;
            m_controller->play();
            m_clock->advance(1s);
            m_clock->advance(1s);
            // 1600 ms after the open, past the ignored period, so the log covers a failed playback
            // too.
            m_player->reportError(QStringLiteral("broken"));
            settle();
            QVERIFY(controls()->hasError());
            // Without any captured line the loop below would pass without checking anything.
            QVERIFY(!log.lines().isEmpty());
            for (const QString& line : log.lines()) {
                QVERIFY2(!line.contains(QLatin1String("s3cret-pass")), qPrintable(line));
                QVERIFY2(!line.contains(QLatin1String("provider.test")), qPrintable(line));
            }
        }
        // The rules apply to the whole process, so they are cleared for the tests that follow.
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_GUILESS_MAIN(LivePlayerControllerTest)
#include "tst_live_player_controller.moc"
