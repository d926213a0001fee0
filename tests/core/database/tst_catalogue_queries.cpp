/*
 * Runs the catalogue's queries and marks against a real SQLite file and checks which rows come
 * back, in what order and with which category. A title listed in several categories is stored as
 * several rows, and much of the code here checks when those rows are merged into one and when each
 * must be changed or counted. Each test inserts provider models through AppDatabase, waits for
 * each operation with awaitTask, then reads back through the database. Where merging would hide
 * single rows, it looks at the file itself with queryOnFile. The compile-time checks at the top
 * guard the argument order of the mark setters.
 */
#include "CatalogueTestSupport.h"

#include <QtTest>

#include <type_traits>

// The mark setters take (id, flag); a call with the two swapped does not compile.
static_assert(std::is_invocable_v<decltype(&AppDatabase::setMovieFavourite), AppDatabase&, StreamId, bool>);
// A bool could slip in where an id is meant if the id types converted freely, so both the wrapped
// and the plain string form are refused in swapped order.
static_assert(!std::is_invocable_v<decltype(&AppDatabase::setMovieFavourite), AppDatabase&, bool, StreamId>);
static_assert(!std::is_invocable_v<decltype(&AppDatabase::setMovieFavourite), AppDatabase&, bool, QString>);
static_assert(!std::is_invocable_v<decltype(&AppDatabase::setSeriesWatched), AppDatabase&, bool, SeriesId>);
// Movie and series ids are separate types: a StreamId is refused here even in the right position.
static_assert(!std::is_invocable_v<decltype(&AppDatabase::setSeriesWatched), AppDatabase&, StreamId, bool>);
static_assert(
    !std::is_invocable_v<decltype(&AppDatabase::setChannelFavourite), AppDatabase&, bool, StreamId>);

Q_DECLARE_METATYPE(MovieSortType)

namespace {

// Five titles in category 7 and one elsewhere; the comments give what each sort relies on.
QList<MovieResponseModel> sortFixture()
{
    // The arguments are id, name, category, added and rating. Names and added values differ within
    // category 7, so only the rating sorts have a tie: 1917 and Moon, both 0.
    return {
        movieModel("1", "Zebra", "7", "999", "8.1"), // "999" sorts after "2000" as text
        movieModel("2", "apple", "7", "1000", "10"), // 10 above 8.1 as a number
        movieModel("3", "1917", "7", "1500", "N/A"), // not a number: 0
        movieModel("4", "Moon", "7", "", ""),        // empty added is the smallest; empty rating 0
        movieModel("5", "moon", "7", "2000", "-1"),  movieModel("6", "Elsewhere", "8", "3000", "9"),
    };
}

// Expected orders: groups separated by "|" keep their order, names inside a group (ties) may come in
// any order.
void compareOrder(const QStringList& actual, const QString& expected)
{
    // Walks the list group by group. For "apple|Zebra|1917,Moon|moon" the groups start at 0, 1, 2
    // and 4, and the walk ends at 5.
    qsizetype at = 0;
    for (const QString& group : expected.split(QLatin1Char('|'))) {
        QStringList names = group.split(QLatin1Char(','));
        // mid() past the end gives a shorter list, so missing rows fail the comparison instead of
        // reading out of range.
        QStringList got = actual.mid(at, names.size());
        names.sort();
        got.sort();
        QCOMPARE(got, names);
        at += names.size();
    }
    // Every group may match while rows are left over at the end; this catches them.
    QCOMPARE(at, actual.size());
}

} // namespace

class CatalogueQueriesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void movieSortsOrderTextByteWiseAndRatingsByNumber_data();
    void movieSortsOrderTextByteWiseAndRatingsByNumber();
    void titleInSeveralCategoriesComesOnceWithTheQueriedCategory();
    void titlesWithoutProviderIdAreNeverMerged();
    void favouriteAndWatchedListsHoldOnlyMarkedTitles();
    void fewMarkedTitlesAmongManyRowsComeWhole();
    void newMoviesReadFurtherPagesUntilTwentyTitles();
    void newMoviesOfASmallCatalogueReadToItsEnd();
    void homeSeriesReadFurtherPagesUntilTwentyTitles();
    void seriesListsKeepOneRowPerTitle();
    void channelsAreNeverMergedAndHomeHoldsTheFirstTwenty();
    void lookUpsGiveTheFirstRowOrNone();
    void marksChangeEveryRowOfTheTitle();
    void progressMarksTheMovieWatched();
    void categoriesByTypeKeepProviderOrderAndSkipHidden();
    void clearWatchHistoryKeepsFavouritesAndChannels();
    void clearWatchHistoryFailureLeavesEveryMark();
    void argumentsAreBoundNotSpliced();

private:
    std::unique_ptr<CatalogueFile> m_file;
    std::unique_ptr<AppDatabase> m_db;
};

// Qt Test calls this before each test function and before each row of its data, so no test sees
// rows or marks left by another.
void CatalogueQueriesTest::init()
{
    m_file = std::make_unique<CatalogueFile>();
    m_db = m_file->open();
}

void CatalogueQueriesTest::cleanup()
{
    // The database goes first, so that its connection is closed before the object that stands for
    // its file is destroyed.
    m_db.reset();
    m_file.reset();
}

void CatalogueQueriesTest::movieSortsOrderTextByteWiseAndRatingsByNumber_data()
{
    QTest::addColumn<MovieSortType>("sort");
    QTest::addColumn<QString>("expected");
    // Descending text order of added is 999, 2000, 1500, 1000, empty. Read as numbers, 2000 would
    // come first and Zebra fourth.
    QTest::newRow("newestFirst compares added as text")
        << MovieSortType::newestFirst << "Zebra|moon|1917|apple|Moon";
    QTest::newRow("oldestFirst puts an empty added first")
        << MovieSortType::oldestFirst << "Moon|apple|1917|moon|Zebra";
    // Byte order puts '1' (0x31) before 'M' (0x4D), 'Z' (0x5A) and 'a' (0x61). An order that
    // ignored case would place apple before Moon.
    QTest::newRow("aToZ: digits, then capitals, then small letters")
        << MovieSortType::aToZ << "1917|Moon|Zebra|apple|moon";
    QTest::newRow("zToA") << MovieSortType::zToA << "moon|apple|Zebra|Moon|1917";
    // The values are 10, 8.1, 0, 0 and -1. Compared as text, "8.1" would come before "10". The
    // negative rating ranks below the titles with no number.
    QTest::newRow("ratingHighToLow: 10 before 8.1, no number counts 0")
        << MovieSortType::ratingHighToLow << "apple|Zebra|1917,Moon|moon";
    QTest::newRow("ratingLowToHigh") << MovieSortType::ratingLowToHigh << "moon|1917,Moon|Zebra|apple";
}

void CatalogueQueriesTest::movieSortsOrderTextByteWiseAndRatingsByNumber()
{
    QFETCH(MovieSortType, sort);
    QFETCH(QString, expected);
    awaitTask(m_db->insertMovies(sortFixture()));

    compareOrder(namesOf(awaitTask(m_db->getMoviesByCategoryIdSorted(QStringLiteral("7"), sort))), expected);
    QStringList all = namesOf(awaitTask(m_db->getAllMoviesSorted(sort)));
    // The full list holds one title more, from category 8. Wherever the sort put it, the other
    // five must follow the same order as in their category; removeOne() also proves it was there.
    QVERIFY(all.removeOne(QStringLiteral("Elsewhere")));
    compareOrder(all, expected);
}

void CatalogueQueriesTest::titleInSeveralCategoriesComesOnceWithTheQueriedCategory()
{
    awaitTask(
        m_db->insertMovies({movieModel("1", "Shared", "3", "500"), movieModel("1", "Shared", "5", "500"),
                            movieModel("2", "Other", "5", "400")}));

    const QList<Movy> all = awaitTask(m_db->getAllMovies());
    QCOMPARE(namesOf(all), (QStringList{"Shared", "Other"}));
    // For the full list either category is right, as the merged title has a row in both.
    QVERIFY(all.first().categoryId == QStringLiteral("3") || all.first().categoryId == QStringLiteral("5"));

    const QList<Movy> inFive =
        awaitTask(m_db->getMoviesByCategoryIdSorted(QStringLiteral("5"), MovieSortType::aToZ));
    QCOMPARE(namesOf(inFive), (QStringList{"Other", "Shared"}));
    // Within a category the row must be the one of that category: here 5, although the row for 3
    // was inserted first.
    QCOMPARE(inFive.last().categoryId, QStringLiteral("5"));
}

