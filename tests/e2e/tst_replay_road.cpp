#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// Signs in, opens the replay browser from home and presses an archived channel whose archived programmes
// come from the fake provider's table, in the real app.
class ReplayRoadTest : public QObject {
    Q_OBJECT

private slots:
    void homeToReplayShowsArchivedProgrammes();
};

void ReplayRoadTest::homeToReplayShowsArchivedProgrammes()
{
    FakeProvider provider(
        fakeprovider::FakeProviderOptions{.accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,replay"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");

    const auto requests = provider.player().requestLog();
    const auto tables = std::count_if(requests.begin(), requests.end(), [](const auto& request) {
        return request.rawQuery.contains("action=get_simple_data_table");
    });
    QCOMPARE(tables, 2);
}

QTEST_GUILESS_MAIN(ReplayRoadTest)
#include "tst_replay_road.moc"
