// The reduced documents, the details view, image URLs, details keys, the genre mapping and the trending
// values with their stored JSON forms.
#include "core/metadata/GenreMapping.h"
#include "core/metadata/MetadataDetails.h"
#include "core/metadata/MetadataDocuments.h"
#include "core/metadata/MetadataRepository.h"
#include "core/metadata/TrendingTypes.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// Has no final slash, because the image paths joined to it begin with one.
constexpr auto kOrigin = "https://images.test";

// Builds one image entry as the service lists it. The posters in these tests use it too, since
// both lists have the same form.
Json backdrop(const std::string& path)
{
    return {{"file_path", path}, {"iso_639_1", nullptr}};
}

} // namespace

// The documents are cut-down copies of the service's answers. These tests fix which fields stay,
// how long the lists may get and how the stored text looks, because saved data has to be read back
// later.
class MetadataDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runtimeFallsBackToEpisodeRunTime_data();
    void runtimeFallsBackToEpisodeRunTime();
    void directorsJoinOnlyDirectors();
    void galleryHoldsTwentyWithoutRepeats();
    void detailsKeepTheirKeyOrderAndNulls();
    void preferredLogoFollowsTheLanguage();
    void seasonPersonAndDiscoverAreCut();
    void imageRefusesWhatIsNotAnAbsolutePath_data();
    void imageRefusesWhatIsNotAnAbsolutePath();
    void detailsGettersReadTheDocument();
    void keyForFoldsTheLanguageSpelling_data();
    void keyForFoldsTheLanguageSpelling();
    void documentKeysTellQueriesApart();
    void genreIdsForMedia_data();
    void genreIdsForMedia();
    void trendingItemFromTmdb();
    void trendingItemRejectsUntitledResults_data();
    void trendingItemRejectsUntitledResults();
    void trendingCatalogRoundTrips();
    void trendingCatalogWithATextYearIsUnreadable();
};

void MetadataDocumentsTest::initTestCase()
{
    // Set once before all tests, since the expected image URLs are built from this origin.
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", kOrigin);
}

void MetadataDocumentsTest::runtimeFallsBackToEpisodeRunTime_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("runtime");
    // The first number of the list is taken, not an average: 42 from [42, 45].
    QTest::newRow("first episode run time")
        << QByteArray(R"({"id": 1, "episode_run_time": [42, 45]})") << QByteArray("42");
    QTest::newRow("empty list gives null")
        << QByteArray(R"({"id": 1, "episode_run_time": []})") << QByteArray("null");
    QTest::newRow("own runtime wins")
        << QByteArray(R"({"id": 1, "runtime": 97, "episode_run_time": [42]})") << QByteArray("97");
}

void MetadataDocumentsTest::runtimeFallsBackToEpisodeRunTime()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, runtime);
    const Json document = MetadataDocuments::details(Json::parse(answer.toStdString()), std::nullopt);
    // Comparing the dumped text tells null apart from a number, and also 42 from 42.0.
    QCOMPARE(QByteArray::fromStdString(document.at("runtime").dump()), runtime);
}

void MetadataDocumentsTest::directorsJoinOnlyDirectors()
{
    // The directors keep the order of the crew list, and the member that is not an object is
    // passed over without ending the search.
    const Json answer = Json::parse(R"({"id": 1, "credits": {"crew": [
        {"name": "Ana", "job": "Director"}, {"name": "Ben", "job": "Screenplay"},
        {"name": "Cy", "job": "Director"}, "not a map"]}})");
    QCOMPARE(MetadataDocuments::details(answer, std::nullopt).at("director"), Json("Ana, Cy"));
    // An answer without credits gives an empty text here, not null as other missing fields do.
    QCOMPARE(MetadataDocuments::details(Json{{"id", 1}}, std::nullopt).at("director"), Json(""));
}

