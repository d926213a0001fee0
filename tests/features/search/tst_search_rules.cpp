/*
 * Checks the search rules that need no window: matching names against a query, reading a filter
 * from its name, the texts of a result tile, and the measurements of the result grid. Each test
 * calls a rule directly with plain values, so there is no init step and no state passed from one
 * test to the next. Where the input varies, a _data function fills a table and its partner runs
 * once per row. Expected texts and sizes are written out as literals, so a change to a rule has to
 * be repeated here on purpose.
 */
#include "SearchLayout.h"
#include "SearchMediaFilter.h"
#include "SearchNameIndex.h"
#include "SearchTile.h"
#include "core/localization/AppStrings.h"

#include <QtTest>

// Lets a whole SearchTile travel through a test table, whose columns hold values by meta type.
Q_DECLARE_METATYPE(SearchTile)

class SearchRulesTest : public QObject {
    Q_OBJECT

private slots:
    void matchFindsNamesContainingTheQueryInListOrder_data();
    void matchFindsNamesContainingTheQueryInListOrder();
    void matchStopsAtTheLimit();
    void queryIsTrimmedAndLowerCased();
    void filterNamesRoundTripAndUnknownReadsAsAll();
    void tileTextsPerKind_data();
    void tileTextsPerKind();
    void gridColumnsAndTileWidth_data();
    void gridColumnsAndTileWidth();
    void tileRatioAndLargestTileWidth_data();
    void tileRatioAndLargestTileWidth();
    void chipsShareTheFieldLineFrom760();
};

// The expected column holds positions in the names list, not the names themselves, in ascending
// order.
void SearchRulesTest::matchFindsNamesContainingTheQueryInListOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("expected");

    const QStringList names{"BBC One", "Sky News", "bbc two", "CNN", "News 24"};
    QTest::newRow("case of the name does not matter") << names << "bbc" << QList<int>{0, 2};
    // "Sky News" at 1 and "News 24" at 4 both hold "ew" away from the start of a word, so matching
    // by word prefix would fail here.
    QTest::newRow("inside a word") << names << "ew" << QList<int>{1, 4};
    // "nana" holds "na" at offsets 0 and 2, yet position 0 may appear only once in the result.
    QTest::newRow("a name holding the query twice counts once")
        << QStringList{"nana", "banana"} << "na" << QList<int>{0, 1};
    QTest::newRow("no match") << names << "zzz" << QList<int>{};
    QTest::newRow("empty query gives nothing") << names << "" << QList<int>{};
    // Placed end to end the two names read "abcd", which does contain "bc"; the boundary between
    // names has to stop that match.
    QTest::newRow("a match never spans two names") << QStringList{"ab", "cd"} << "bc" << QList<int>{};
    QTest::newRow("the last name") << names << "24" << QList<int>{4};
    QTest::newRow("a name longer once lower-cased keeps later positions right")
        << QStringList{QStringLiteral("\u0130stanbul"), "Ankara"} << "ankara" << QList<int>{1};
}

void SearchRulesTest::matchFindsNamesContainingTheQueryInListOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QString, query);
    QFETCH(QList<int>, expected);
    // The queries in the table are already trimmed and in lower case. Preparing raw input is the
    // work of queryOf(), tested separately below.
    QCOMPARE(SearchNameIndex(names).match(query), expected);
}

void SearchRulesTest::matchStopsAtTheLimit()
{
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names.append(QStringLiteral("Channel %1").arg(i));
    // All 100 names match, so the cut at 40 is the limit at work. First 0 and last 39 show that
    // the earliest names in the list are kept.
    const QList<int> found = SearchNameIndex(names).match(QStringLiteral("channel"));
    QCOMPARE(found.size(), 40);
    QCOMPARE(found.first(), 0);
    QCOMPARE(found.last(), 39);
}

