// Generated catalogues: benchmarks and download tests rely on their counts and on getting the same bytes
// from the same seed, and details tests rely on every listed item having its details and streams.
#include "GeneratedCatalogue.h"

#include <QElapsedTimer>
#include <QtTest>

#include <set>

using namespace fakeprovider;

namespace {

// Only text that ends up inside the generated bodies: the tests here call the catalogue directly
// and fetch no artwork, so nothing has to listen on these ports.
const ArtworkOrigins kArtwork{"http://127.0.0.1:1/images", "http://127.0.0.1:2/t/p"};
// Both parts differ from kArtwork, and no origin is contained in another, so withOrigins can swap
// them by plain text replacement.
const ArtworkOrigins kOtherArtwork{"http://127.0.0.1:3/images", "http://127.0.0.1:4/t/p"};

// Items of a list body, counted by the member every item of that list starts with.
qsizetype itemCount(const QByteArray& body, XtreamList list)
{
    const bool categories = list == XtreamList::LiveCategories || list == XtreamList::VodCategories ||
                            list == XtreamList::SeriesCategories;
    // The opening brace is part of the pattern, so a category_id further inside a stream row is
    // not counted. The match also relies on compact JSON without spaces after the brace or colon.
    return body.count(categories ? "{\"category_id\":" : "{\"num\":");
}

// Reads the whole number after each occurrence of key by scanning the text, without building a
// Json tree. With the key "stream_id": and a body holding "stream_id":12, the result gets 12.
// Repeats are kept, in the order of the body.
std::vector<std::int64_t> numbersAfter(const QByteArray& body, const QByteArray& key)
{
    std::vector<std::int64_t> values;
    for (qsizetype at = body.indexOf(key); at >= 0; at = body.indexOf(key, at + key.size())) {
        qsizetype end = at + key.size();
        // The cast is needed because isdigit is undefined for negative char values. A quoted or
        // negative number stops the loop at once, and the empty slice is then read as 0.
        while (end < body.size() && std::isdigit(static_cast<unsigned char>(body[end])))
            ++end;
        values.push_back(body.mid(at + key.size(), end - at - key.size()).toLongLong());
    }
    return values;
}

// Works on its own copy of the body and rewrites one pair of origins as the other, so that two
// bodies which differ only in their artwork addresses become equal.
QByteArray withOrigins(QByteArray body, const ArtworkOrigins& from, const ArtworkOrigins& to)
{
    return body.replace(QByteArray::fromStdString(from.provider), QByteArray::fromStdString(to.provider))
        .replace(QByteArray::fromStdString(from.metadata), QByteArray::fromStdString(to.metadata));
}

} // namespace

// Lets Qt Test store these enums in its data columns. The macro has to stand outside any namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CatalogueSize)
Q_DECLARE_METATYPE(XtreamList)

class FakeProviderGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    // The tests share no state: each builds its own catalogue from a size, a seed and artwork
    // origins, so they can run alone or in any order.
    void listsHoldTheCountsOfTheirSize_data();
    void listsHoldTheCountsOfTheirSize();
    void largeCatalogueListsSomeMoviesTwice();
    void sameSeedGivesTheSameBytes_data();
    void sameSeedGivesTheSameBytes();
    void otherSeedGivesOtherTitles();
    void everyListedItemHasItsDetailsAndStreams();
    void matchableTitlesCarryTheirMetadataTitle();
};