void CatalogueQueriesTest::titlesWithoutProviderIdAreNeverMerged()
{
    // An id of spaces is an id: those two rows are one title.
    awaitTask(m_db->insertMovies({movieModel("", "First"), movieModel("", "Second"),
                                  movieModel(" ", "Spaced"), movieModel(" ", "Spaced")}));
    // First and Second have no id and stay apart, the two Spaced rows merge: three titles. The
    // plain list, a rating sort and the newest titles must all agree on this.
    QCOMPARE(awaitTask(m_db->getAllMovies()).size(), 3);
    QCOMPARE(awaitTask(m_db->getAllMoviesSorted(MovieSortType::ratingLowToHigh)).size(), 3);
    QCOMPARE(awaitTask(m_db->getNewMovies()).size(), 3);

    awaitTask(m_db->insertSeries({seriesModel("", "One"), seriesModel("", "Two")}));
    QCOMPARE(awaitTask(m_db->getAllSeries()).size(), 2);
    QCOMPARE(awaitTask(m_db->getHomeSeries()).size(), 2);
}

void CatalogueQueriesTest::favouriteAndWatchedListsHoldOnlyMarkedTitles()
{
    awaitTask(m_db->insertMovies(sortFixture()));
    // Gives apple a second row, in category 9. The mark then reaches two rows, yet the favourites
    // must show the title once.
    awaitTask(m_db->insertMovies({movieModel("2", "apple", "9", "1000", "10")}));
    awaitTask(m_db->setMovieFavourite(StreamId("2"), true));
    awaitTask(m_db->setMovieFavourite(StreamId("4"), true));
    awaitTask(m_db->setMovieWatched(StreamId("5"), true));

    QCOMPARE(namesOf(awaitTask(m_db->getFavouriteMovies())), (QStringList{"apple", "Moon"}));
    QCOMPARE(namesOf(awaitTask(m_db->getFavouriteMoviesSorted(MovieSortType::aToZ))),
             (QStringList{"Moon", "apple"}));
    QCOMPARE(namesOf(awaitTask(m_db->getWatchedMovies())), QStringList{"moon"});
    QCOMPARE(namesOf(awaitTask(m_db->getWatchedMoviesSorted(MovieSortType::zToA))), QStringList{"moon"});

    // Taking one mark away must leave the other favourite in the list.
    awaitTask(m_db->setMovieFavourite(StreamId("2"), false));
    QCOMPARE(namesOf(awaitTask(m_db->getFavouriteMovies())), QStringList{"Moon"});
}

