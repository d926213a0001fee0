#include "LoopbackHttpServer.h"
#include "RoadRunner.h"

#include <QtTest>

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
    fakeprovider::FakeProviderOptions provider = RoadBench::roadProvider();
    provider.nameMarkup = QStringLiteral("<b>B</b><font size=7>F</font><img src=\"%1/marker.png\">")
                              .arg(QString::fromLatin1(marker.origin()));
    RoadBench bench;
    QVERIFY2(bench.open(provider), qPrintable(bench.error()));

    QVERIFY2(bench.signIn(QStringLiteral("sign-in,markup"), {}, {.limit = std::chrono::seconds(200)}),
             qPrintable(bench.failure()));
    QVERIFY2(marker.requestLog().isEmpty(), "a text's markup made the app fetch the image it names");
}

void ViewRoadsTest::topBarStaysCleanAfterScrolling()
{
    RoadBench bench;
    QVERIFY2(bench.open(), qPrintable(bench.error()));

    RoadOptions options;
    // The scene graph most users without a GPU get, which repaints only what it knows has changed.
    options.environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    options.limit = std::chrono::seconds(200);
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,top-bar-clean"), {}, options), qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(ViewRoadsTest)
#include "tst_view_roads.moc"
