/*
 * Runs the browse controller against a real catalogue file and checks which titles its model
 * shows, and in what order. init() fills the file with a few movies and series whose odd dates,
 * ratings and letter case make each sort order tell itself apart. A test then starts a controller
 * for one kind, changes sort, category, search or favourite marks, waits until loading ends where
 * a read is involved, and compares the names in the model. Tests write through their own database
 * handle while the controller reads through the platform's catalogue service; both use the same
 * file.
 */
#include "BrowseController.h"
#include "CatalogueTestSupport.h"
#include "SeriesOrder.h"

#include "core/database/CatalogueDatabases.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Reads the names through the model's own role in row order, so a comparison covers filtering,
// sorting and duplicates at once.
QStringList shownNames(const BrowseTitlesModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.data(model.index(row), BrowseTitlesModel::NameRole).toString());
    return names;
}

} // namespace

class BrowseControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void moviesFollowTheDatabaseOrders_data();
    void moviesFollowTheDatabaseOrders();
    void seriesFollowTheirOwnOrders_data();
    void seriesFollowTheirOwnOrders();
    void newestShowsTheSameTwentyUnderEverySort_data();
    void newestShowsTheSameTwentyUnderEverySort();
    void titleInThreeCategoriesShowsOnce();
    void removingTheHeartInFavouriteRemovesTheCard();
    void heartInAllFlipsInPlace();
    void refreshDuringACategoryReadShowsThatCategory();
    void aSupersededReadIsNeverShown();
    void searchKeepsAcrossCategoriesAndCounts();
    void openingAMovieHandsItsRowToTheDetailsPage();

private:
    // Returns a controller whose first read has normally ended, so a test starts from a filled
    // list.
    std::unique_ptr<BrowseController> startController(const QString& kind);

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
};

void BrowseControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    m_catalogue = std::make_unique<CatalogueFile>();
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    // Leaves one page on the stack, which is why opening details later must give a depth of 2.
    Navigator::instance().pushAndRemoveAll(Pages::home());

    const auto database = m_catalogue->open();
    awaitTask(database->insertMovieCategories(listOf(categoryModel("1", "Action", CategoryType::movie),
                                                     categoryModel("2", "Drama", CategoryType::movie),
                                                     categoryModel("3", "Family", CategoryType::movie))));
    // "Trio" stands in three categories; "999" and "1000" compare as text in `added`.
    awaitTask(database->insertMovies(
        listOf(movieModel("10", "Zebra", "1", "999", "10"), movieModel("11", "apple", "2", "1000", "8.5"),
               movieModel("12", "Trio", "1", "500", "abc"), movieModel("12", "Trio", "2", "500", "abc"),
               movieModel("12", "Trio", "3", "500", "abc"))));
    // The mark is set by stream id, so it concerns all three rows of "Trio". "apple" stays
    // unmarked, which lets tests tell the favourites from the full list.
    awaitTask(database->setMovieFavourite(StreamId("12"), true));
    awaitTask(database->setMovieFavourite(StreamId("10"), true));
    awaitTask(database->insertSeries(listOf(seriesModel("20", "Zebra", "1", "999"),
                                            seriesModel("21", "apple", "1", "1000"),
                                            seriesModel("22", "Mango", "1", ""))));
    // Writes the ratings as raw text: Zebra gets an empty one, apple gets "abc" and Mango "2.5".
    // The first two both count as 0 and so tie.
    execOnFile(m_catalogue->path(), "UPDATE series SET rating = CASE series_id WHEN '20' THEN '' "
                                    "WHEN '21' THEN 'abc' ELSE '2.5' END");
}

void BrowseControllerTest::cleanup()
{
    m_catalogue.reset();
    m_platform.reset();
}

std::unique_ptr<BrowseController> BrowseControllerTest::startController(const QString& kind)
{
    auto controller = std::make_unique<BrowseController>();
    controller->setKindName(kind);
    controller->start();
    // On failure QTRY_VERIFY executes a plain return, which does not compile in a function that
    // returns a value. The lambda gives it a void function to leave. After a timeout the failure
    // is recorded, but the controller is still returned and the calling test goes on.
    [&] { QTRY_VERIFY(!controller->loading()); }();
    return controller;
}

void BrowseControllerTest::moviesFollowTheDatabaseOrders_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("expected");

    // Text is compared from the first character: 9 is above 5 and 5 above 1, so the order is 999,
    // 500, 1000.
    QTest::newRow("newest first: added 999 and 500 before 1000 (text order)")
        << int(MovieSortType::newestFirst) << QStringList{"Zebra", "Trio", "apple"};
    // Capital letters have lower byte values than small ones, so T and Z both come before a.
    QTest::newRow("a to z: upper-case Zebra before apple (byte order)")
        << int(MovieSortType::aToZ) << QStringList{"Trio", "Zebra", "apple"};
    // Here the values count as numbers: 10, 8.5, 0. As text, "8.5" would stand above "10" and
    // apple would lead.
    QTest::newRow("rating high: 10 above 8.5, abc as 0")
        << int(MovieSortType::ratingHighToLow) << QStringList{"Zebra", "apple", "Trio"};
}

