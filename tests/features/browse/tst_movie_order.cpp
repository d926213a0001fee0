// The browser's own ordering of a category's movie rows against the database's sorted queries, on rows
// that make every rule count: a title in several rows whose keys differ, equal keys, letter case, text
// beyond ASCII (UTF-8 byte order, not UTF-16), `added` texts of different lengths, ratings that are no
// numbers and rows without a stream id; with one sort's order prepared ahead, as a list read arrives.
#include "BrowseList.h"
#include "CatalogueTestSupport.h"

#include "core/database/AppDatabase.h"

#include <AwaitTask.h>

#include <QRandomGenerator>
#include <QtTest>

namespace {

const MovieSortType kSorts[] = {
    MovieSortType::newestFirst, MovieSortType::oldestFirst,     MovieSortType::aToZ,
    MovieSortType::zToA,        MovieSortType::ratingHighToLow, MovieSortType::ratingLowToHigh};

QList<MovieResponseModel> mixedMovies()
{
    const QStringList names{"apple", "Apple",   "Zebra",           "zebra", "Éclair", "eclair",
                            "ソラ",  "😀 Smile", "\uFB01 ligature", "Trio",  "",       "  spaced"};
    const QStringList added{"999", "1000", "1000", "99", "", "abc", "1700000000", "17"};
    const QStringList ratings{"", "abc", "7.5", " 7.5 ", "10", "8", "0", "-1", "1e1", "8.0"};
    QRandomGenerator random(20240611);
    QList<MovieResponseModel> movies;
    for (int row = 0; row < 900; ++row) {
        const int title = int(random.bounded(300));
        const QString streamId = title < 6 ? QString() : QString::number(title);
        movies.append(movieModel(streamId, names.at(int(random.bounded(qint64(names.size())))),
                                 QString::number(1 + random.bounded(3)),
                                 added.at(int(random.bounded(qint64(added.size())))),
                                 ratings.at(int(random.bounded(qint64(ratings.size()))))));
    }
    return movies;
}

QList<qint64> rowIds(const QList<Movy>& rows)
{
    QList<qint64> ids;
    for (const Movy& row : rows)
        ids.append(row.id);
    return ids;
}

} // namespace

class MovieOrderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachSortShowsTheDatabaseOrder_data();
    void eachSortShowsTheDatabaseOrder();

private:
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::shared_ptr<AppDatabase> m_database;
};

void MovieOrderTest::initTestCase()
{
    m_catalogue = std::make_unique<CatalogueFile>();
    m_database = m_catalogue->open();
    awaitTask(m_database->insertMovies(mixedMovies()));
    for (int id = 6; id < 300; id += 4)
        awaitTask(m_database->setMovieFavourite(StreamId(QString::number(id)), true));
    for (int id = 7; id < 300; id += 5)
        awaitTask(m_database->setMovieWatched(StreamId(QString::number(id)), true));
}

void MovieOrderTest::eachSortShowsTheDatabaseOrder_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("sort");
    const std::pair<AppDatabase::MovieRows, const char*> selections[] = {
        {AppDatabase::MovieRows::all, "all"},
        {AppDatabase::MovieRows::category, "category 2"},
        {AppDatabase::MovieRows::favourite, "favourite"},
        {AppDatabase::MovieRows::watched, "watched"}};
    for (const auto& [rows, name] : selections) {
        for (const MovieSortType sort : kSorts)
            QTest::addRow("%s, %s", name, qPrintable(toString(sort))) << int(rows) << int(sort);
    }
}

void MovieOrderTest::eachSortShowsTheDatabaseOrder()
{
    QFETCH(int, rows);
    QFETCH(int, sort);
    const auto selection = AppDatabase::MovieRows(rows);
    const auto order = MovieSortType(sort);
    QList<Movy> expected;
    switch (selection) {
    case AppDatabase::MovieRows::all:
        expected = awaitTask(m_database->getAllMoviesSorted(order));
        break;
    case AppDatabase::MovieRows::category:
        expected = awaitTask(m_database->getMoviesByCategoryIdSorted(QStringLiteral("2"), order));
        break;
    case AppDatabase::MovieRows::favourite:
        expected = awaitTask(m_database->getFavouriteMoviesSorted(order));
        break;
    case AppDatabase::MovieRows::watched:
        expected = awaitTask(m_database->getWatchedMoviesSorted(order));
        break;
    }
    const QList<Movy> read = awaitTask(m_database->getMovieRows(selection, QStringLiteral("2")));
    QVERIFY(read.size() > expected.size()); // duplicates were read and must be dropped
    BrowseList list = BrowseList::ofMovieRows(read);
    // A list arrives with the order of its selection's sort prepared: every sort still gives its own.
    list.prepareOrder(MovieSortType::aToZ);
    QList<Movy> shown;
    for (const qsizetype place : list.order(order))
        shown.append(read.at(place));
    QCOMPARE(rowIds(shown), rowIds(expected));
}

QTEST_GUILESS_MAIN(MovieOrderTest)
#include "tst_movie_order.moc"
