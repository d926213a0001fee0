#include "FakeProvider.h"
#include "RoadFixtures.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// After sign-in and the download, the user opens search from the home page, searches a movie by its title
// and sees it, goes back, opens settings and switches to Arabic with clicks: the window mirrors. The real
// app runs in a child process.
class SearchSettingsRoadTest : public QObject {
    Q_OBJECT

private slots:
    void searchesATitleThenSwitchesToArabic();
};

void SearchSettingsRoadTest::searchesATitleThenSwitchesToArabic()
{
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    const QString title = newestMovieTitle(provider);
    QVERIFY(!title.isEmpty());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,search,settings"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass"), {title}),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
}

QTEST_GUILESS_MAIN(SearchSettingsRoadTest)
#include "tst_search_settings_road.moc"