void SearchRulesTest::queryIsTrimmedAndLowerCased()
{
    QCOMPARE(SearchNameIndex::queryOf(QStringLiteral("  BbC \t")), QStringLiteral("bbc"));
    // Input of blanks alone becomes the empty query, for which match() returns nothing, as the
    // empty query row above expects.
    QCOMPARE(SearchNameIndex::queryOf(QStringLiteral("   ")), QString());
}

void SearchRulesTest::filterNamesRoundTripAndUnknownReadsAsAll()
{
    // Each filter must survive being written as a name and read back; two filters sharing a name
    // would fail for one of them.
    for (const SearchMediaFilter filter : {SearchMediaFilter::all, SearchMediaFilter::live,
                                           SearchMediaFilter::movies, SearchMediaFilter::series})
        QCOMPARE(SearchMediaFilters::fromName(SearchMediaFilters::name(filter)), filter);
    // A name that belongs to no filter falls back to showing everything instead of failing.
    QCOMPARE(SearchMediaFilters::fromName(QStringLiteral("films")), SearchMediaFilter::all);
    QVERIFY(!SearchMediaFilters::showsLive(SearchMediaFilter::movies));
    QVERIFY(SearchMediaFilters::showsSeries(SearchMediaFilter::all));
}

// The tiles are built while the table is filled. One channel, movie or series is changed between
// rows, which is fine because each row already holds its own finished tile.
void SearchRulesTest::tileTextsPerKind_data()
{
    QTest::addColumn<SearchTile>("tile");
    QTest::addColumn<SearchTile>("expected");
    const AppStrings english(QStringLiteral("en"));

    Channel channel;
    channel.name = QStringLiteral("News");
    channel.streamIcon = QStringLiteral("http://logo");
    channel.isFavourite = true; // never shown for a channel
    QTest::newRow("channel without category: Live Channel, no marks")
        << SearchTile::of(channel, english)
        << SearchTile{SearchTile::Kind::live, "http://logo", "News", "Live Channel", "Live", false, false};
    // With a category set, its name replaces the "Live Channel" subtitle; the badge stays "Live".
    channel.categoryName = QStringLiteral("UK");
    QTest::newRow("channel with category")
        << SearchTile::of(channel, english)
        << SearchTile{SearchTile::Kind::live, "http://logo", "News", "UK", "Live", false, false};
    // No image is set on the movie, so the tile is expected to carry an empty image URL.
    Movy movie;
    movie.name = QStringLiteral("Film");
    movie.rating = QStringLiteral("7.5");
    movie.isWatched = true;
    QTest::newRow("movie with rating, watched")
        << SearchTile::of(movie, english) << SearchTile{SearchTile::Kind::movie,
                                                        "",
                                                        "Film",
                                                        QStringLiteral("Movie \u2022 \u2605 7.5"),
                                                        "Movie",
                                                        false,
                                                        true};
    // Without a rating the bullet and the star go too, leaving plain "Movie" rather than a
    // dangling separator.
    movie.rating.clear();
    QTest::newRow("movie without rating")
        << SearchTile::of(movie, english)
        << SearchTile{SearchTile::Kind::movie, "", "Film", "Movie", "Movie", false, true};
    Sery series;
    series.name = QStringLiteral("Show");
    series.cover = QStringLiteral("http://cover");
    series.isFavourite = true;
    series.isWatched = true;
    QTest::newRow("series favourite and watched, no rating")
        << SearchTile::of(series, english)
        << SearchTile{SearchTile::Kind::series, "http://cover", "Show", "SERIES", "SERIES", true, true};
    // A rating changes more than the ending: the unrated subtitle is "SERIES", the same as the
    // badge, while the rated one starts with "Series". The rating is shown as stored, "8" and not
    // "8.0".
    series.rating = QStringLiteral("8");
    QTest::newRow("series with rating") << SearchTile::of(series, english)
                                        << SearchTile{SearchTile::Kind::series,
                                                      "http://cover",
                                                      "Show",
                                                      QStringLiteral("Series \u2022 \u2605 8"),
                                                      "SERIES",
                                                      true,
                                                      true};
}