void CatalogueQueriesTest::fewMarkedTitlesAmongManyRowsComeWhole()
{
    // Two marked titles far apart among 400 rows: their rows are read one by one, not in one pass.
    QList<MovieResponseModel> movies;
    QList<SeriesResponseModel> series;
    // Each id gets two rows, in categories 1 and 2, so 200 titles make 400 rows in each table. The
    // movies' added values differ between the two rows, which makes it visible which one a list
    // returned.
    for (int i = 0; i < 200; ++i) {
        const QString id = QString::number(i);
        movies.append(movieModel(id, QStringLiteral("Movie ") + id, "1", QString::number(9000 + i),
                                 QString::number(i % 10)));
        movies.append(movieModel(id, QStringLiteral("Movie ") + id, "2", QString::number(5000 + i),
                                 QString::number(i % 10)));
        series.append(seriesModel(id, QStringLiteral("Series ") + id, "1", QString::number(1000 + i)));
        series.append(seriesModel(id, QStringLiteral("Series ") + id, "2", QString::number(1000 + i)));
    }
    awaitTask(m_db->insertMovies(movies));
    awaitTask(m_db->insertSeries(series));
    for (const char* id : {"3", "197"}) {
        awaitTask(m_db->setMovieFavourite(StreamId(id), true));
        awaitTask(m_db->setSeriesFavourite(SeriesId(id), true));
    }

    // The rating is i % 10, so 197 has 7 and 3 has 3: Movie 197 comes first although it was stored
    // later.
    const QList<Movy> favourites = awaitTask(m_db->getFavouriteMoviesSorted(MovieSortType::ratingHighToLow));
    QCOMPARE(namesOf(favourites), (QStringList{"Movie 197", "Movie 3"}));
    for (const Movy& movie : favourites)
        QCOMPARE(movie, *awaitTask(m_db->getMovieByStreamId(movie.streamId)));
    // Series 197 has the newer added value but comes second: this list follows storage order, not
    // age.
    const QList<Sery> favouriteSeries = awaitTask(m_db->getFavouriteSeries());
    QCOMPARE(namesOf(favouriteSeries), (QStringList{"Series 3", "Series 197"}));
    for (const Sery& one : favouriteSeries)
        QCOMPARE(one, *awaitTask(m_db->getSeriesBySeriesId(one.seriesId)));
}

void CatalogueQueriesTest::newMoviesReadFurtherPagesUntilTwentyTitles()
{
    // The first 100 rows by added are one title in 100 categories.
    QList<MovieResponseModel> rows;
    // One title fills the first 100 rows, because "9000" sorts above the "5000" to "5029" of the
    // others. A query that took a single page of that size would return one title.
    for (int category = 0; category < 100; ++category)
        rows.append(movieModel("hot", "Hot", QString::number(category), "9000"));
    for (int i = 0; i < 30; ++i)
        rows.append(movieModel(QString::number(i), QStringLiteral("Movie %1").arg(i), "1",
                               QString::number(5000 + i)));
    awaitTask(m_db->insertMovies(rows));

    const QList<Movy> newest = awaitTask(m_db->getNewMovies());
    QCOMPARE(newest.size(), 20);
    QCOMPARE(newest.first().name, QStringLiteral("Hot"));
    // After Hot, 19 places are left: Movie 29 down to Movie 11.
    QCOMPARE(newest.at(1).name, QStringLiteral("Movie 29"));
    QCOMPARE(newest.last().name, QStringLiteral("Movie 11"));
}

void CatalogueQueriesTest::newMoviesOfASmallCatalogueReadToItsEnd()
{
    // Seven titles in 14 rows can never make twenty, so the reading has to stop at the end of the
    // table and return what it found.
    QList<MovieResponseModel> rows;
    for (int i = 0; i < 7; ++i) {
        rows.append(
            movieModel(QString::number(i), QStringLiteral("Movie %1").arg(i), "1", QString::number(100 + i)));
        rows.append(
            movieModel(QString::number(i), QStringLiteral("Movie %1").arg(i), "2", QString::number(100 + i)));
    }
    awaitTask(m_db->insertMovies(rows));
    const QList<Movy> newest = awaitTask(m_db->getNewMovies());
    QCOMPARE(newest.size(), 7);
    QCOMPARE(newest.first().name, QStringLiteral("Movie 6"));
}

void CatalogueQueriesTest::homeSeriesReadFurtherPagesUntilTwentyTitles()
{
    QList<SeriesResponseModel> rows;
    // At 150 rows the repeated title runs past the first hundred, so a repeat must also be
    // recognised on a later page and not just within one.
    for (int category = 0; category < 150; ++category)
        rows.append(seriesModel("top", "Top", QString::number(category), "9000"));
    for (int i = 0; i < 25; ++i)
        rows.append(seriesModel(QString::number(i), QStringLiteral("Series %1").arg(i), "1",
                                QString::number(5000 + i)));
    awaitTask(m_db->insertSeries(rows));

    const QList<Sery> home = awaitTask(m_db->getHomeSeries());
    QCOMPARE(home.size(), 20);
    QCOMPARE(home.first().name, QStringLiteral("Top"));
    // Top takes one place and Series 24 down to Series 6 the other 19.
    QCOMPARE(home.last().name, QStringLiteral("Series 6"));
}