void BrowseControllerTest::moviesFollowTheDatabaseOrders()
{
    QFETCH(int, sort);
    QFETCH(QStringList, expected);
    const auto controller = startController("movies");

    controller->changeSort(sort);
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(shownNames(*controller->titles()), expected);
    QCOMPARE(controller->count(), expected.size());
}

void BrowseControllerTest::seriesFollowTheirOwnOrders_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("expected");

    // Unlike the movies, 1000 ranks above 999 here, and the empty value of Mango comes last as 0.
    QTest::newRow("newest first: numeric last modified, empty as 0")
        << int(SeriesSortType::newestFirst) << QStringList{"apple", "Zebra", "Mango"};
    QTest::newRow("a to z: names without letter case")
        << int(SeriesSortType::aToZ) << QStringList{"apple", "Mango", "Zebra"};
    QTest::newRow("rating low: empty and abc as 0 before 2.5")
        << int(SeriesSortType::ratingLowToHigh) << QStringList{"Zebra", "apple", "Mango"};
}

void BrowseControllerTest::seriesFollowTheirOwnOrders()
{
    QFETCH(int, sort);
    QFETCH(QStringList, expected);
    const auto controller = startController("series");

    controller->changeSort(sort);
    QTRY_VERIFY(!controller->loading());
    QStringList names = shownNames(*controller->titles());
    // Equal keys keep no defined order: compare the tied pair as a set.
    if (sort == int(SeriesSortType::ratingLowToHigh)) {
        // Zebra and apple tie at 0 and may come in either order, so the first two names are sorted
        // on both sides. Mango is left alone and must still be third.
        std::sort(names.begin(), names.begin() + 2);
        std::sort(expected.begin(), expected.begin() + 2);
    }
    QCOMPARE(names, expected);
}

void BrowseControllerTest::newestShowsTheSameTwentyUnderEverySort_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("movies") << "movies";
    QTest::newRow("series") << "series";
}

void BrowseControllerTest::newestShowsTheSameTwentyUnderEverySort()
{
    QFETCH(QString, kind);
    const auto database = m_catalogue->open();
    QList<MovieResponseModel> movies;
    QList<SeriesResponseModel> series;
    // With the three seeded titles this makes 28 of the kind, more than the twenty that the
    // category shows, so the limit really cuts.
    for (int i = 0; i < 25; ++i) {
        const QString id = QString::number(100 + i);
        movies.append(movieModel(id, "M" + id, "1", QString::number(2000 + i)));
        series.append(seriesModel(id, "S" + id, "1", QString::number(2000 + i)));
    }
    awaitTask(database->insertMovies(movies));
    awaitTask(database->insertSeries(series));
    const auto controller = startController(kind);

    controller->selectSystemCategory(BrowseController::Newest);
    QTRY_VERIFY(!controller->loading());
    const QStringList newest = shownNames(*controller->titles());
    QCOMPARE(newest.size(), 20);
    // Title 124 carries 2024, the highest value added here. It belongs to the twenty under either
    // comparison: first as a number, and third as text, after 999 and 500.
    QVERIFY(newest.contains(kind == "movies" ? "M124" : "S124"));
    // The same numbers, from 0 up to the movie enum's last rating order, are used for series too.
    // The chosen sort must be remembered each time although the list does not move.
    for (int sort = 0; sort <= int(MovieSortType::ratingLowToHigh); ++sort) {
        controller->changeSort(sort);
        QTRY_VERIFY(!controller->loading());
        QCOMPARE(controller->sortOrder(), sort);
        QCOMPARE(shownNames(*controller->titles()), newest);
    }
}

void BrowseControllerTest::titleInThreeCategoriesShowsOnce()
{
    const auto controller = startController("movies");
    QCOMPARE(shownNames(*controller->titles()).count("Trio"), 1);
    QCOMPARE(controller->categories().size(), 3);

    controller->selectSystemCategory(BrowseController::Favourite);
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(shownNames(*controller->titles()), (QStringList{"Zebra", "Trio"}));
}

void BrowseControllerTest::removingTheHeartInFavouriteRemovesTheCard()
{
    const auto controller = startController("movies");
    controller->selectSystemCategory(BrowseController::Favourite);
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->count(), 2);

    // Row 1 of the favourites is Trio. The list is checked right after the task, without another
    // wait, so the card must be gone when the toggle finishes.
    awaitTask(controller->toggleFavouriteOf(*controller->titles()->titleAt(1)));

    QCOMPARE(shownNames(*controller->titles()), QStringList{"Zebra"});
    QCOMPARE(controller->count(), 1);
    // Every row of that stream id changed.
    QCOMPARE(
        queryOnFile(m_catalogue->path(), "SELECT DISTINCT is_favourite FROM movies WHERE stream_id = '12'"),
        QStringList{"0"});
}

