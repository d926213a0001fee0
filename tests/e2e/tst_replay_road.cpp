#include "RoadRunner.h"

#include <QtTest>

#include <algorithm>

// Signs in, opens the replay browser from home and presses an archived channel whose archived programmes
// come from the fake provider's table, in the real app.
class ReplayRoadTest : public QObject {
    Q_OBJECT

private slots:
    void homeToReplayShowsArchivedProgrammes();
};

void ReplayRoadTest::homeToReplayShowsArchivedProgrammes()
{
    // The fixture catalogue, whose archived channels have their tables.
    RoadBench bench;
    QVERIFY2(bench.open({.accounts = RoadBench::roadProvider().accounts}), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,replay")), qPrintable(bench.failure()));

    const auto requests = bench.provider().player().requestLog();
    const auto tables = std::count_if(requests.begin(), requests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_simple_data_table");
    });
    QCOMPARE(tables, 2);
}

QTEST_GUILESS_MAIN(ReplayRoadTest)
#include "tst_replay_road.moc"