void MetadataDocumentsTest::galleryHoldsTwentyWithoutRepeats()
{
    Json backdrops = Json::array();
    for (int i = 0; i < 15; ++i)
        backdrops.push_back(backdrop("/b" + std::to_string(i) + ".jpg"));
    // These three lead the poster list and use up three of the eight places looked at, although
    // none of them reaches the gallery. b0 repeats a backdrop, the second path starts with two
    // slashes and the third with none.
    Json posters = Json::array({backdrop("/b0.jpg"), backdrop("//cdn/p.jpg"), backdrop("relative.jpg")});
    for (int i = 0; i < 10; ++i)
        posters.push_back(backdrop("/p" + std::to_string(i) + ".jpg"));
    const Json answer{{"id", 1}, {"images", {{"backdrops", backdrops}, {"posters", posters}}}};
    const Json gallery = MetadataDocuments::details(answer, std::nullopt).at("gallery");

    // 12 backdrops, then of the first 8 posters: the repeat and the two bad paths drop out, 5 remain.
    QCOMPARE(gallery.size(), std::size_t(17));
    QCOMPARE(gallery.front(), Json(std::string(kOrigin) + "/t/p/w1280/b0.jpg"));
    // Positions 0 to 11 are backdrops, so the first poster is at 12. Backdrops b12 to b14 are left
    // out.
    QCOMPARE(gallery.at(12), Json(std::string(kOrigin) + "/t/p/w1280/p0.jpg"));
    // p4 is the eighth poster: three unusable ones and then p0 to p4. p5 to p9 are not looked at,
    // so refused posters are not made up for.
    QCOMPARE(gallery.back(), Json(std::string(kOrigin) + "/t/p/w1280/p4.jpg"));

    Json many = Json::array();
    for (int i = 0; i < 30; ++i)
        many.push_back(backdrop("/x" + std::to_string(i) + ".jpg"));
    const Json full{{"id", 1}, {"images", {{"backdrops", many}, {"posters", many}}}};
    // 12 backdrops and 8 posters can give 20 at most. Both lists hold the same paths here, so the
    // posters add nothing new.
    QVERIFY(MetadataDocuments::details(full, std::nullopt).at("gallery").size() <= 20);
}

void MetadataDocumentsTest::detailsKeepTheirKeyOrderAndNulls()
{
    // The logo is a separate argument and not read from the answer, which has none here.
    const Json document =
        MetadataDocuments::details(Json{{"id", 5}, {"name", "Show"}}, QStringLiteral("/logo.png"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items())
        keys.push_back(key);
    // The full list of keys, in order. A field the answer lacks still appears, so readers can
    // count on every key being there.
    const std::vector<std::string> expected{"id",
                                            "title",
                                            "name",
                                            "original_title",
                                            "original_name",
                                            "overview",
                                            "poster_path",
                                            "backdrop_path",
                                            "release_date",
                                            "first_air_date",
                                            "vote_average",
                                            "runtime",
                                            "genres",
                                            "production_countries",
                                            "status",
                                            "number_of_seasons",
                                            "number_of_episodes",
                                            "director",
                                            "logo_path",
                                            "gallery",
                                            "cast"};
    QCOMPARE(keys, expected);
    QVERIFY(document.at("title").is_null()); // absent in the answer: present with null
    QCOMPARE(document.at("logo_path"), Json("/logo.png"));
}

void MetadataDocumentsTest::preferredLogoFollowsTheLanguage()
{
    // The French logo and the one without a language come first, so taking the first entry would
    // fail the checks below.
    const Json answer = Json::parse(R"({"images": {"logos": [
        {"file_path": "/fr.png", "iso_639_1": "fr"}, {"file_path": "/none.png", "iso_639_1": null},
        {"file_path": "/en.png", "iso_639_1": "en"}, {"file_path": "/ar.png", "iso_639_1": "ar"}]}})");
    // Only the language part counts: "ar-EG" finds the logo marked "ar".
    QCOMPARE(MetadataDocuments::preferredLogo(answer, "ar-EG"), QStringLiteral("/ar.png"));
    // There is no German logo, so English is next in line, ahead of the logo without a language.
    QCOMPARE(MetadataDocuments::preferredLogo(answer, "de"), QStringLiteral("/en.png"));
    const Json noEnglish = Json::parse(R"({"images": {"logos": [
        {"file_path": "/fr.png", "iso_639_1": "fr"}, {"file_path": "/none.png"}]}})");
    // With neither German nor English present, the logo without a language wins over the French
    // one. A missing language field counts like a null one.
    QCOMPARE(MetadataDocuments::preferredLogo(noEnglish, "de"), QStringLiteral("/none.png"));
    QCOMPARE(MetadataDocuments::preferredLogo(Json::object(), "en"), std::nullopt);
}

