/*
 * Checks the arithmetic of FramePacing with made-up times, without a window or a clock: when a
 * finished frame is shown, when the next one starts, how long a frame is expected to take and how
 * a refresh rate becomes a period. The order of calls matters: presentAt sets the moment from
 * which the next slot is counted, and noteFrameTime feeds the estimate that startAt subtracts from
 * that slot.
 */
#include "SoftwareFramePacer.h"

#include <QtTest>

#include <cmath>
#include <limits>

class SoftwareFramePacerTest : public QObject {
    Q_OBJECT

private slots:
    void framesAreShownOnePeriodApartUnlessLate_data();
    void framesAreShownOnePeriodApartUnlessLate();
    void anEarlyFrameStartsJustInTimeForItsSlot();
    void aLongFrameCountsUntilQuickerOnesHaveFilledTheWindow();
    void periodFollowsTheScreensRefreshRate_data();
    void periodFollowsTheScreensRefreshRate();
};

void SoftwareFramePacerTest::framesAreShownOnePeriodApartUnlessLate_data()
{
    // Times in milliseconds; the period is 20 ms.
    QTest::addColumn<QList<qint64>>("finished");
    QTest::addColumn<QList<qint64>>("shown");

    QTest::newRow("the first frame is never held") << QList<qint64>{1000} << QList<qint64>{1000};
    QTest::newRow("an early frame waits for its slot") << QList<qint64>{0, 12} << QList<qint64>{0, 20};
    // A slot is counted from the time the last frame was shown, not from when it finished: 31
    // waits for 20 + 20 = 40, and 55 for 60.
    QTest::newRow("slots keep their step while frames wait")
        << QList<qint64>{0, 12, 31, 55, 72} << QList<qint64>{0, 20, 40, 60, 80};
    // 23 has missed the slot at 20, so the next slot is 23 + 20 = 43 and 35 waits for it.
    QTest::newRow("a late frame is shown at once and the next slot follows it")
        << QList<qint64>{0, 23, 35} << QList<qint64>{0, 23, 43};
    QTest::newRow("a frame exactly on its slot is not held again")
        << QList<qint64>{0, 20, 40} << QList<qint64>{0, 20, 40};
    QTest::newRow("a frame finished long before its slot still waits for it")
        << QList<qint64>{0, 2, 21} << QList<qint64>{0, 20, 40};
    QTest::newRow("a frame after a pause is shown at once")
        << QList<qint64>{0, 12, 500, 510} << QList<qint64>{0, 20, 500, 520};
}

void SoftwareFramePacerTest::framesAreShownOnePeriodApartUnlessLate()
{
    QFETCH(QList<qint64>, finished);
    QFETCH(QList<qint64>, shown);

    constexpr qint64 ms = 1'000'000;
    // One object serves the whole row, because each result depends on the frames before it.
    FramePacing pacing(20 * ms);
    for (int i = 0; i < finished.size(); ++i)
        QCOMPARE(pacing.presentAt(finished[i] * ms), shown[i] * ms);
}

void SoftwareFramePacerTest::anEarlyFrameStartsJustInTimeForItsSlot()
{
    constexpr qint64 ms = 1'000'000;
    FramePacing pacing(20 * ms);
    QCOMPARE(pacing.startAt(5 * ms), 5 * ms); // nothing shown yet: nothing to wait for

    pacing.noteFrameTime(6 * ms);
    QCOMPARE(pacing.presentAt(100 * ms), 100 * ms);
    // The frame shown at 100 puts the next slot at 120; the 6 ms estimate and the margin are taken
    // off that.
    const qint64 latestStart = 120 * ms - 6 * ms - FramePacing::kStartMarginNs;
    QCOMPARE(pacing.startAt(101 * ms), latestStart);
    QCOMPARE(pacing.startAt(latestStart + ms), latestStart + ms); // asked later: starts at once
    QCOMPARE(pacing.startAt(130 * ms), 130 * ms);                 // slot missed: starts at once

    // A frame close to a period long starts at once; while frames take two periods or more, updates
    // asked for just after a frame are gathered into the next one.
    pacing.noteFrameTime(19 * ms);
    // The slot is still 120, and 120 - 19 less the margin is no later than 101, so there is
    // nothing to wait for.
    QCOMPARE(pacing.startAt(101 * ms), 101 * ms);
    pacing.noteFrameTime(40 * ms);
    QCOMPARE(pacing.startAt(101 * ms), 100 * ms + FramePacing::kGatherNs);
    // Already past the gathering time counted from 100, which holds only while kGatherNs is at
    // most 7 ms.
    QCOMPARE(pacing.startAt(107 * ms), 107 * ms);
}

void SoftwareFramePacerTest::aLongFrameCountsUntilQuickerOnesHaveFilledTheWindow()
{
    FramePacing pacing(16'666'666);
    pacing.noteFrameTime(3'000'000);
    pacing.noteFrameTime(9'000'000);
    QCOMPARE(pacing.frameTimeEstimateNs(), qint64(9'000'000));
    // The estimate acts as the largest of the last kRecentFrames times, so the 9 ms frame still
    // counts after kRecentFrames - 1 quicker ones.
    for (int i = 0; i < FramePacing::kRecentFrames - 1; ++i) {
        pacing.noteFrameTime(2'000'000);
        QCOMPARE(pacing.frameTimeEstimateNs(), qint64(9'000'000));
    }
    // One more frame pushes the 9 ms out of the window, and the estimate drops straight to 2 ms.
    pacing.noteFrameTime(2'000'000);
    QCOMPARE(pacing.frameTimeEstimateNs(), qint64(2'000'000));
}

void SoftwareFramePacerTest::periodFollowsTheScreensRefreshRate_data()
{
    QTest::addColumn<qreal>("hz");
    QTest::addColumn<qint64>("periodNs");

    // The fraction is dropped, not rounded: 1,000,000,000 / 60 is 16,666,666.67.
    QTest::newRow("60 Hz") << qreal(60) << qint64(16'666'666);
    QTest::newRow("144 Hz") << qreal(144) << qint64(6'944'444);
    QTest::newRow("59.94 Hz") << qreal(59.94) << qint64(16'683'350);
    QTest::newRow("unknown: 60 Hz") << qreal(0) << qint64(16'666'666);
    QTest::newRow("negative: 60 Hz") << qreal(-1) << qint64(16'666'666);
    QTest::newRow("not a number: 60 Hz") << std::numeric_limits<qreal>::quiet_NaN() << qint64(16'666'666);
    QTest::newRow("no display refreshes so often: 60 Hz") << qreal(100'000) << qint64(16'666'666);
}

void SoftwareFramePacerTest::periodFollowsTheScreensRefreshRate()
{
    QFETCH(qreal, hz);
    QFETCH(qint64, periodNs);

    QCOMPARE(FramePacing::periodForRefreshRate(hz), periodNs);
}

QTEST_GUILESS_MAIN(SoftwareFramePacerTest)
#include "tst_software_frame_pacer.moc"
