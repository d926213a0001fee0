/*
 * Checks how the reconnect controller counts attempts, picks delays, refuses and cancels, and how
 * a schedule turns into badge text. Each controller test makes its own controller, calls
 * schedule() with a callback and compares the schedule it returns, or nullopt. The long delays are
 * not waited for, because cancel() stands in for a reconnect that has run. Two tests use real 10
 * ms timers and let the event loop run.
 */
#include "PlayerReconnectController.h"

#include <QtTest>

using namespace std::chrono_literals;

class PlayerReconnectTest : public QObject {
    Q_OBJECT

private slots:
    void liveNeverReconnects();
    void onDemandDelaysAndLimit();
    void failureWhilePendingAddsNothing();
    void healthyPlaybackStartsOver();
    void cancelPreventsTheReconnectAndKeepsCounting();
    void reconnectRunsAfterItsDelayWithNothingPending();
    void attemptsPastTheListReuseTheLastDelay();
    void badgeText_data();
    void badgeText();
};

void PlayerReconnectTest::liveNeverReconnects()
{
    PlayerReconnectController controller(ReconnectPolicy::live());
    bool ran = false;
    QCOMPARE(controller.schedule([&] { ran = true; }), std::nullopt);
    QCOMPARE(controller.schedule([&] { ran = true; }), std::nullopt);
    // The event loop does not run here, so `ran` catches a callback called directly from
    // schedule(), while isWaiting() catches a timer left behind for later.
    QVERIFY(!controller.isWaiting());
    QVERIFY(!ran);
}

void PlayerReconnectTest::onDemandDelaysAndLimit()
{
    PlayerReconnectController controller(ReconnectPolicy::onDemand());
    const std::chrono::milliseconds delays[] = {2s, 4s, 8s, 16s, 30s};
    for (int attempt = 1; attempt <= 5; ++attempt) {
        const auto schedule = controller.schedule([] {});
        QCOMPARE(schedule, (ReconnectSchedule{attempt, 5, delays[attempt - 1]}));
        QVERIFY(controller.isWaiting());
        controller.cancel(); // as if that reconnect ran and failed again
    }
    // cancel() gives no attempt back, so the five above have used up the limit and a sixth is
    // refused although nothing is pending.
    QCOMPARE(controller.schedule([] {}), std::nullopt);
}

void PlayerReconnectTest::failureWhilePendingAddsNothing()
{
    PlayerReconnectController controller(ReconnectPolicy::onDemand());
    QVERIFY(controller.schedule([] {}));
    // nullopt has two causes: the limit is reached, or a reconnect is already pending. Here it is
    // the second, as only one of five attempts is used.
    QCOMPARE(controller.schedule([] {}), std::nullopt);
    QVERIFY(controller.isWaiting());
    controller.cancel();
    QCOMPARE(controller.schedule([] {})->attempt, 2); // the second failure was not counted
}

void PlayerReconnectTest::healthyPlaybackStartsOver()
{
    PlayerReconnectController controller(ReconnectPolicy::onDemand());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QVERIFY(controller.schedule([] {}));
        controller.cancel();
    }
    // The fourth attempt is left pending on purpose, so that markPlaybackHealthy() has both a
    // waiting reconnect to drop and a count to clear.
    QVERIFY(controller.schedule([] {}));
    controller.markPlaybackHealthy();
    QVERIFY(!controller.isWaiting());
    // Without the fresh start this would be attempt 5 with a delay of 30 s.
    QCOMPARE(controller.schedule([] {}), (ReconnectSchedule{1, 5, 2s}));
}

void PlayerReconnectTest::cancelPreventsTheReconnectAndKeepsCounting()
{
    PlayerReconnectController controller(ReconnectPolicy{3, {10ms}});
    int runs = 0;
    QVERIFY(controller.schedule([&] { ++runs; }));
    controller.cancel();
    // 60 ms is six times the policy's delay, so a timer that outlived cancel() would have fired by
    // now.
    QTest::qWait(60);
    QCOMPARE(runs, 0);
    QCOMPARE(controller.schedule([&] { ++runs; })->attempt, 2);
}

void PlayerReconnectTest::reconnectRunsAfterItsDelayWithNothingPending()
{
    PlayerReconnectController controller(ReconnectPolicy{5, {10ms, 20ms}});
    // The optional tells "callback not run yet" from "ran and saw false", which a plain bool could
    // not.
    std::optional<bool> waitingDuringReconnect;
    std::optional<ReconnectSchedule> scheduledFromReconnect;
    bool waitingAfterReschedule = false;
    QVERIFY(controller.schedule([&] {
        // The pending state has to be cleared before the callback runs, otherwise the schedule()
        // call inside it would be refused as a duplicate.
        waitingDuringReconnect = controller.isWaiting();
        // The reconnect failing at once may schedule the next one from inside the callback.
        scheduledFromReconnect = controller.schedule([] {});
        waitingAfterReschedule = controller.isWaiting();
    }));
    QTRY_VERIFY(waitingDuringReconnect.has_value());
    QCOMPARE(*waitingDuringReconnect, false);
    QCOMPARE(scheduledFromReconnect, (ReconnectSchedule{2, 5, 20ms}));
    QVERIFY(waitingAfterReschedule);
}

void PlayerReconnectTest::attemptsPastTheListReuseTheLastDelay()
{
    PlayerReconnectController controller(ReconnectPolicy{4, {1s, 3s}});
    QList<std::chrono::milliseconds> delays;
    for (int i = 0; i < 4; ++i) {
        // The limit of 4 equals the number of turns, so the result can be dereferenced; a fifth
        // call would give nullopt.
        delays.append(controller.schedule([] {})->delay);
        controller.cancel();
    }
    QCOMPARE(delays, (QList<std::chrono::milliseconds>{1s, 3s, 3s, 3s}));
}

void PlayerReconnectTest::badgeText_data()
{
    QTest::addColumn<int>("attempt");
    QTest::addColumn<qint64>("delayMs");
    QTest::addColumn<QString>("text");

    // A row's values must have exactly the type of their column, hence the qint64 casts; a bare
    // 4000 would be an int.
    QTest::newRow("second movie reconnect")
        << 2 << qint64(4000) << QStringLiteral("Reconnecting 2/5 \u00B7 4s");
    QTest::newRow("last attempt") << 5 << qint64(30000) << QStringLiteral("Reconnecting 5/5 \u00B7 30s");
    // 2999 ms shows as 2s, where rounding would give 3s.
    QTest::newRow("seconds are truncated")
        << 1 << qint64(2999) << QStringLiteral("Reconnecting 1/5 \u00B7 2s");
}

void PlayerReconnectTest::badgeText()
{
    QFETCH(int, attempt);
    QFETCH(qint64, delayMs);
    QFETCH(QString, text);
    const ReconnectSchedule schedule{attempt, 5, std::chrono::milliseconds(delayMs)};
    QCOMPARE(reconnectBadgeText(QStringLiteral("Reconnecting"), schedule), text);
}

QTEST_GUILESS_MAIN(PlayerReconnectTest)
#include "tst_player_reconnect.moc"