void BrowseControllerTest::heartInAllFlipsInPlace()
{
    const auto controller = startController("movies");
    controller->changeSort(int(MovieSortType::aToZ));
    const QStringList before = shownNames(*controller->titles());
    // From A to Z the rows are Trio, Zebra, apple, so row 2 is the only title without a heart.
    QCOMPARE(controller->titles()->titleAt(2)->name, QStringLiteral("apple"));
    QVERIFY(!controller->titles()->titleAt(2)->favourite);

    awaitTask(controller->toggleFavouriteOf(*controller->titles()->titleAt(2)));

    QCOMPARE(shownNames(*controller->titles()), before);
    QVERIFY(controller->titles()->titleAt(2)->favourite);
    QVERIFY(controller->titles()->titleAt(0)->favourite); // Trio's mark stays
    QVERIFY(!controller->loading());
}

void BrowseControllerTest::refreshDuringACategoryReadShowsThatCategory()
{
    const auto controller = startController("movies");
    controller->selectSystemCategory(BrowseController::Favourite);
    // The refresh must read the newly chosen category. If it went back to the full list, apple
    // would appear as a third name.
    awaitTask(controller->refreshCurrentList()); // supersedes the category's read
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(shownNames(*controller->titles()), (QStringList{"Zebra", "Trio"}));
}

void BrowseControllerTest::aSupersededReadIsNeverShown()
{
    const auto controller = startController("movies");
    QList<QStringList> shown;
    // Connected after the first load, so only lists shown from here on are recorded, one snapshot
    // for each model reset.
    connect(controller->titles(), &QAbstractItemModel::modelReset, this,
            [&] { shown.append(shownNames(*controller->titles())); });

    // The `all` read is issued first and answers first, but the `favourite` choice came after it. A
    // worker that ends the read before the choice is made (a busy machine) has the read shown then,
    // rightly: it was current when it answered. From the choice on, only its own list may show.
    controller->selectSystemCategory(BrowseController::All);
    const qsizetype beforeTheChoice = shown.size();
    QVERIFY(beforeTheChoice == 0 || shown.constLast() == (QStringList{"Zebra", "Trio", "apple"}));
    controller->selectSystemCategory(BrowseController::Favourite);
    QTRY_VERIFY(!controller->loading());

    // Dropping the lists shown before the choice leaves exactly one: the favourites. With
    // beforeTheChoice at 0 the whole record is compared, with 1 the first entry is skipped. A late
    // full list or a second reset would both fail here.
    QCOMPARE(shown.mid(beforeTheChoice), QList<QStringList>{(QStringList{"Zebra", "Trio"})});
    QCOMPARE(controller->systemCategory(), int(BrowseController::Favourite));
}

void BrowseControllerTest::searchKeepsAcrossCategoriesAndCounts()
{
    const auto controller = startController("movies");
    // The search ignores outer spaces and letter case, so this finds Zebra. The result is read at
    // once, so the filter has to be applied within the call.
    controller->setSearchText("  ZEB ");
    QCOMPARE(shownNames(*controller->titles()), QStringList{"Zebra"});
    QCOMPARE(controller->count(), 1);

    controller->selectApiCategory("2", "Drama");
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->heldCategoryName(), QStringLiteral("Drama"));
    // Drama holds Trio and apple, and neither matches the search kept from before. A count of 2
    // would mean that changing category had cleared it.
    QCOMPARE(controller->count(), 0);
    // Spaces alone count as no search, so both Drama titles come back without a new wait.
    controller->setSearchText("   ");
    QCOMPARE(shownNames(*controller->titles()), (QStringList{"Trio", "apple"}));
}

void BrowseControllerTest::openingAMovieHandsItsRowToTheDetailsPage()
{
    const auto controller = startController("movies");
    // Row 0 is Zebra, the newest in text order, whose stream id "10" is expected in the page's
    // properties.
    controller->openDetails(0);
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page page = Navigator::instance().pages().constLast();
    QCOMPARE(page.url, Pages::movieDetails());
    const std::optional<Movy> movie = TitlePages::rowFrom<Movy>(page.properties.value("movie"));
    QVERIFY(movie);
    QCOMPARE(movie->streamId, QStringLiteral("10"));

    // Back from the details page re-reads the list: a mark set meanwhile shows.
    awaitTask(m_catalogue->open()->setMovieWatched(StreamId("10"), true));
    Navigator::instance().pop();
    // The list is read again in the background after the pop, so the mark is polled for and not
    // checked once.
    QTRY_VERIFY(controller->titles()->titleAt(0)->watched);
}

QTEST_GUILESS_MAIN(BrowseControllerTest)
#include "tst_browse_controller.moc"