void MetadataDocumentsTest::seasonPersonAndDiscoverAreCut()
{
    Json episodes = Json::array();
    for (int i = 1; i <= 130; ++i)
        episodes.push_back({{"episode_number", i}, {"name", "E"}, {"crew", Json::array()}});
    const Json season = MetadataDocuments::season(Json{{"id", 3}, {"episodes", episodes}});
    // Of 130 episodes the first 100 are kept. Each loses its crew and gains a null still_path, as
    // the input has none.
    QCOMPARE(season.at("episodes").size(), std::size_t(100));
    QVERIFY(!season.at("episodes").front().contains("crew"));
    QVERIFY(season.at("episodes").front().at("still_path").is_null());

    Json cast = Json::array();
    // Every eighth credit is a person (0, 8, up to 792), which makes 100 of the 800. The other 700
    // are films and series.
    for (int i = 0; i < 800; ++i)
        cast.push_back({{"id", i}, {"media_type", i % 8 == 0 ? "person" : (i % 2 ? "movie" : "tv")}});
    const Json person = MetadataDocuments::person(Json{{"id", 9}, {"combined_credits", {{"cast", cast}}}});
    // All 700 remaining credits are kept, so the people are left out without taking places from
    // the others.
    QCOMPARE(person.at("credits").size(), std::size_t(700));
    for (const Json& credit : person.at("credits"))
        QVERIFY(credit.at("media_type") != Json("person"));

    Json results = Json::array();
    for (int i = 0; i < 25; ++i)
        results.push_back({{"id", i}, {"popularity", 1.0}});
    const Json discover = MetadataDocuments::discover(Json{{"page", 1}, {"results", results}});
    // 25 results are cut to 20. The page total is missing in the answer and so becomes null, and
    // popularity is not carried over.
    QCOMPARE(discover.at("results").size(), std::size_t(20));
    QVERIFY(discover.at("total_pages").is_null());
    QVERIFY(!discover.at("results").front().contains("popularity"));
}

void MetadataDocumentsTest::imageRefusesWhatIsNotAnAbsolutePath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("url");
    // The URL is the origin, a fixed part, the size and then the path, which brings its own slash.
    QTest::newRow("absolute path") << QByteArray(R"("/a.jpg")") << QString(kOrigin) + "/t/p/w500/a.jpg";
    // Two leading slashes would name another host in a URL, so beginning with a slash is not
    // enough to be accepted.
    QTest::newRow("protocol-relative") << QByteArray(R"("//cdn.test/a.jpg")") << QString();
    QTest::newRow("relative") << QByteArray(R"("a.jpg")") << QString();
    QTest::newRow("empty") << QByteArray(R"("")") << QString();
    QTest::newRow("null") << QByteArray("null") << QString();
    QTest::newRow("number") << QByteArray("12") << QString();
}

void MetadataDocumentsTest::imageRefusesWhatIsNotAnAbsolutePath()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, url);
    // A refused path gives no value, which value_or turns into the empty text the rows expect.
    QCOMPARE(MetadataDetails::image(Json::parse(path.toStdString()), "w500").value_or(QString()), url);
}

void MetadataDocumentsTest::detailsGettersReadTheDocument()
{
    // The values mix numbers, texts and stray list members on purpose, to show which getters
    // convert and which refuse.
    const Json document = Json::parse(R"({"id": 8, "name": "Harbor Lights", "vote_average": 7,
        "runtime": "52.9", "genres": [{"id": 18, "name": "Drama"}, {"id": 9648, "name": "Mystery"}],
        "production_countries": [{"name": "Egypt"}], "number_of_seasons": 2, "number_of_episodes": "12",
        "poster_path": "/p.jpg", "gallery": ["a", 3, "b"], "cast": [{"id": 1}, "x"]})");
    const auto details = MetadataDetails::over(document);
    QVERIFY(details);
    // The document has no "title", so the series field "name" is used.
    QCOMPARE(details->title(), QStringLiteral("Harbor Lights"));
    QCOMPARE(details->rating(), std::optional(7.0));
    // The text "52.9" is read as a number and cut to 52, not rounded to 53.
    QCOMPARE(details->runtime(), std::optional(52));
    QCOMPARE(details->genres(), QStringLiteral("Drama, Mystery"));
    QCOMPARE(details->countries(), QStringLiteral("Egypt"));
    QCOMPARE(details->seasonCount(), std::optional(2));
    // Unlike the runtime, the episode count accepts no text: "12" gives no value.
    QCOMPARE(details->episodeCount(), std::nullopt);
    // Members of the wrong type are skipped one by one; the 3 here and the "x" in the cast do not
    // spoil the rest.
    QCOMPARE(details->gallery(), (QStringList{"a", "b"}));
    QCOMPARE(details->cast().size(), std::size_t(1));
    QCOMPARE(details->poster(), std::optional(QString(kOrigin) + "/t/p/w500/p.jpg"));
    QCOMPARE(details->backdrop(), std::nullopt);
    // A document whose id is a text is refused as a whole, while a bad rating costs only the
    // rating.
    QVERIFY(!MetadataDetails::over(Json{{"id", "8"}}));
    QCOMPARE(MetadataDetails::over(Json{{"id", 1}, {"vote_average", "n/a"}})->rating(), std::nullopt);
}

