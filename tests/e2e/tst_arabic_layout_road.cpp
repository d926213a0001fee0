#include "RoadRunner.h"

#include <QtTest>

// Signs in, switches to Arabic in settings, and looks at where the mirrored screens put their named items:
// settings cards, the home greeting, title and navigation, the live guide's hours and marker, and the
// live and replay search fields, in the real app under a real X server.
class ArabicLayoutRoadTest : public QObject {
    Q_OBJECT

private slots:
    void mirroredScreensPutTheirItemsAtTheStartSide();
};

void ArabicLayoutRoadTest::mirroredScreensPutTheirItemsAtTheStartSide()
{
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::roadProvider(), RoadBench::Media::Clips), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,settings,arabic-layout")), qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(ArabicLayoutRoadTest)
#include "tst_arabic_layout_road.moc"