void FakeProviderGeneratorTest::listsHoldTheCountsOfTheirSize_data()
{
    QTest::addColumn<CatalogueSize>("size");
    QTest::addColumn<XtreamList>("list");
    QTest::addColumn<int>("expected");
    const std::pair<CatalogueSize, const char*> sizes[] = {
        {CatalogueSize::S, "S"}, {CatalogueSize::M, "M"}, {CatalogueSize::L, "L"}, {CatalogueSize::XL, "XL"}};
    const std::pair<XtreamList, const char*> lists[] = {{XtreamList::LiveStreams, "live streams"},
                                                        {XtreamList::VodStreams, "movie rows"},
                                                        {XtreamList::Series, "series"},
                                                        {XtreamList::LiveCategories, "live categories"}};
    // Four sizes times four lists give 16 rows, with the expected numbers taken from countsFor, so
    // this test checks that the bodies agree with the announced counts.
    for (const auto& [size, sizeName] : sizes) {
        const CatalogueCounts counts = countsFor(size);
        for (const auto& [list, listName] : lists) {
            // The last branch takes whatever is left as live categories, so a further entry in
            // lists needs a branch of its own here.
            const int expected = list == XtreamList::LiveStreams  ? counts.liveChannels
                                 : list == XtreamList::VodStreams ? counts.movieRows
                                 : list == XtreamList::Series     ? counts.series
                                                                  : counts.liveCategories;
            QTest::addRow("%s %s", sizeName, listName) << size << list << expected;
        }
    }
}

void FakeProviderGeneratorTest::listsHoldTheCountsOfTheirSize()
{
    QFETCH(CatalogueSize, size);
    QFETCH(XtreamList, list);
    QFETCH(int, expected);
    const GeneratedCatalogue catalogue(size, 1, kArtwork);
    QCOMPARE(itemCount(catalogue.listBody(list), list), expected);
}

