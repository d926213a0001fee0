// Matching the metadata service's titles against the catalogue: the name and year rules as tables, the
// output's form, and the resolver against a real catalogue file.
#include "CatalogueTestSupport.h"
#include "core/metadata/trending/AvailableCatalogResolver.h"
#include "core/metadata/trending/CatalogueMatching.h"

#include <AwaitTask.h>

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// One provider row. The id is taken as Json so that a test can give it as a number or as a text.
Json row(const char* name, const Json& id)
{
    return Json{{"name", name}, {"content_id", id}};
}

// Builds an item through TrendingItem::toJson(), so it has the stored form that
// TrendingEntry::fromJson() reads back later. The year and the original title are then set
// directly, as null when not given. The id is 1 for all items, as these tests tell them apart by
// title.
Json item(const char* title, const Json& year = nullptr, const Json& originalTitle = nullptr)
{
    TrendingItem value;
    value.id = 1;
    value.title = QString::fromUtf8(title);
    Json object = value.toJson();
    object["year"] = year;
    object["originalTitle"] = originalTitle;
    return object;
}

// The typed counterpart of item(), for the resolver, which takes TrendingItem values instead of
// JSON.
TrendingItem trending(qint64 id, const QString& title, MetadataType type,
                      std::optional<int> year = std::nullopt)
{
    TrendingItem value;
    value.id = id;
    value.type = type;
    value.title = title;
    value.year = year;
    return value;
}

} // namespace

class CatalogueMatchingTest : public QObject {
    Q_OBJECT

private slots:
    void matchesByNameAndYear_data();
    void matchesByNameAndYear();
    void keepsEveryItemInOrderWithItsLocalId();
    void moviesNeverMatchSeriesRows();

    void resolverKeepsFoundTitlesMoviesFirstWithoutRepeats();
    void resolverGivenNothingReadsNothing();
    void resolverReadsAgainAfterAFailedRead();
    void resolverKeepsTheRowsItRead();
};

// The expected column is the localId as JSON: a text such as "11", or null for no match.
void CatalogueMatchingTest::matchesByNameAndYear_data()
{
    QTest::addColumn<Json>("rows");
    QTest::addColumn<Json>("item");
    QTest::addColumn<Json>("expected");

    // Three rows with the same id count as one candidate, so the match is not ambiguous. The
    // number 11 comes back as the text "11".
    QTest::newRow("one title in three categories is one candidate")
        << Json{row("Silent Harbor", 11), row("Silent Harbor", 11), row("Silent Harbor", 11)}
        << item("Silent Harbor") << Json("11");
    // Both names normalise to the same one, and without a year nothing chooses between ids 1 and
    // 2, so the answer is null instead of a guess.
    QTest::newRow("two ids with one normalised name and no year give none")
        << Json{row("Dune", 1), row("DUNE!", 2)} << item("Dune") << Json(nullptr);
    QTest::newRow("the row of the item's year wins over a near one")
        << Json{row("Dune (2019)", 1), row("Dune (2020)", 2)} << item("Dune", 2020) << Json("2");
    QTest::newRow("a row a year off is near") << Json{row("Dune 2019", 1)} << item("Dune", 2020) << Json("1");
    // 2021 and 2019 are both one year from 2020, so the order of the rows decides and id 3 wins.
    QTest::newRow("the first near row when none has the year")
        << Json{row("Dune 2021", 3), row("Dune 2019", 1)} << item("Dune", 2020) << Json("3");
    // 2018 is two years off and drops out, while a row without a year does not contradict the
    // item.
    QTest::newRow("a row without a year wins over a far one")
        << Json{row("Dune 2018", 1), row("Dune", 2)} << item("Dune", 2020) << Json("2");
    QTest::newRow("a far year alone gives none")
        << Json{row("Dune 2018", 1)} << item("Dune", 2020) << Json(nullptr);
    // Both rows have id 1, and the second sets its year to 2018. That is two years from 2020, so
    // the earlier exact year no longer helps.
    QTest::newRow("an id's later row replaces its year")
        << Json{row("Dune 2020", 1), row("Dune 2018", 1)} << item("Dune", 2020) << Json(nullptr);
    // The years differ but the id is the same, so there is still only one candidate.
    QTest::newRow("an item without a year takes the one id of dated rows")
        << Json{row("Dune 2018", 1), row("Dune (2021)", 1)} << item("Dune") << Json("1");
    QTest::newRow("numeric ids come back as text") << Json{row("Dune", 4567)} << item("Dune") << Json("4567");
    QTest::newRow("provider noise is cleaned off row names")
        << Json{row("Silent.Harbor.2014.1080p", 4)} << item("Silent Harbor", 2014) << Json("4");
    QTest::newRow("marks and ampersands are normalised on both sides")
        << Json{row("Tom and Jerry", 5)} << item("Tom & Jerry") << Json("5");
    QTest::newRow("the original title matches when the title does not")
        << Json{row("Money Heist", 3)} << item("La Casa", nullptr, "Money Heist") << Json("3");
    QTest::newRow("an original title equal to the title counts once")
        << Json{row("Dune", 1)} << item("Dune", nullptr, "DUNE") << Json("1");
    QTest::newRow("a longer row name containing the title matches")
        << Json{row("Arrival: The Signal", 5)} << item("Arrival") << Json("5");
    QTest::newRow("a title containing a longer row name matches")
        << Json{row("Arrival", 5)} << item("Arrival The Signal") << Json("5");
    // The first row contains the title, but the second equals it. Containment is not consulted
    // once an exact name is found, even though the containing row comes first.
    QTest::newRow("containment only when the exact step found nothing")
        << Json{row("Arrival Signal", 6), row("Arrival", 5)} << item("Arrival") << Json("5");
    // Both rows contain the title and carry its year, so the earlier one is taken.
    QTest::newRow("containment candidates in index order")
        << Json{row("Arrival Part Two 2020", 2), row("Arrival The Signal 2020", 5)} << item("Arrival", 2020)
        << Json("2");
    QTest::newRow("names under four characters never match by containment")
        << Json{row("Up Above", 5)} << item("Up") << Json(nullptr);
    QTest::newRow("row names under four characters never match by containment")
        << Json{row("Up", 5)} << item("Up Above") << Json(nullptr);
    // The word has three letters but six bytes in UTF-8. Counting bytes would put it over the
    // limit of four and let it match the longer row name.
    QTest::newRow("a three-letter Arabic name counts three characters, not six bytes")
        << Json{row("نور الحياة", 7)} << item("نور") << Json(nullptr);
    QTest::newRow("a four-letter Arabic name matches by containment")
        << Json{row("قلوب حائرة", 8)} << item("قلوب") << Json("8");
    // The same three letters with two vowel marks make five code points; the marks must be dropped
    // before counting.
    QTest::newRow("Arabic marks do not count as characters")
        << Json{row("نُورٌ الحياة", 7)} << item("نُورٌ") << Json(nullptr);
    // Each of these letters takes two UTF-16 units, so the QString size would be six where the
    // count has to be three.
    QTest::newRow("letters beyond the basic plane count once")
        << Json{row("𝔸𝔹𝔺 story", 9)} << item("𝔸𝔹𝔺") << Json(nullptr);
    // "!!!" normalises to nothing, as the row names do, and two empty names must not count as
    // equal. The third row has no name member at all.
    QTest::newRow("rows named empty or only punctuation are never candidates")
        << Json{row("", 1), row("!!!", 2), Json{{"content_id", 3}}} << item("!!!") << Json(nullptr);
    QTest::newRow("an empty row name does not block the real one")
        << Json{row("", 1), row("!!!", 2), row("Dune", 3)} << item("Dune") << Json("3");
}

