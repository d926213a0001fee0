#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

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
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,settings,arabic-layout"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
}

QTEST_GUILESS_MAIN(ArabicLayoutRoadTest)
#include "tst_arabic_layout_road.moc"