void FakeProviderGeneratorTest::largeCatalogueListsSomeMoviesTwice()
{
    const GeneratedCatalogue catalogue(CatalogueSize::L, 1, kArtwork);
    // Scans the text because a Json tree for 125,000 rows would be large, and only the ids matter.
    const std::vector<std::int64_t> ids =
        numbersAfter(catalogue.listBody(XtreamList::VodStreams), "\"stream_id\":");
    QCOMPARE(ids.size(), std::size_t(125'000));
    // The set drops repeated ids: 125,000 rows with 100,000 distinct ids leave 25,000 rows that
    // list a movie again.
    QCOMPARE(std::set<std::int64_t>(ids.begin(), ids.end()).size(), std::size_t(100'000));
}

void FakeProviderGeneratorTest::sameSeedGivesTheSameBytes_data()
{
    QTest::addColumn<XtreamList>("list");
    QTest::newRow("live categories") << XtreamList::LiveCategories;
    QTest::newRow("live streams") << XtreamList::LiveStreams;
    QTest::newRow("movie categories") << XtreamList::VodCategories;
    QTest::newRow("movies") << XtreamList::VodStreams;
    QTest::newRow("series categories") << XtreamList::SeriesCategories;
    QTest::newRow("series") << XtreamList::Series;
}

void FakeProviderGeneratorTest::sameSeedGivesTheSameBytes()
{
    QFETCH(XtreamList, list);
    // Other origins give another cache key, so the second body is generated anew rather than reused.
    const GeneratedCatalogue first(CatalogueSize::S, 42, kArtwork);
    const GeneratedCatalogue second(CatalogueSize::S, 42, kOtherArtwork);
    const QByteArray body = first.listBody(list);
    // An empty list "[]" is two bytes long, so this rules out two empty bodies passing as equal.
    QVERIFY(body.size() > 2);
    QCOMPARE(withOrigins(second.listBody(list), kOtherArtwork, kArtwork), body);
    // Checks the details of one movie as well; the id must exist at size S, since the result is
    // used without a test. Each dump() lives until the end of the statement, long enough for
    // QByteArray to copy it.
    QCOMPARE(withOrigins(second.vodInfo("1000007")->dump().c_str(), kOtherArtwork, kArtwork),
             QByteArray(first.vodInfo("1000007")->dump().c_str()));
}

void FakeProviderGeneratorTest::otherSeedGivesOtherTitles()
{
    const GeneratedCatalogue one(CatalogueSize::S, 1, kArtwork);
    const GeneratedCatalogue two(CatalogueSize::S, 2, kArtwork);
    QVERIFY(one.listBody(XtreamList::VodStreams) != two.listBody(XtreamList::VodStreams));
    // The seed changes the content but not the number of rows: size S keeps 2,000 movies.
    QCOMPARE(itemCount(two.listBody(XtreamList::VodStreams), XtreamList::VodStreams), 2'000);
}

void FakeProviderGeneratorTest::everyListedItemHasItsDetailsAndStreams()
{
    const GeneratedCatalogue catalogue(CatalogueSize::S, 3, kArtwork);
    const Json channels = Json::parse(catalogue.listBody(XtreamList::LiveStreams).toStdString());
    for (const Json& channel : channels) {
        // The lists give ids as numbers while the lookups take text, so each id is converted
        // first; a list id that isn't a number would throw here.
        const std::string id = std::to_string(channel["stream_id"].get<std::int64_t>());
        QVERIFY2(catalogue.hasStream(StreamKind::Live, id), id.c_str());
        QVERIFY2(catalogue.guidePlan(id).has_value(), id.c_str());
    }
    const Json movies = Json::parse(catalogue.listBody(XtreamList::VodStreams).toStdString());
    for (const Json& movie : movies) {
        const std::string id = std::to_string(movie["stream_id"].get<std::int64_t>());
        QVERIFY2(catalogue.hasStream(StreamKind::Movie, id), id.c_str());
        const auto info = catalogue.vodInfo(id);
        QVERIFY2(info.has_value(), id.c_str());
        // List and details describe the same movie, so they must name the same container.
        QCOMPARE((*info)["movie_data"]["container_extension"], movie["container_extension"]);
    }
    const Json series = Json::parse(catalogue.listBody(XtreamList::Series).toStdString());
    // Counts the episodes seen, because the checks in the inner loop would pass unnoticed if no
    // series had any.
    int episodes = 0;
    for (const Json& show : series) {
        const auto info = catalogue.seriesInfo(std::to_string(show["series_id"].get<std::int64_t>()));
        QVERIFY(info.has_value());
        for (const auto& [season, list] : (*info)["episodes"].items()) {
            for (const Json& episode : list) {
                // Episode ids are already text, unlike the channel, movie and series ids above.
                QVERIFY2(catalogue.hasStream(StreamKind::Episode, episode["id"].get<std::string>()),
                         episode["id"].get<std::string>().c_str());
                ++episodes;
            }
        }
    }
    QVERIFY(episodes > 300);
    // The opposite case: ids outside the catalogue must be refused, or a hasStream that always
    // said yes would pass everything above.
    QVERIFY(!catalogue.hasStream(StreamKind::Movie, "999"));
    QVERIFY(!catalogue.hasStream(StreamKind::Episode, "10000000"));
}

void FakeProviderGeneratorTest::matchableTitlesCarryTheirMetadataTitle()
{
    const GeneratedCatalogue catalogue(CatalogueSize::S, 1, kArtwork);
    const Json movies = Json::parse(catalogue.listBody(XtreamList::VodStreams).toStdString());
    // Counts the movies with a metadata id so that skipping too many shows up at the end: 2,000 /
    // 11 rounds up to 182 without one, which leaves 1,818.
    int matchable = 0;
    for (const Json& movie : movies) {
        // An empty id marks a movie that cannot be matched.
        if (movie["tmdb"].get<std::string>().empty())
            continue;
        const auto index =
            catalogue.metadataIndex(MetadataKind::Movie, std::stoll(movie["tmdb"].get<std::string>()));
        QVERIFY(index.has_value());
        // Some names may have dots between their words, so dots become spaces before the title is
        // looked for.
        const QString name = QString::fromStdString(movie["name"].get<std::string>())
                                 .replace(QLatin1Char('.'), QLatin1Char(' '));
        const QString title =
            QString::fromStdString(catalogue.metadataTitle(MetadataKind::Movie, *index).title);
        // The name only has to contain the title, as it may carry other words around it.
        QVERIFY2(name.contains(title), qPrintable(name + QStringLiteral(" / ") + title));
        ++matchable;
    }
    // One title in eleven is listed under a name the metadata service does not know.
    QCOMPARE(matchable, 2'000 - 182);
}

QTEST_GUILESS_MAIN(FakeProviderGeneratorTest)
#include "tst_fakeprovider_generator.moc"
