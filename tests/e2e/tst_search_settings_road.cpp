#include "RoadFixtures.h"
#include "RoadRunner.h"

#include <QtTest>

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
    RoadBench bench;
    QVERIFY2(bench.open(), qPrintable(bench.error()));
    const QString title = newestMovieTitle(bench.provider());
    QVERIFY(!title.isEmpty());
    QVERIFY2(bench.signIn(QStringLiteral("sign-in,search,settings"), {title}), qPrintable(bench.failure()));
}

QTEST_GUILESS_MAIN(SearchSettingsRoadTest)
#include "tst_search_settings_road.moc"
