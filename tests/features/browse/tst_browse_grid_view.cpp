// The movies browser in a real window under the offscreen platform: the poster grid the user scrolled
// stays where it was, on the same current card, when a heart is tapped and when the details page closes.
#include "BrowseController.h"
#include "CatalogueTestSupport.h"

#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <QuickItems.h>
#include <SeeThroughFills.h>
#include <ViewWindow.h>
#include <algorithm>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

constexpr int kMovies = 240;

} // namespace

class BrowseGridViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridKeepsItsPlace_data();
    void gridKeepsItsPlace();
    void cardsStandAsFarFromBothEdges_data();
    void cardsStandAsFarFromBothEdges();
    void gridStopsOnWholePixels();
    void gridRepaintsNoTallSeeThroughFill();

private:
    QQuickItem* show();

    QQmlEngine m_engine;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
    ViewWindow m_view;
};

void BrowseGridViewTest::initTestCase()
{
    QVERIFY(useAppQml(m_engine));
}

void BrowseGridViewTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    Navigator::instance().pushAndRemoveAll(Pages::home());
    m_catalogue = std::make_unique<CatalogueFile>();
    const auto database = m_catalogue->open();
    QList<MovieResponseModel> movies;
    for (int n = 1; n <= kMovies; ++n) {
        movies.append(movieModel(QString::number(1000 + n), QStringLiteral("Movie %1").arg(n), "1",
                                 QString::number(5000 - n)));
        movies.last().streamIcon.clear(); // the card's fallback: no image to load
    }
    awaitTask(database->insertMovies(movies));
    for (int n = 1; n <= kMovies; ++n)
        awaitTask(database->setMovieFavourite(StreamId(QString::number(1000 + n)), true));
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void BrowseGridViewTest::cleanup()
{
    m_view.reset();
    Navigator::instance().pushAndRemoveAll(Pages::home());
    // The page's database closes on its worker; its file goes before the folder does.
    QVERIFY(m_catalogue->waitUntilClosed());
    m_catalogue.reset();
    m_platform.reset();
}

QQuickItem* BrowseGridViewTest::show()
{
    QQmlComponent component(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Features/Browse/MoviesBrowserScreen.qml")));
    return m_view.show(component, {{QStringLiteral("pageId"), 1}}, QSize(1280, 720));
}

void BrowseGridViewTest::gridKeepsItsPlace_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("countAfter");

    QTest::newRow("all movies: a heart tapped") << int(BrowseController::All) << "heart" << kMovies;
    QTest::newRow("all movies: back from details, a title watched meanwhile")
        << int(BrowseController::All) << "details" << kMovies;
    QTest::newRow("favourites: back from details, a title below no longer a favourite")
        << int(BrowseController::Favourite) << "details" << kMovies - 1;
}

void BrowseGridViewTest::gridKeepsItsPlace()
{
    QFETCH(int, category);
    QFETCH(QString, action);
    QFETCH(int, countAfter);
    QQuickItem* page = show();
    QVERIFY(page);
    auto* controller = page->findChild<BrowseController*>();
    QVERIFY(controller);
    QTRY_VERIFY(!controller->loading());
    if (category != BrowseController::All) {
        controller->selectSystemCategory(category);
        QTRY_VERIFY(!controller->loading());
    }
    QQuickItem* grid = findQuickItem(page, QStringLiteral("browserGrid"));
    QVERIFY(grid);
    QTRY_COMPARE(grid->property("count").toInt(), kMovies);

    // The user scrolls half-way down and moves to a card there.
    grid->setProperty("contentY", 2000.0);
    const int current = middleIndex(grid);
    QVERIFY(current > 0);
    grid->setProperty("currentIndex", current);
    const ViewPlace before = ViewPlace::of(grid);
    QCOMPARE(before.contentY, 2000.0);
    const int row = current + 1;
    BrowseTitlesModel* titles = controller->titles();
    const QString shownId = titles->titleAt(row)->id;

    if (action == QLatin1String("heart")) {
        const bool favourite = titles->titleAt(row)->favourite;
        controller->toggleFavourite(row);
        QTRY_COMPARE(titles->titleAt(row)->favourite, !favourite);
    } else {
        controller->openDetails(row);
        QTRY_COMPARE(Navigator::instance().depth(), 2);
        const auto database = m_catalogue->open();
        if (category == BrowseController::All) {
            awaitTask(database->setMovieWatched(StreamId(shownId), true));
        } else {
            // A title far below the one shown leaves the favourites while the details page is open.
            const QString below = titles->titleAt(kMovies - 2)->id;
            awaitTask(database->setMovieFavourite(StreamId(below), false));
        }
        Navigator::instance().pop();
        if (category == BrowseController::All)
            QTRY_VERIFY(titles->titleAt(row)->watched);
        else
            QTRY_COMPARE(grid->property("count").toInt(), countAfter);
    }

    QCOMPARE(ViewPlace::of(grid), before);
    QCOMPARE(grid->property("count").toInt(), countAfter);
    QCOMPARE(titles->titleAt(row)->id, shownId);
}