void CatalogueQueriesTest::seriesListsKeepOneRowPerTitle()
{
    awaitTask(m_db->insertSeries({seriesModel("1", "Alpha", "3", "200"), seriesModel("2", "Beta", "3", "300"),
                                  seriesModel("1", "Alpha", "4", "200")}));
    // Beta has the higher added value, 300 against 200, and comes first; Alpha's two rows count
    // once.
    QCOMPARE(namesOf(awaitTask(m_db->getAllSeries())), (QStringList{"Beta", "Alpha"}));
    const QList<Sery> inFour = awaitTask(m_db->getSeriesByCategoryId(QStringLiteral("4")));
    QCOMPARE(namesOf(inFour), QStringList{"Alpha"});
    QCOMPARE(inFour.first().categoryId, QStringLiteral("4"));

    // The marks are set with id 2 first, so the favourites below cannot be in the order of
    // marking.
    awaitTask(m_db->setSeriesFavourite(SeriesId("2"), true));
    awaitTask(m_db->setSeriesFavourite(SeriesId("1"), true));
    awaitTask(m_db->setSeriesWatched(SeriesId("1"), true));
    // Storage order: the lowest id first.
    const QList<Sery> favourites = awaitTask(m_db->getFavouriteSeries());
    QCOMPARE(namesOf(favourites), (QStringList{"Alpha", "Beta"}));
    // Of Alpha's two rows the one stored first, in category 3, stands for the title.
    QCOMPARE(favourites.first().categoryId, QStringLiteral("3"));
    QCOMPARE(namesOf(awaitTask(m_db->getWatchedSeries())), QStringList{"Alpha"});
}

void CatalogueQueriesTest::channelsAreNeverMergedAndHomeHoldsTheFirstTwenty()
{
    QList<ChannelResponseModel> channels;
    // Ids run from 0 to 21 and then start again, so channels 22, 23 and 24 share the ids 0, 1 and
    // 2. Movies with such ids would merge into 22 titles; channels must stay 25.
    for (int i = 0; i < 25; ++i)
        channels.append(channelModel(QString::number(i % 22), QStringLiteral("Channel %1").arg(i),
                                     QString::number(i % 2)));
    awaitTask(m_db->insertChannels(channels));

    QCOMPARE(awaitTask(m_db->getAllChannels()).size(), 25);
    const QList<Channel> home = awaitTask(m_db->getHomeChannels());
    QCOMPARE(home.size(), 20);
    QCOMPARE(home.first().name, QStringLiteral("Channel 0"));
    QCOMPARE(home.last().name, QStringLiteral("Channel 19"));
    const QList<Channel> odd = awaitTask(m_db->getChannelsByCategoryId(QStringLiteral("1")));
    // The odd numbers from 1 to 23 make 12, with channel 23 among them although it repeats the id
    // of channel 1.
    QCOMPARE(odd.size(), 12);
    QCOMPARE(odd.first().name, QStringLiteral("Channel 1"));

    // Stream id 1 is held by channels 1 and 23.
    awaitTask(m_db->setChannelFavourite(StreamId("1"), true));
    // One call marks both channels that hold the id, and both are listed, as channels are not
    // merged.
    QCOMPARE(namesOf(awaitTask(m_db->getFavouriteChannels())), (QStringList{"Channel 1", "Channel 23"}));
    QVERIFY(awaitTask(m_db->isChannelFavourite(QStringLiteral("1"))));
    QVERIFY(!awaitTask(m_db->isChannelFavourite(QStringLiteral("2"))));
    // An unknown id answers false like an unmarked one; it does not fail.
    QVERIFY(!awaitTask(m_db->isChannelFavourite(QStringLiteral("no such id"))));
}

