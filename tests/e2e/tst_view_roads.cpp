#include "FakeProvider.h"
#include "LoopbackHttpServer.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// The real app under Xvfb, looked at as drawn: a provider whose names carry markup has them shown as
// typed and makes no request for the images they name; the top bar stays clean when lists scroll under
// it with the software scene graph.
class ViewRoadsTest : public QObject {
    Q_OBJECT

private slots:
    void providerMarkupIsShownAsTypedAndFetchesNothing();
    void topBarStaysCleanAfterScrolling();
};

void ViewRoadsTest::providerMarkupIsShownAsTypedAndFetchesNothing()
{
    // The address the markup's image points at; any request to it means a text was read as rich text.
    LoopbackHttpServer marker;
    QVERIFY(marker.listen() != 0);
    const QString markup = QStringLiteral("<b>B</b><font size=7>F</font><img src=\"%1/marker.png\">")
                               .arg(QString::fromLatin1(marker.origin()));
    FakeProvider provider(fakeprovider::FakeProviderOptions{.catalogueSize = CatalogueSize::S,
                                                            .accounts = {FakeAccount::active("road", "r0ad pass")},
                                                            .nameMarkup = markup});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,markup"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output, {.limit = std::chrono::seconds(200)});
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(marker.requestLog().isEmpty(), "a text's markup made the app fetch the image it names");
}

void ViewRoadsTest::topBarStaysCleanAfterScrolling()
{
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    RoadOptions options;
    // The scene graph most users without a GPU get, which repaints only what it knows has changed.
    options.environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    options.limit = std::chrono::seconds(200);
    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,top-bar-clean"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass")),
                               &output, options);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
}

QTEST_GUILESS_MAIN(ViewRoadsTest)
#include "tst_view_roads.moc"