void BrowseGridViewTest::cardsStandAsFarFromBothEdges_data()
{
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void BrowseGridViewTest::cardsStandAsFarFromBothEdges()
{
    QFETCH(bool, mirrored);
    QQmlComponent component(&m_engine);
    component.setData(QStringLiteral(R"(
import QtQuick
import Corvane.Features.Browse
Item {
    width: 1024; height: 640
    LayoutMirroring.enabled: %1
    LayoutMirroring.childrenInherit: true
    MoviesBrowserScreen { anchors.fill: parent; pageId: 1 }
})")
                          .arg(mirrored ? QStringLiteral("true") : QStringLiteral("false"))
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tests/MirroredBrowser.qml")));
    QQuickItem* scene = m_view.show(component);
    QVERIFY(scene);

    QQuickItem* grid = findQuickItem(scene, QStringLiteral("browserGrid"));
    QVERIFY(grid);
    QTRY_COMPARE(grid->property("count").toInt(), kMovies);
    const int columns = grid->property("columns").toInt();
    QVERIFY(columns > 1);
    // The first row's outer cards: the gap to the area's edge is the same on both sides.
    qreal left = grid->parentItem()->width();
    qreal right = 0;
    for (int column = 0; column < columns; ++column) {
        QQuickItem* card = findQuickItem(grid, QStringLiteral("posterCard_%1").arg(column));
        QVERIFY(card);
        const QRectF box =
            card->mapRectToItem(grid->parentItem(), QRectF(0, 0, card->width(), card->height()));
        left = std::min(left, box.left());
        right = std::max(right, box.right());
    }
    const qreal rightGap = grid->parentItem()->width() - right;
    QVERIFY2(left >= 10 && qAbs(left - rightGap) < 1,
             qPrintable(QStringLiteral("left gap %1, right gap %2").arg(left).arg(rightGap)));
    // The title count above the grid ends where the outer cards do, not at the window's edge.
    QQuickItem* count = findQuickItem(scene, QStringLiteral("browserCount"));
    QVERIFY(count);
    const QRectF counted =
        count->mapRectToItem(grid->parentItem(), QRectF(0, 0, count->width(), count->height()));
    const qreal countGap = mirrored ? counted.left() : grid->parentItem()->width() - counted.right();
    QVERIFY2(
        qAbs(countGap - (mirrored ? left : rightGap)) < 1,
        qPrintable(
            QStringLiteral("count gap %1, cards' gap %2").arg(countGap).arg(mirrored ? left : rightGap)));
}

// Without a GPU a card standing at a fraction of a pixel paints several times slower.
void BrowseGridViewTest::gridStopsOnWholePixels()
{
    QQuickItem* page = show();
    QVERIFY(page);
    QQuickItem* grid = findQuickItem(page, QStringLiteral("browserGrid"));
    QVERIFY(grid);
    QTRY_COMPARE(grid->property("count").toInt(), kMovies);
    grid->setProperty("contentY", 640.4);
    QCOMPARE(grid->property("contentY").toDouble(), 640.0);
}

// Without a GPU a see-through fill as tall as a card makes every scrolled frame wait for the painter's
// threads: the cards, their fallback and shade and the backdrop under the grid are drawn in lower pieces.
void BrowseGridViewTest::gridRepaintsNoTallSeeThroughFill()
{
    QQuickItem* page = show();
    QVERIFY(page);
    QQuickItem* grid = findQuickItem(page, QStringLiteral("browserGrid"));
    QVERIFY(grid);
    QTRY_COMPARE(grid->property("count").toInt(), kMovies);
    QVERIFY(findQuickItem(grid, QStringLiteral("posterCard_0")));
    const QStringList tall = SeeThroughFills::tallUnder(grid->window(), grid);
    QVERIFY2(tall.isEmpty(), qPrintable(tall.join(QStringLiteral("; "))));
}

QTEST_MAIN(BrowseGridViewTest)
#include "tst_browse_grid_view.moc"