void CatalogueQueriesTest::lookUpsGiveTheFirstRowOrNone()
{
    awaitTask(m_db->insertMovies({movieModel("1", "Film", "3"), movieModel("1", "Film", "5")}));
    awaitTask(m_db->insertSeries({seriesModel("9", "Show", "4"), seriesModel("9", "Show", "2")}));

    QCOMPARE(awaitTask(m_db->getMovieByStreamId(QStringLiteral("1")))->categoryId, QStringLiteral("3"));
    QVERIFY(!awaitTask(m_db->getMovieByStreamId(QStringLiteral("2"))));
    // The show was stored in category 4 before 2, so the result follows insertion, not the
    // category number.
    QCOMPARE(awaitTask(m_db->getSeriesBySeriesId(QStringLiteral("9")))->categoryId, QStringLiteral("4"));
    // Id 1 belongs to a movie here. The series look-up must not find it.
    QVERIFY(!awaitTask(m_db->getSeriesBySeriesId(QStringLiteral("1"))));
}

void CatalogueQueriesTest::marksChangeEveryRowOfTheTitle()
{
    awaitTask(m_db->insertMovies(
        {movieModel("1", "Film", "3"), movieModel("1", "Film", "5"), movieModel("2", "Other")}));
    awaitTask(m_db->setMovieFavourite(StreamId("1"), true));
    awaitTask(m_db->setMovieFavourite(StreamId("missing"), true)); // matches nothing, succeeds

    // Read from the file because the lists merge rows: a mark that reached just one of the two
    // Film rows would not show there.
    QCOMPARE(queryOnFile(m_file->path(), "SELECT is_favourite FROM movies ORDER BY id;"),
             (QStringList{"1", "1", "0"}));
}

void CatalogueQueriesTest::progressMarksTheMovieWatched()
{
    awaitTask(m_db->insertMovies({movieModel("1", "Film", "3"), movieModel("1", "Film", "5")}));
    // Progress, duration and time of watching are stored in one call, which also sets the watched
    // mark without a call to setMovieWatched.
    awaitTask(m_db->setMovieWatchProgress(StreamId("1"), 600, 5400, 1700000000));

    QCOMPARE(queryOnFile(m_file->path(),
                         "SELECT is_watched || ' ' || watch_progress || ' ' || watch_duration || ' ' || "
                         "last_watched_at FROM movies ORDER BY id;"),
             (QStringList{"1 600 5400 1700000000", "1 600 5400 1700000000"}));
    // The mark alone decides the watched list: once it is cleared the title is gone from it,
    // whatever progress was stored.
    awaitTask(m_db->setMovieWatched(StreamId("1"), false));
    QVERIFY(awaitTask(m_db->getWatchedMovies()).isEmpty());
}

void CatalogueQueriesTest::categoriesByTypeKeepProviderOrderAndSkipHidden()
{
    awaitTask(m_db->insertLiveCategories({categoryModel("1", "News", CategoryType::live)}));
    // The stored kind comes from each element, not from the operation.
    awaitTask(m_db->insertSeriesCategories({categoryModel("30", "Zeta", CategoryType::movie),
                                            categoryModel("20", "Alpha", CategoryType::movie),
                                            categoryModel("40", "Hidden", CategoryType::movie),
                                            categoryModel("5", "Drama", CategoryType::series)}));
    // Hidden is set directly in the file, past the database object, so the next query has to read
    // it from there.
    execOnFile(m_file->path(), "UPDATE channel_categories SET is_hidden = 1 WHERE category_id = '40';");

    const QList<ChannelCategory> movies = awaitTask(m_db->getCategoriesByType(CategoryType::movie));
    QStringList names;
    for (const ChannelCategory& category : movies)
        names.append(category.categoryName);
    // Zeta has id 30 and Alpha 20, so neither a sort by name nor one by id would give this order;
    // it is the order of insertion.
    QCOMPARE(names, (QStringList{"Zeta", "Alpha"}));
    // The later insert of movie and series categories must leave the live one in place.
    QCOMPARE(awaitTask(m_db->getCategoriesByType(CategoryType::live)).size(), 1);
    QCOMPARE(awaitTask(m_db->getCategoriesByType(CategoryType::series)).first().categoryName,
             QStringLiteral("Drama"));
}

