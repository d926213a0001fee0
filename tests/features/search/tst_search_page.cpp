// The search page as the navigator creates it, in a real window under the offscreen platform: the sizes
// its result sections receive follow the width inside the window, not the width inside the page spacing.
#include "QuickItems.h"
#include "core/database/CatalogueDatabases.h"

#include <FakePlatform.h>
#include <ViewWindow.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

// The engine and the temporary directory last for the whole run, while init() and cleanup() renew
// the platform and empty the view around each table row. Rows therefore share compiled QML and one
// catalogue path, but no page.
class SearchPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sectionSizesFollowTheWindowWidth_data();
    void sectionSizesFollowTheWindowWidth();

private:
    QQuickItem* show(int width, int height);

    QTemporaryDir m_dir;
    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    // Declared after the engine so that it is destroyed before it: members go in reverse order,
    // and a page must not outlive the engine that created it.
    ViewWindow m_view;
};

void SearchPageTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
    QVERIFY(m_dir.isValid());
}

void SearchPageTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_platform->services->catalogue =
        std::make_shared<CatalogueDatabases>(m_dir.filePath(QStringLiteral("catalogue.sqlite")));
    // The pattern matches a message with at least one character, so a QML binding warning fails
    // the test even when the sizes are right. Qt Test drops this setting after each test function,
    // hence its place in init().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void SearchPageTest::cleanup()
{
    // The view is emptied first, so no page is left when the platform goes away.
    m_view.reset();
    m_platform.reset();
}

QQuickItem* SearchPageTest::show(int width, int height)
{
    QQmlComponent component(&m_engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Search/SearchScreen.qml")));
    return m_view.show(component, {}, QSize(width, height));
}

void SearchPageTest::sectionSizesFollowTheWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("largestTile");
    QTest::addColumn<qreal>("titleSize");
    // 1540 wide is above 1500 although the width inside the page spacing (about 1485) is not.
    QTest::newRow("1540 wide: the wide ratio") << 1540 << 900 << 0.6 << 1540 * 0.13 << 24.0;
    // 1500 itself still takes the narrower ratio. The largest tile is 1500 * 0.13 = 195, and 1500
    // * 0.017 = 25.5 is expected as 24, the title's upper bound.
    QTest::newRow("1500 wide: the narrower ratio") << 1500 << 900 << 0.62 << 195.0 << 24.0;
    // Here the title stays under its bound: 1200 * 0.017 = 20.4.
    QTest::newRow("1200 wide") << 1200 << 900 << 0.62 << 156.0 << 1200 * 0.017;
    // Same width as the first row, so only the height can account for the ratio going from 0.6 to
    // 0.68.
    QTest::newRow("low window") << 1540 << 600 << 0.68 << 1540 * 0.13 << 24.0;
}

void SearchPageTest::sectionSizesFollowTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qreal, ratio);
    QFETCH(qreal, largestTile);
    QFETCH(qreal, titleSize);
    QQuickItem* page = show(width, height);
    QVERIFY(page);
    for (const char* name : {"liveSection", "moviesSection", "seriesSection"}) {
        QQuickItem* section = findQuickItem(page, QLatin1String(name));
        QVERIFY2(section, name);
        // A property missing from the section reads as an invalid variant and becomes 0, which
        // fails the comparison.
        QCOMPARE(section->property("tileRatio").toReal(), ratio);
        QCOMPARE(section->property("largestTileWidth").toReal(), largestTile);
        QCOMPARE(section->property("titleSize").toReal(), titleSize);
        // 1540 gives 15.4, and 1200 gives exactly the lower bound of 12.
        QCOMPARE(section->property("sidePadding").toReal(), std::clamp(width * 0.01, 12.0, 20.0));
        QCOMPARE(section->property("bottomPadding").toReal(), std::clamp(width * 0.012, 14.0, 22.0));
    }
}

QTEST_MAIN(SearchPageTest)
#include "tst_search_page.moc"