void CatalogueMatchingTest::matchesByNameAndYear()
{
    QFETCH(Json, rows);
    QFETCH(Json, item);
    QFETCH(Json, expected);
    // Json::array keeps a list an array whatever it holds, whereas plain braces become an object
    // when each element is a pair that starts with a text.
    const Json input{{"movies", Json::array({item})},
                     {"series", Json::array()},
                     {"providerMovies", rows},
                     {"providerSeries", Json::array()}};
    const Json output = CatalogueMatching::matchTrendingCatalog(input);
    QCOMPARE(output["movies"].size(), std::size_t(1));
    // Comparing the dumped text tells "1" from the number 1 and shows both values when the check
    // fails.
    QCOMPARE(QString::fromStdString(output["movies"][0]["localId"].dump()),
             QString::fromStdString(expected.dump()));
}

void CatalogueMatchingTest::keepsEveryItemInOrderWithItsLocalId()
{
    const Json first = item("Dune", 2021);
    const Json second = item("Nowhere To Be Found");
    const Json input{{"movies", Json::array({first, second})},
                     {"series", Json::array()},
                     {"providerMovies", Json{row("Dune 2021", 1)}},
                     {"providerSeries", Json::array()}};
    const Json output = CatalogueMatching::matchTrendingCatalog(input);
    Json wantFirst = first;
    wantFirst["localId"] = "1";
    Json wantSecond = second;
    wantSecond["localId"] = nullptr;
    // ordered_json keeps insertion order, so this compares the form as well as the values: localId
    // comes last in each item, movies come before series, and the provider rows are not carried
    // over. The unmatched item stays in its place with a null localId.
    QCOMPARE(QString::fromStdString(output.dump()),
             QString::fromStdString(
                 Json{{"movies", Json::array({wantFirst, wantSecond})}, {"series", Json::array()}}.dump()));
    // The stored entry form reads back with its local id.
    const auto entry = TrendingEntry::fromJson(output["movies"][0]);
    QVERIFY(entry);
    QCOMPARE(entry->localId, std::optional<QString>("1"));
}