void CatalogueQueriesTest::clearWatchHistoryKeepsFavouritesAndChannels()
{
    awaitTask(m_db->insertMovies({movieModel("1", "Film", "3"), movieModel("1", "Film", "5")}));
    awaitTask(m_db->insertSeries({seriesModel("9", "Show")}));
    awaitTask(m_db->insertChannels({channelModel("4", "News")}));
    // Movie, series and channel each get a favourite mark, and the first two a watched mark as
    // well, so the clearing has something to remove and something to spare.
    awaitTask(m_db->setMovieWatchProgress(StreamId("1"), 60, 120, 1700000000));
    awaitTask(m_db->setMovieFavourite(StreamId("1"), true));
    awaitTask(m_db->setSeriesWatched(SeriesId("9"), true));
    awaitTask(m_db->setSeriesFavourite(SeriesId("9"), true));
    awaitTask(m_db->setChannelFavourite(StreamId("4"), true));

    awaitTask(m_db->clearWatchHistory());

    // Five columns joined without a gap: favourite 1, then watched, progress, duration and time
    // all 0. A leftover progress of 60 would give 106000. Both rows of the film must be cleared.
    QCOMPARE(queryOnFile(m_file->path(),
                         "SELECT is_favourite || is_watched || watch_progress || watch_duration || "
                         "last_watched_at FROM movies;"),
             (QStringList{"10000", "10000"}));
    QCOMPARE(queryOnFile(m_file->path(), "SELECT is_favourite || is_watched FROM series;"),
             QStringList{"10"});
    QCOMPARE(queryOnFile(m_file->path(), "SELECT is_favourite FROM channels;"), QStringList{"1"});
}

void CatalogueQueriesTest::clearWatchHistoryFailureLeavesEveryMark()
{
    awaitTask(m_db->insertMovies({movieModel("1", "Film")}));
    awaitTask(m_db->insertSeries({seriesModel("9", "Show")}));
    awaitTask(m_db->setMovieWatchProgress(StreamId("1"), 60, 120, 1700000000));
    // Must run before the trigger exists, as this too is an update of the series table and would
    // be refused. It also supplies the row the trigger needs to fire on.
    awaitTask(m_db->setSeriesWatched(SeriesId("9"), true));
    // The second statement fails.
    execOnFile(m_file->path(),
               "CREATE TRIGGER refuse BEFORE UPDATE ON series BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    // The failure has to reach the caller as a DatabaseError through awaitTask, not be swallowed.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitTask(m_db->clearWatchHistory()));
    // The movie marks are still there, so the change to movies was undone with the failed one to
    // series: both take effect or neither does.
    QCOMPARE(queryOnFile(m_file->path(), "SELECT is_watched || ' ' || watch_progress FROM movies;"),
             QStringList{"1 60"});
}

void CatalogueQueriesTest::argumentsAreBoundNotSpliced()
{
    awaitTask(m_db->insertMovies({movieModel("1", "Film", "3")}));
    // Put straight into the SQL text, this would close the quote and add a condition that is true
    // for each row. Bound as a value, it is a category id that no movie has.
    const QString hostile = QStringLiteral("3' OR '1'='1");
    QVERIFY(awaitTask(m_db->getMoviesByCategoryIdSorted(hostile, MovieSortType::aToZ)).isEmpty());
    // As a bound value this is an id that matches nothing, so the call succeeds and the one movie
    // remains.
    awaitTask(m_db->setMovieFavourite(StreamId(QStringLiteral("x'; DELETE FROM movies; --")), true));
    QCOMPARE(awaitTask(m_db->getAllMovies()).size(), 1);
    // Inserted text is bound too: quotes and semicolons must come back in the name exactly as they
    // went in.
    awaitTask(m_db->insertMovies({movieModel("2", "Robert'); DROP TABLE movies;--", "3")}));
    QCOMPARE(awaitTask(m_db->getMovieByStreamId("2"))->name,
             QStringLiteral("Robert'); DROP TABLE movies;--"));
}

QTEST_GUILESS_MAIN(CatalogueQueriesTest)
#include "tst_catalogue_queries.moc"