void MetadataDocumentsTest::keyForFoldsTheLanguageSpelling_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("hyphen, lower case") << "pt-br";
    QTest::newRow("underscore") << "pt_BR";
    QTest::newRow("upper case") << "PT-BR";
}

void MetadataDocumentsTest::keyForFoldsTheLanguageSpelling()
{
    QFETCH(QString, language);
    // The key is type, title, year and language between bars. Dots become spaces, "1080p" is
    // dropped, and the year in brackets moves to its own part. All three language spellings end as
    // pt-br, so they share one entry.
    QCOMPARE(MetadataRepository::keyFor(MetadataType::Movie, "The.Matrix.1080p.(1999)", language),
             QStringLiteral("movie|the matrix|1999|pt-br"));
    // Without a year its part stays empty, so the two bars meet and the language keeps its place.
    QCOMPARE(MetadataRepository::keyFor(MetadataType::Series, "Dark", language),
             QStringLiteral("series|dark||pt-br"));
}

void MetadataDocumentsTest::documentKeysTellQueriesApart()
{
    // Here the language is kept as given, unlike in keyFor(), and an empty query adds no part at
    // the end.
    QCOMPARE(MetadataRepository::documentKey("tv/8/season/1", "pt_BR", Json::object()),
             QStringLiteral("document|tv/8/season/1|pt_BR"));
    QCOMPARE(
        MetadataRepository::documentKey("person/5", "en", Json{{"append_to_response", "combined_credits"}}),
        QStringLiteral(R"(document|person/5|en|{"append_to_response":"combined_credits"})"));
    // The query is written as JSON, where 28 and "28" differ by their quotes, so the two requests
    // do not share an entry.
    QVERIFY(MetadataRepository::documentKey("discover/movie", "en", Json{{"with_genres", 28}}) !=
            MetadataRepository::documentKey("discover/movie", "en", Json{{"with_genres", "28"}}));
}

void MetadataDocumentsTest::genreIdsForMedia_data()
{
    QTest::addColumn<int>("genre");
    QTest::addColumn<bool>("fromMovie");
    QTest::addColumn<bool>("toMovie");
    QTest::addColumn<QList<int>>("ids");
    // The mapping is not one to one: 28 becomes 10759, but the way back in a later row gives both
    // 28 and 12.
    QTest::newRow("action to series") << 28 << true << false << QList<int>{10759};
    QTest::newRow("science fiction to series") << 878 << true << false << QList<int>{10765};
    // An empty list means that the other type has no such genre. That is a different answer from
    // the next row, where the id is passed on unchanged.
    QTest::newRow("horror has no series genre") << 27 << true << false << QList<int>{};
    QTest::newRow("comedy maps to itself") << 35 << true << false << QList<int>{35};
    QTest::newRow("action and adventure to movies") << 10759 << false << true << QList<int>{28, 12};
    QTest::newRow("kids to family") << 10762 << false << true << QList<int>{10751};
    QTest::newRow("news has no movie genre") << 10763 << false << true << QList<int>{};
    QTest::newRow("family series stays") << 10751 << false << true << QList<int>{10751};
    // Genre 28 would become 10759 for series, so getting 28 back shows that no table was used.
    QTest::newRow("same type skips the tables") << 28 << true << true << QList<int>{28};
}

void MetadataDocumentsTest::genreIdsForMedia()
{
    QFETCH(int, genre);
    QFETCH(bool, fromMovie);
    QFETCH(bool, toMovie);
    QFETCH(QList<int>, ids);
    const auto type = [](bool movie) { return movie ? MetadataType::Movie : MetadataType::Series; };
    // The leading :: is needed because this slot has the same name as the free function and would
    // hide it.
    QCOMPARE(::genreIdsForMedia(genre, type(fromMovie), type(toMovie)), ids);
}