void CatalogueMatchingTest::moviesNeverMatchSeriesRows()
{
    // The names are crossed on purpose: each title exists only among the rows of the other kind,
    // so a match here would mean that the two indexes are mixed.
    const Json input{{"movies", Json::array({item("Dune")})},
                     {"series", Json::array({item("Dark")})},
                     {"providerMovies", Json{row("Dark", 1)}},
                     {"providerSeries", Json{row("Dune", 2)}}};
    const Json output = CatalogueMatching::matchTrendingCatalog(input);
    QVERIFY(output["movies"][0]["localId"].is_null());
    QVERIFY(output["series"][0]["localId"].is_null());
}

void CatalogueMatchingTest::resolverKeepsFoundTitlesMoviesFirstWithoutRepeats()
{
    CatalogueFile file;
    auto database = std::shared_ptr<AppDatabase>(file.open());
    // Id 11 is inserted twice, the second time with another third argument, and must still give
    // one result.
    awaitTask(database->insertMovies(listOf(movieModel("11", "Dune (2021)"), movieModel("12", "Arrival"),
                                            movieModel("11", "Dune (2021)", "2"))));
    awaitTask(database->insertSeries(listOf(seriesModel("21", "Dark"), seriesModel("22", "قلوب حائرة"))));
    AvailableCatalogResolver resolver(database);

    // The series Dark is given first, yet the movies lead the result; within each kind the given
    // order holds. "Unknown Title" has no row and is left out instead of being returned without an
    // id.
    const QList<TrendingItem> items = listOf(
        trending(1, "Dark", MetadataType::Series), trending(2, "Dune", MetadataType::Movie, 2021),
        trending(3, "Unknown Title", MetadataType::Movie), trending(4, "قلوب", MetadataType::Series),
        trending(2, "Dune", MetadataType::Movie, 2021),
        trending(5, "Dune Part One", MetadataType::Movie, 2021), trending(6, "Arrival", MetadataType::Movie));
    const QList<AvailableCatalogItem> found = awaitTask(resolver.match(items));
    QStringList seen;
    for (const AvailableCatalogItem& entry : found)
        seen << entry.item.title + "=" + entry.localId;
    // The repeat of Dune and the containment match on the same row are taken once.
    QCOMPARE(seen, QStringList({"Dune=11", "Arrival=12", "Dark=21", "قلوب=22"}));
}

void CatalogueMatchingTest::resolverGivenNothingReadsNothing()
{
    CatalogueFile file;
    AvailableCatalogResolver resolver(std::shared_ptr<AppDatabase>(file.open()));
    QVERIFY(awaitTask(resolver.match({})).isEmpty());
    // The database opens its file with the first statement.
    QVERIFY(!QFile::exists(file.path()));
}

void CatalogueMatchingTest::resolverReadsAgainAfterAFailedRead()
{
    CatalogueFile file;
    auto database = std::shared_ptr<AppDatabase>(file.open());
    awaitTask(database->insertMovies(listOf(movieModel("11", "Dune"))));
    AvailableCatalogResolver resolver(database);
    const QList<TrendingItem> items = listOf(trending(1, "Dune", MetadataType::Movie));

    // Renaming the table behind the database's back makes the resolver's read fail while the rows
    // stay intact.
    execOnFile(file.path(), "ALTER TABLE movies RENAME TO movies_away");
    bool failed = false;
    try {
        // The error has to come out of the awaited task; an empty result would look the same as no
        // matches.
        awaitTask(resolver.match(items));
    } catch (const std::exception&) {
        failed = true;
    }
    QVERIFY(failed);

    execOnFile(file.path(), "ALTER TABLE movies_away RENAME TO movies");
    // The same resolver is asked again, so a failed read must not be kept as its answer, either as
    // an error or as an empty set of rows.
    const QList<AvailableCatalogItem> found = awaitTask(resolver.match(items));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.front().localId, QString("11"));
}

void CatalogueMatchingTest::resolverKeepsTheRowsItRead()
{
    CatalogueFile file;
    auto database = std::shared_ptr<AppDatabase>(file.open());
    awaitTask(database->insertMovies(listOf(movieModel("11", "Dune"))));
    AvailableCatalogResolver resolver(database);
    // Two calls at once share one read.
    auto first = resolver.match(listOf(trending(1, "Dune", MetadataType::Movie)));
    // Called before the first task is awaited, so the rows cannot be assumed to be there already.
    auto second = resolver.match(listOf(trending(1, "Dune", MetadataType::Movie)));
    QCOMPARE(awaitTask(std::move(first)).size(), 1);
    QCOMPARE(awaitTask(std::move(second)).size(), 1);

    // Titles added after the first read are not seen by this resolver.
    awaitTask(database->insertMovies(listOf(movieModel("12", "Arrival"))));
    QVERIFY(awaitTask(resolver.match(listOf(trending(2, "Arrival", MetadataType::Movie)))).isEmpty());
    // A new resolver reads for itself and finds Arrival, which shows that the empty answer above
    // came from the kept rows and not from a failed insert.
    AvailableCatalogResolver fresh(database);
    QCOMPARE(awaitTask(fresh.match(listOf(trending(2, "Arrival", MetadataType::Movie)))).size(), 1);
}

QTEST_GUILESS_MAIN(CatalogueMatchingTest)
#include "tst_catalogue_matching.moc"
