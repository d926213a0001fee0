/*
 * Checks how guide times are written and which entry counts as current or next. An entry is
 * current from its start up to, but not including, its end, so neighbours hand over exactly at the
 * boundary. The time is passed in with each call, so the real clock has no influence.
 */
#include "LiveGuideTimes.h"

#include <QtTest>

namespace {

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

EpgProgram program(const QString& title, QDateTime start, QDateTime end)
{
    return EpgProgram(title, std::move(start), std::move(end));
}

} // namespace

class LiveGuideTimesTest : public QObject {
    Q_OBJECT

private slots:
    void twelveHourClock_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        // Hour 0 reads as 12, while 13 below becomes 1: the dial has no zero.
        QTest::newRow("just after midnight reads 12 AM") << at(0, 5) << "12:05 AM";
        QTest::newRow("noon reads 12 PM") << at(12, 0) << "12:00 PM";
        QTest::newRow("afternoon without leading zero") << at(13, 7) << "1:07 PM";
        QTest::newRow("last minute of the morning") << at(11, 59) << "11:59 AM";
        QTest::newRow("late evening") << at(23, 30) << "11:30 PM";
    }
    void twelveHourClock()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(formatClockTime(time), text);
    }

    void timeRangeUsesAnEnDash()
    {
        QCOMPARE(programTimeRange(program("News", at(21, 0), at(22, 30))),
                 QString::fromUtf8("9:00 PM\u201310:30 PM"));
    }

    void entryStartingNowIsCurrentNotNext()
    {
        const QList<EpgProgram> guide{program("Earlier", at(19, 0), at(20, 0)),
                                      program("Now", at(20, 0), at(21, 0)),
                                      program("Later", at(21, 0), at(22, 0))};
        // 20:00 is both the end of "Earlier" and the start of "Now"; the start wins.
        QCOMPARE(nowProgram(guide, at(20, 0))->title(), QStringLiteral("Now"));
        QCOMPARE(nextProgram(guide, at(20, 0))->title(), QStringLiteral("Later"));
    }

    void entryEndingNowIsNoLongerCurrent()
    {
        const QList<EpgProgram> guide{program("Ended", at(19, 0), at(20, 0))};
        QVERIFY(!nowProgram(guide, at(20, 0)));
        // An ended entry is not offered as next either, since its start lies in the past.
        QVERIFY(!nextProgram(guide, at(20, 0)));
    }

    void overlappingEntriesGiveTheFirstInListOrder()
    {
        // Both entries cover 20:00. "Second" starts later but is listed first, so list order
        // decides, not the start time.
        const QList<EpgProgram> guide{program("Second", at(19, 30), at(21, 0)),
                                      program("First", at(19, 0), at(21, 0))};
        QCOMPARE(nowProgram(guide, at(20, 0))->title(), QStringLiteral("Second"));
    }

    void nextIsTheEarliestStartWhateverTheListOrder()
    {
        // "Late" is listed first, yet 21:00 is the nearest start after 20:15; "Now" has already
        // begun and does not qualify.
        const QList<EpgProgram> guide{program("Late", at(23, 0), at(23, 30)),
                                      program("Soon", at(21, 0), at(22, 0)),
                                      program("Now", at(20, 0), at(21, 0))};
        QCOMPARE(nextProgram(guide, at(20, 15))->title(), QStringLiteral("Soon"));
    }
};

QTEST_GUILESS_MAIN(LiveGuideTimesTest)
#include "tst_live_guide_times.moc"
