#include "RoadRunner.h"

#include <QtTest>

// The real home screen in the real app: after sign-in its rails show the S catalogue and, at rest, it draws
// no more frames; a channel card reached with the keys, then (at the next start, inside the saved home) one
// clicked with the mouse, opens the live player.
class HomeRoadTest : public QObject {
    Q_OBJECT

private slots:
    void channelCardsOpenTheLivePlayerByKeysAndMouse();
};

void HomeRoadTest::channelCardsOpenTheLivePlayerByKeysAndMouse()
{
    RoadBench bench;
    QVERIFY2(bench.open(), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,home-rails,home-still,home-live-keys")),
             qPrintable(bench.failure()));
    QVERIFY2(bench.run({QStringLiteral("restart,home-rails,home-live-mouse")}), qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(HomeRoadTest)
#include "tst_home_road.moc"