// Fields are compared one at a time so that a failure names the field that differs.
void SearchRulesTest::tileTextsPerKind()
{
    QFETCH(SearchTile, tile);
    QFETCH(SearchTile, expected);
    QCOMPARE(tile.kind, expected.kind);
    QCOMPARE(tile.imageUrl, expected.imageUrl);
    QCOMPARE(tile.title, expected.title);
    QCOMPARE(tile.subtitle, expected.subtitle);
    QCOMPARE(tile.badge, expected.badge);
    QCOMPARE(tile.favourite, expected.favourite);
    QCOMPARE(tile.watched, expected.watched);
}

void SearchRulesTest::gridColumnsAndTileWidth_data()
{
    QTest::addColumn<double>("gridWidth");
    QTest::addColumn<double>("largest");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tileWidth");

    // The numbers work out with a gap of 14 between tiles: 1000 / (200 + 14) is about 4.67,
    // rounded up to 5 columns. Four gaps take 56, and 944 / 5 = 188.8.
    QTest::newRow("1000 wide, tiles up to 200: 5 columns of 188.8") << 1000.0 << 200.0 << 5 << 188.8;
    // 428 / 214 is exactly 2. One gap leaves 414, so each tile is 207 wide.
    QTest::newRow("exact fit rounds up") << 428.0 << 200.0 << 2 << 207.0;
    QTest::newRow("narrower than one tile: one column") << 100.0 << 200.0 << 1 << 100.0;
    // The column count never drops to 0 here, which keeps it usable as a divisor before the grid
    // has a width.
    QTest::newRow("no width: one column") << 0.0 << 200.0 << 1 << 0.0;
}

void SearchRulesTest::gridColumnsAndTileWidth()
{
    QFETCH(double, gridWidth);
    QFETCH(double, largest);
    QFETCH(int, columns);
    QFETCH(double, tileWidth);
    QCOMPARE(SearchLayoutRules::gridColumns(gridWidth, largest), columns);
    // Takes the column count from the table, not from the call above, so each function is checked
    // on its own.
    QCOMPARE(SearchLayoutRules::tileWidth(gridWidth, columns), tileWidth);
}

void SearchRulesTest::tileRatioAndLargestTileWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("largest");

    // A low height wins over a large width: 1600 alone would give 0.6. The ordinary row below, at
    // 620, shows that 619 is the last low height.
    QTest::newRow("low window") << 1600.0 << 619.0 << 0.68 << 208.0;
    QTest::newRow("wide window") << 1501.0 << 800.0 << 0.6 << 195.13;
    QTest::newRow("ordinary window") << 1500.0 << 620.0 << 0.62 << 195.0;
    // 800 * 0.13 = 104 is raised to 155, and in the next row 2400 * 0.13 = 312 is cut to 230.
    QTest::newRow("narrow: the minimum tile") << 800.0 << 700.0 << 0.62 << 155.0;
    QTest::newRow("very wide: the maximum tile") << 2400.0 << 700.0 << 0.6 << 230.0;
}

void SearchRulesTest::tileRatioAndLargestTileWidth()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, ratio);
    QFETCH(double, largest);
    QCOMPARE(SearchLayoutRules::tileRatio(width, height), ratio);
    QCOMPARE(SearchLayoutRules::largestTileWidth(width), largest);
}

void SearchRulesTest::chipsShareTheFieldLineFrom760()
{
    // The limit itself belongs to the shared line; just under it the chips are not beside the
    // field.
    QVERIFY(!SearchLayoutRules::chipsBesideField(759.9));
    QVERIFY(SearchLayoutRules::chipsBesideField(760));
}

QTEST_GUILESS_MAIN(SearchRulesTest)
#include "tst_search_rules.moc"
