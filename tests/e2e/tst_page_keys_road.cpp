#include "RoadRunner.h"
#include "RouteFaults.h"

#include <QtTest>

using fakeprovider::FakeProvider;
using namespace std::chrono_literals;

// Page keys pressed through the X server with xdotool, so they reach the app only through the window
// system's focus: Escape, Backspace and Alt+Left leave the collection; Escape leaves a failed start-up
// download for the login screen; in a movie's player the first Escape closes the shortcuts sheet opened by "?"
// and only the next one leaves the player.
class PageKeysRoadTest : public QObject {
    Q_OBJECT

private slots:
    void keysLeaveTheCollection();
    void escapeLeavesAFailedStartupDownload();
    void escapeClosesThePlayerShortcutsSheetFirst();
};

void PageKeysRoadTest::keysLeaveTheCollection()
{
    // The genre chips need the metadata service, whose key comes from the portal's app configuration.
    const QByteArray secret = RoadBench::portalSecret();
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::portalProvider(secret)), qPrintable(bench.error()));
    bench.keepSecret(QString::fromLatin1(secret));

    RoadOptions road = bench.portalRoad(secret);
    road.limit = 300s;
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,collection-keys"), {}, road,
                          QString::fromLatin1(FakeProvider::kDefaultProviderCode)),
             qPrintable(bench.failure()));
    QCOMPARE(bench.output().count(QStringLiteral("\npressed ")), 3);
}

void PageKeysRoadTest::escapeLeavesAFailedStartupDownload()
{
    RoadBench bench;
    QVERIFY2(bench.open(), qPrintable(bench.error()));
    bench.provider().setActionFault(QStringLiteral("get_live_streams"), fakeprovider::faults::status(503));

    // The first start signs in and its download fails: the account stays without a catalogue.
    QVERIFY2(bench.signIn(QStringLiteral("failing-download")), qPrintable(bench.failure()));

    // The next start downloads from the splash, fails again, and has no button to leave by.
    QVERIFY2(bench.run({QStringLiteral("startup-download-escape")}), qPrintable(bench.failure()));
}

void PageKeysRoadTest::escapeClosesThePlayerShortcutsSheetFirst()
{
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::roadProvider(), RoadBench::Media::Clips), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,player-help-escape")), qPrintable(bench.failure()));
    QCOMPARE(bench.output().count(QStringLiteral("\npressed Escape")), 2);
}

QTEST_GUILESS_MAIN(PageKeysRoadTest)
#include "tst_page_keys_road.moc"
