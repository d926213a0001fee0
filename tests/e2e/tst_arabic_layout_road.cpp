#include "RoadRunner.h"

#include <QtTest>

using fakeprovider::FakeProvider;

// Signs in, switches to Arabic in settings, and looks at where the mirrored screens put their named items:
// settings cards, the home greeting, title and navigation, the live guide's hours and marker, and the
// live and replay search fields, the replay header's texts, and the movie page's cast names in a small
// window, in the real app under a real X server.
class ArabicLayoutRoadTest : public QObject {
    Q_OBJECT

private slots:
    void mirroredScreensPutTheirItemsAtTheStartSide();
    void movieCastNamesScrollInWholeInASmallWindow();
};

void ArabicLayoutRoadTest::mirroredScreensPutTheirItemsAtTheStartSide()
{
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::roadProvider(), RoadBench::Media::Clips), qPrintable(bench.error()));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,settings,arabic-layout")), qPrintable(bench.failure()));
}

void ArabicLayoutRoadTest::movieCastNamesScrollInWholeInASmallWindow()
{
    // The cast comes from the metadata service, whose key comes from the portal's app configuration.
    const QByteArray secret = RoadBench::portalSecret();
    RoadBench bench;
    QVERIFY2(bench.open(RoadBench::portalProvider(secret)), qPrintable(bench.error()));
    bench.keepSecret(QString::fromLatin1(secret));
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,settings,arabic-details"), {}, bench.portalRoad(secret),
                          QString::fromLatin1(FakeProvider::kDefaultProviderCode)),
             qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(ArabicLayoutRoadTest)
#include "tst_arabic_layout_road.moc"