void MetadataDocumentsTest::trendingItemFromTmdb()
{
    // The id arrives as 8001.0 and the rating as a whole number; the item must hold an integer id
    // and a fractional rating all the same.
    const Json result = Json::parse(R"({"id": 8001.0, "name": "Harbor Lights", "original_name": "Harbor",
        "first_air_date": "2016-04-01", "backdrop_path": "/b.jpg", "vote_average": 8})");
    const auto item = TrendingItem::fromTmdb(result, MetadataType::Series);
    QVERIFY(item);
    QCOMPARE(item->id, 8001);
    QCOMPARE(item->title, QStringLiteral("Harbor Lights"));
    QCOMPARE(item->originalTitle, std::optional(QStringLiteral("Harbor")));
    // The year is taken from the start of the date, 2016 from "2016-04-01".
    QCOMPARE(item->year, std::optional(2016));
    QCOMPARE(item->poster, std::nullopt);
    // A trending backdrop uses size w780, while the gallery uses w1280.
    QCOMPARE(item->backdrop, std::optional(QString(kOrigin) + "/t/p/w780/b.jpg"));
    QCOMPARE(item->rating, std::optional(8.0));
    const Json stored = item->toJson();
    QVERIFY(stored.at("poster").is_null());
    // The exact stored text matters: the order of the keys, null for a missing poster, and 8.0 for
    // the rating that came in as 8.
    const std::string expected =
        "{\"id\":8001,\"type\":\"series\",\"title\":\"Harbor Lights\","
        "\"originalTitle\":\"Harbor\",\"year\":2016,\"poster\":null,\"backdrop\":\"" +
        std::string(kOrigin) + "/t/p/w780/b.jpg\",\"rating\":8.0}";
    QCOMPARE(stored.dump(), expected);
    QCOMPARE(TrendingItem::fromJson(stored), item);
    // "99" is too short to hold a year. The item is still made and only its year is missing.
    QCOMPARE(
        TrendingItem::fromTmdb(Json{{"id", 1}, {"title", "A"}, {"release_date", "99"}}, MetadataType::Movie)
            ->year,
        std::nullopt);
}

void MetadataDocumentsTest::trendingItemRejectsUntitledResults_data()
{
    QTest::addColumn<QByteArray>("result");
    // Each row breaks one condition: a numeric id, and a title that is a text with more than white
    // space in it.
    QTest::newRow("no id") << QByteArray(R"({"title": "A"})");
    QTest::newRow("text id") << QByteArray(R"({"id": "1", "title": "A"})");
    QTest::newRow("blank title") << QByteArray(R"({"id": 1, "title": "   "})");
    QTest::newRow("title not a text") << QByteArray(R"({"id": 1, "title": 5})");
}

void MetadataDocumentsTest::trendingItemRejectsUntitledResults()
{
    QFETCH(QByteArray, result);
    QVERIFY(!TrendingItem::fromTmdb(Json::parse(result.toStdString()), MetadataType::Movie));
}

void MetadataDocumentsTest::trendingCatalogRoundTrips()
{
    TrendingCatalog catalog;
    // The values are matched by position: original title, poster and backdrop, then year and
    // rating. A swap of neighbouring texts would still compile, so keep the order in step with the
    // struct.
    TrendingItem movie{
        7001, MetadataType::Movie, "Silent Harbor", std::nullopt, "https://p", std::nullopt, 2014, 7.2};
    TrendingItem show{8001,         MetadataType::Series, "Harbor Lights", "Harbor",
                      std::nullopt, "https://b",          std::nullopt,    std::nullopt};
    // The same film appears with and without a local id, because both forms must survive storing.
    catalog.movies = {TrendingEntry{movie, QStringLiteral("42")}, TrendingEntry{movie, std::nullopt}};
    catalog.series = {TrendingEntry{show, QStringLiteral("9")}};
    catalog.revision = QStringLiteral("1700000000000000");
    // This value needs more than 32 bits, so a narrower type on the way through JSON would change
    // it.
    catalog.savedAt = 1'700'000'000'123;
    const Json stored = catalog.toJson();
    // Goes through real text and back, so it covers the written form and not only the object in
    // memory.
    QCOMPARE(TrendingCatalog::fromJson(Json::parse(stored.dump())), catalog);
    QVERIFY(stored.at("movies").at(1).at("localId").is_null());

    // One entry lacks its id and one is not an object. Both are dropped alone, and what remains
    // equals the undamaged catalog.
    Json damaged = stored;
    damaged["movies"].push_back(Json{{"title", "no id"}});
    damaged["series"].push_back(3);
    QCOMPARE(TrendingCatalog::fromJson(damaged), catalog);
    // An empty object reads as an empty catalog and is not an error.
    QCOMPARE(TrendingCatalog::fromJson(Json::object()), TrendingCatalog());
}

void MetadataDocumentsTest::trendingCatalogWithATextYearIsUnreadable()
{
    Json stored =
        TrendingCatalog{{TrendingEntry{{1, MetadataType::Movie, "A"}, std::nullopt}}, {}, "r", 1}.toJson();
    // A field of the wrong type inside an otherwise good entry is treated more strictly than a bad
    // entry: the whole catalog is refused with an exception.
    stored["movies"][0]["year"] = "2014";
    QVERIFY_THROWS_EXCEPTION(TrendingFormatError, TrendingCatalog::fromJson(stored));
}

QTEST_GUILESS_MAIN(MetadataDocumentsTest)
#include "tst_metadata_documents.moc"
