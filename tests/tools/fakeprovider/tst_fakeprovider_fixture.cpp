// The hand-made fixture as the app receives it: lenient-reading tests rely on each quirk being present,
// and metadata tests on the service finding the fixture's titles.
#include "FakeProvider.h"
#include "HttpProbe.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace fakeprovider;

namespace {

// Parsed replies that the quirk checks read. initTestCase fills them once through get(), and
// fixtureCarriesQuirk then hands the whole struct to one predicate per row, so checking a quirk
// costs no further request. A member stays a null Json when its request was not answered with
// status 200.
struct Answers {
    Json liveCategories, liveStreams, vodCategories, vodStreams, seriesCategories, series;
    Json vodInfo204, seriesInfo301, seriesInfo302, seriesInfoBig;
    // The number in each name is the stream id asked for: the guide members hold short guide
    // answers, table101 the full data table of channel 101.
    Json guide101, guide102, guide105, guide107, table101;
};

// True if at least one element passes. A null Json iterates as an empty range, so a list that
// never arrived gives false and fails its quirk instead of throwing.
bool any(const Json& list, const std::function<bool(const Json&)>& test)
{
    return std::any_of(list.begin(), list.end(), test);
}

// Compares the stored type exactly, which is what tells 5, 5.0 and "5" apart. The parser stores a
// whole number without a sign as number_unsigned, a negative one as number_integer and one with a
// decimal point as number_float. contains() must come first, because looking up a missing key in a
// const Json is undefined.
bool has(const Json& item, const char* key, Json::value_t type)
{
    return item.contains(key) && item[key].type() == type;
}

// Matches only a JSON string with exactly this content, spaces included: the number 0 does not
// match "0", and neither a missing key nor null matches "".
bool isText(const Json& item, const char* key, const std::string& text)
{
    return item.contains(key) && item[key].is_string() && item[key].get<std::string>() == text;
}

// Looks for a code point from U+0600 to U+06FF. The text is converted from UTF-8 first, so the
// pattern sees characters and not single bytes.
bool containsArabic(const std::string& text)
{
    return QString::fromStdString(text).contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
}

// Covers U+00C0 to U+017F, so é (U+00E9) counts while plain ASCII letters do not.
bool containsAccent(const std::string& text)
{
    return QString::fromStdString(text).contains(QRegularExpression(QStringLiteral("[\\x{00C0}-\\x{017F}]")));
}

// Counts rows rather than distinct ids, which is how the duplicate quirks are proved: an id listed
// twice gives 2. Comparing through textOf lets the callers state the id as text.
int countId(const Json& list, const char* key, const std::string& id)
{
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const Json& item) { return textOf(item, key) == id; }));
}

// One irregularity of the fixture: the name becomes the label of the test row, and the predicate
// tells whether the fetched answers still show it.
struct Quirk {
    const char* name;
    std::function<bool(const Answers&)> present;
};

// The single table behind both fixtureCarriesQuirk_data and fixtureCarriesQuirk. The first passes
// on an index and the second looks it up again, so both need the same order. A new entry here
// becomes a new test row without other changes.
const std::vector<Quirk>& quirks()
{
    using V = Json::value_t;
    static const std::vector<Quirk> table = {
        {"stream id as text",
         [](const Answers& a) {
             // One such channel is enough; the others may give the id in any form.
             return any(a.liveStreams, [](const Json& i) { return has(i, "stream_id", V::string); });
         }},
        {"channel id above 2^31",
         [](const Answers& a) { return countId(a.liveStreams, "stream_id", "2147483651") == 1; }},
        {"movie id above 2^31",
         [](const Answers& a) { return countId(a.vodStreams, "stream_id", "3000000003") == 1; }},
        {"series id above 2^31",
         [](const Answers& a) { return countId(a.series, "series_id", "4000000003") == 1; }},
        {"category id as number",
         [](const Answers& a) {
             // Only a whole number without a sign passes here; the same id in quotes would not.
             return any(a.liveCategories,
                        [](const Json& i) { return has(i, "category_id", V::number_unsigned); });
         }},
        {"parent id null",
         [](const Answers& a) {
             // The key must be present with the value null, which a reader may treat differently
             // from a missing key.
             return any(a.vodCategories, [](const Json& i) { return has(i, "parent_id", V::null); });
         }},
        {"parent id empty text",
         [](const Answers& a) {
             // Empty text is a third way to say "no parent", kept apart from null and from a
             // missing key.
             return any(a.liveCategories, [](const Json& i) { return isText(i, "parent_id", ""); });
         }},
        {"category id null",
         [](const Answers& a) {
             return any(a.vodStreams, [](const Json& i) { return has(i, "category_id", V::null); });
         }},
        {"category ids as a list",
         [](const Answers& a) {
             return any(a.vodStreams, [](const Json& i) {
                 // The type is tested before the size because && then guards the lookup, and
                 // because size() alone would also accept an object with two members.
                 return has(i, "category_ids", V::array) && i["category_ids"].size() == 2;
             });
         }},
        {"category ids as comma text",
         [](const Answers& a) {
             // Exact text, so that a reader has to split at the comma to get 10 and 14.
             return any(a.vodStreams, [](const Json& i) { return isText(i, "category_ids", "10,14"); });
         }},
        {"category ids as bar text",
         [](const Answers& a) {
             // The larger id stands first, so this text also shows that ids need not come sorted.
             return any(a.series, [](const Json& i) { return isText(i, "category_ids", "21|20"); });
         }},
        {"category ids as JSON text",
         [](const Answers& a) {
             // The value is a string whose content is itself a JSON array, so reading the answer
             // once yields text, and the ids 12 and 14 need a second step.
             return any(a.vodStreams, [](const Json& i) { return isText(i, "category_ids", "[12, 14]"); });
         }},
        {"category ids as unclosed JSON text",
         [](const Answers& a) {
             // The closing bracket is missing on purpose: a strict JSON parser rejects this text,
             // so the ids 11 and 14 can't be had by parsing it as an array.
             return any(a.vodStreams, [](const Json& i) { return isText(i, "category_ids", "[11, 14"); });
         }},
        {"category ids as an object",
         [](const Answers& a) {
             return any(a.vodStreams, [](const Json& i) { return has(i, "category_ids", V::object); });
         }},
        {"rating as number",
         [](const Answers& a) {
             // A rating such as 7.5 passes, but 7 would not, since the parser stores it as a whole
             // number.
             return any(a.vodStreams, [](const Json& i) { return has(i, "rating", V::number_float); });
         }},
        {"rating null",
         [](const Answers& a) {
             return any(a.vodStreams, [](const Json& i) { return has(i, "rating", V::null); });
         }},
        {"added as number",
         [](const Answers& a) {
             return any(a.vodStreams, [](const Json& i) { return has(i, "added", V::number_unsigned); });
         }},
        {"empty stream id", [](const Answers& a) { return countId(a.vodStreams, "stream_id", "") == 1; }},
        {"movie in two categories",
         [](const Answers& a) { return countId(a.vodStreams, "stream_id", "208") == 2; }},
        {"movie twice in one category",
         [](const Answers& a) { return countId(a.vodStreams, "stream_id", "209") == 2; }},
        {"channel listed in two categories",
         [](const Answers& a) { return countId(a.liveStreams, "stream_id", "101") == 2; }},
        {"Arabic names",
         [](const Answers& a) {
             // Movies and series are searched separately, and both must hold an Arabic name,
             // because they arrive in different lists.
             return any(a.vodStreams, [](const Json& i) { return containsArabic(textOf(i, "name")); }) &&
                    any(a.series, [](const Json& i) { return containsArabic(textOf(i, "name")); });
         }},
        {"accented names",
         [](const Answers& a) {
             return any(a.liveStreams, [](const Json& i) { return containsAccent(textOf(i, "name")); }) &&
                    any(a.vodStreams, [](const Json& i) { return containsAccent(textOf(i, "name")); });
         }},
        {"channel with archive",
         [](const Answers& a) {
             return any(a.liveStreams, [](const Json& i) {
                 // The type check matters, as Json compares numbers by value: without it the real
                 // 1.0 would equal 1 and also pass, although that form is a quirk of its own.
                 return has(i, "tv_archive", V::number_unsigned) && i["tv_archive"] == 1;
             });
         }},
        {"channel without archive",
         [](const Answers& a) {
             // The flag is the text "0" here, so a reader that takes any non-empty text as true
             // would get it wrong.
             return any(a.liveStreams, [](const Json& i) { return isText(i, "tv_archive", "0"); });
         }},
        {"archive flag as boolean",
         [](const Answers& a) {
             return any(a.liveStreams, [](const Json& i) { return has(i, "tv_archive", V::boolean); });
         }},
        {"archive flag as real",
         [](const Answers& a) {
             // A decimal point in the answer is enough for number_float, so 1.0 counts even though
             // its value is whole.
             return any(a.liveStreams, [](const Json& i) { return has(i, "tv_archive", V::number_float); });
         }},
        {"archive flag as text with spaces",
         [](const Answers& a) {
             // The spaces on both sides are part of the match, and the value is neither 0 nor 1,
             // so a reader has to trim the text and accept other numbers.
             return any(a.liveStreams, [](const Json& i) { return isText(i, "tv_archive", " 2 "); });
         }},
        {"guide channel id as number",
         [](const Answers& a) {
             return any(a.liveStreams,
                        [](const Json& i) { return has(i, "epg_channel_id", V::number_unsigned); });
         }},
        {"direct source relative and absolute",
         [](const Answers& a) {
             // Two separate searches, because a single source cannot begin with both a slash and a
             // scheme.
             return any(a.liveStreams,
                        [](const Json& i) { return textOf(i, "direct_source").starts_with("/"); }) &&
                    any(a.liveStreams,
                        [](const Json& i) { return textOf(i, "direct_source").starts_with("http://"); });
         }},
        {"movie info as [] instead of {}", [](const Answers& a) { return a.vodInfo204["info"].is_array(); }},
        {"series info, episodes and seasons as []",
         [](const Answers& a) {
             return a.seriesInfoBig["info"].is_array() && a.seriesInfoBig["episodes"].is_array();
         }},
        {"season keys out of order",
         [](const Answers& a) { return a.seriesInfo301["episodes"].begin().key() == "2"; }},
        {"season number as number and as text",
         [](const Answers& a) {
             // The first two seasons of one answer differ in type, so a reader cannot settle the
             // type from the first entry.
             return a.seriesInfo301["seasons"][0]["season_number"].is_number() &&
                    a.seriesInfo301["seasons"][1]["season_number"].is_string();
         }},
        {"episode without id and episodes as an object",
         [](const Answers& a) {
             // Two quirks in one series: the second episode under key "01" has no id, and season
             // "3" holds an object where a list would be expected. The leading zero in "01" is
             // part of the key and must be kept in the lookup.
             return !a.seriesInfo302["episodes"]["01"][1].contains("id") &&
                    a.seriesInfo302["episodes"]["3"].is_object();
         }},
        {"base64 guide titles",
         [](const Answers& a) {
             // fromBase64 skips characters outside its alphabet by default, so plain words would
             // decode to some bytes as well. The second condition is therefore needed: the raw
             // title must not already be the readable text.
             return QByteArray::fromBase64(
                        QByteArray::fromStdString(textOf(a.guide101["epg_listings"][0], "title")))
                            .size() > 0 &&
                    textOf(a.guide101["epg_listings"][0], "title") != "Morning Briefing";
         }},
        {"plain guide titles",
         [](const Answers& a) {
             // The title is compared as it arrived, without decoding, so "News" proves that this
             // channel sends plain text.
             return any(a.guide102["epg_listings"],
                        [](const Json& i) { return textOf(i, "title") == "News"; });
         }},
        {"guide time stamps as numbers",
         [](const Answers& a) { return a.guide102["epg_listings"][0]["start_timestamp"].is_number(); }},
        {"guide with date-times only",
         [](const Answers& a) {
             // Without start_timestamp a reader must work out the time from the start text.
             return !a.guide105["epg_listings"][0].contains("start_timestamp") &&
                    a.guide105["epg_listings"][0].contains("start");
         }},
        {"guide time stamps in milliseconds",
         [](const Answers& a) {
             // Told by the number of digits: a present-day time has 10 in seconds, as in
             // 1600000000, and 13 in milliseconds, as in 1600000000000.
             return textOf(a.guide107["epg_listings"][0], "start_timestamp").size() == 13;
         }},
        {"archived programmes",
         [](const Answers& a) {
             // Compares with the number 1, so the text "1" would not match.
             return any(a.table101["epg_listings"], [](const Json& i) { return i["has_archive"] == 1; });
         }},
    };
    return table;
}

} // namespace

// Runs the quirk table, the sign-in answers and the metadata service against one provider. Qt Test
// calls initTestCase before the other slots, and they depend on it for m_provider and m_answers;
// if it fails, none of them runs. The slot ending in _data supplies the rows for the slot of the
// same name.
class FakeProviderFixtureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fixtureCarriesQuirk_data();
    void fixtureCarriesQuirk();
    void signInAnswerFollowsTheScriptedAccount();
    void metadataServiceFindsEveryFixtureTitle();
    void metadataServiceRefusesAWrongKey();

private:
    // The query is appended to a URL that already has parameters, so it must start with & or be
    // empty.
    Json get(const QString& query) const;

    // Held by pointer because the options are only put together in initTestCase.
    std::unique_ptr<FakeProvider> m_provider;
    Answers m_answers;
};

Json FakeProviderFixtureTest::get(const QString& query) const
{
    // Every call signs in as alice; a test that needs another account has to call probe itself.
    const ProbeReply reply =
        probe(m_provider->playerApiUrl() + QStringLiteral("?username=alice&password=s3cret") + query);
    // Any status other than 200 becomes a null Json, which callers notice as a failed check. A
    // body that isn't valid JSON throws instead.
    return reply.status == 200 ? Json::parse(reply.body.toStdString()) : Json();
}

void FakeProviderFixtureTest::initTestCase()
{
    FakeProviderOptions options;
    options.pathPrefix = QStringLiteral("/panel");
    // The second account is the irregular one: its end date lies in the past, and the overrides
    // turn auth into text and the output formats into one comma text.
    // signInAnswerFollowsTheScriptedAccount expects exactly these values back.
    FakeAccount expired = FakeAccount::active(QStringLiteral("bob"), QStringLiteral("pw"));
    expired.status = QStringLiteral("Expired");
    expired.expiresAt = 1'600'000'000;
    expired.userInfoOverrides = {{"auth", "1"}, {"allowed_output_formats", "m3u8, ts"}};
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret")), expired};
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    Answers& a = m_answers;
    a.liveCategories = get(QStringLiteral("&action=get_live_categories"));
    a.liveStreams = get(QStringLiteral("&action=get_live_streams"));
    a.vodCategories = get(QStringLiteral("&action=get_vod_categories"));
    a.vodStreams = get(QStringLiteral("&action=get_vod_streams"));
    a.seriesCategories = get(QStringLiteral("&action=get_series_categories"));
    a.series = get(QStringLiteral("&action=get_series"));
    a.vodInfo204 = get(QStringLiteral("&action=get_vod_info&vod_id=204"));
    a.seriesInfo301 = get(QStringLiteral("&action=get_series_info&series_id=301"));
    a.seriesInfo302 = get(QStringLiteral("&action=get_series_info&series_id=302"));
    // 4000000003 is above the largest signed 32-bit number but still fits an unsigned one.
    a.seriesInfoBig = get(QStringLiteral("&action=get_series_info&series_id=4000000003"));
    a.guide101 = get(QStringLiteral("&action=get_short_epg&stream_id=101&limit=10"));
    a.guide102 = get(QStringLiteral("&action=get_short_epg&stream_id=102&limit=10"));
    a.guide105 = get(QStringLiteral("&action=get_short_epg&stream_id=105&limit=10"));
    a.guide107 = get(QStringLiteral("&action=get_short_epg&stream_id=107&limit=10"));
    a.table101 = get(QStringLiteral("&action=get_simple_data_table&stream_id=101"));
    // Stops early when a list is missing or empty, since otherwise dozens of quirk rows would fail
    // for one common reason.
    for (const Json* list :
         {&a.liveCategories, &a.liveStreams, &a.vodCategories, &a.vodStreams, &a.seriesCategories, &a.series})
        QVERIFY(list->is_array() && !list->empty());
    // The request had limit=10, so exactly ten entries must come back. If it failed, the lookup on
    // the null value yields another null of size 0, and the comparison reports that.
    QCOMPARE(a.guide101["epg_listings"].size(), std::size_t(10));
}

void FakeProviderFixtureTest::fixtureCarriesQuirk_data()
{
    // The row carries only the index, a plain int that Qt Test can store, and not the predicate
    // itself.
    QTest::addColumn<int>("quirk");
    for (std::size_t i = 0; i < quirks().size(); ++i)
        QTest::newRow(quirks()[i].name) << static_cast<int>(i);
}

void FakeProviderFixtureTest::fixtureCarriesQuirk()
{
    QFETCH(int, quirk);
    QVERIFY(quirks()[static_cast<std::size_t>(quirk)].present(m_answers));
}

void FakeProviderFixtureTest::signInAnswerFollowsTheScriptedAccount()
{
    // Without an action the API returns the account and server details.
    const Json alice = get(QString());
    // Json values of different types are never equal here, so these lines also pin the types: auth
    // is the number 1 for alice but the text "1" for bob.
    QCOMPARE(alice["user_info"]["auth"], Json(1));
    QCOMPARE(alice["user_info"]["status"], Json("Active"));
    QVERIFY(alice["user_info"]["exp_date"].is_null());
    // The port is expected as text, hence to_string, and it is compared with the port the server
    // really listens on.
    QCOMPARE(alice["server_info"]["port"], Json(std::to_string(m_provider->player().port())));

    const ProbeReply bob = probe(m_provider->playerApiUrl() + QStringLiteral("?username=bob&password=pw"));
    const Json expired = Json::parse(bob.body.toStdString())["user_info"];
    QCOMPARE(expired["auth"], Json("1"));
    QCOMPARE(expired["status"], Json("Expired"));
    QCOMPARE(expired["exp_date"], Json("1600000000"));
    QCOMPARE(expired["allowed_output_formats"], Json("m3u8, ts"));

    // A list is requested with a wrong password, and the answer must still be only the refused
    // sign-in. Parsing and dumping it again removes differences in white space before the exact
    // comparison.
    const ProbeReply wrong = probe(m_provider->playerApiUrl() +
                                   QStringLiteral("?username=alice&password=nope&action=get_live_streams"));
    QCOMPARE(QByteArray::fromStdString(Json::parse(wrong.body.toStdString()).dump()),
             QByteArray(R"({"user_info":{"auth":0}})"));
}

void FakeProviderFixtureTest::metadataServiceFindsEveryFixtureTitle()
{
    const Catalogue& catalogue = m_provider->catalogue();
    // Movies and TV titles take the same route, but paths and the name of the year parameter
    // differ, which the movie flag selects.
    for (const MetadataKind kind : {MetadataKind::Movie, MetadataKind::Tv}) {
        const bool movie = kind == MetadataKind::Movie;
        for (int i = 0; i < catalogue.metadataCount(kind); ++i) {
            const MetadataTitle title = catalogue.metadataTitle(kind, i);
            QUrlQuery query;
            // Searches by the original title, which may differ from the title shown in the failure
            // message. It may hold spaces or letters outside ASCII, so the query is fully encoded
            // when the URL is built.
            query.addQueryItem(QStringLiteral("query"), QString::fromStdString(title.originalTitle));
            query.addQueryItem(movie ? QStringLiteral("year") : QStringLiteral("first_air_date_year"),
                               QString::number(title.facts.year));
            query.addQueryItem(QStringLiteral("api_key"), m_provider->metadataApiKey());
            const ProbeReply reply =
                probe(m_provider->metadataApiBase() +
                      (movie ? QStringLiteral("search/movie?") : QStringLiteral("search/tv?")) +
                      query.toString(QUrl::FullyEncoded));
            QCOMPARE(reply.status, 200);
            const Json results = Json::parse(reply.body.toStdString())["results"];
            // The title may stand anywhere among the results, because a search can match others
            // too. Missing results read as an empty range and fail here.
            QVERIFY2(any(results, [&](const Json& r) { return r["id"] == title.facts.id; }),
                     title.title.c_str());
            // Asks for credits and images with the details in a single request, then expects
            // exactly eight cast members for every title.
            const ProbeReply details = probe(
                m_provider->metadataApiBase() + (movie ? QStringLiteral("movie/") : QStringLiteral("tv/")) +
                QString::number(title.facts.id) +
                QStringLiteral("?append_to_response=credits,images&api_key=") + m_provider->metadataApiKey());
            QCOMPARE(details.status, 200);
            QVERIFY(Json::parse(details.body.toStdString())["credits"]["cast"].size() == 8);
        }
    }
}

void FakeProviderFixtureTest::metadataServiceRefusesAWrongKey()
{
    // The key is wrong while the path is an ordinary one, so the refusal must come from the key
    // check. Both the HTTP status and the code inside the body are pinned.
    const ProbeReply reply =
        probe(m_provider->metadataApiBase() + QStringLiteral("trending/movie/week?api_key=wrong"));
    QCOMPARE(reply.status, 401);
    QCOMPARE(Json::parse(reply.body.toStdString())["status_code"], Json(7));
}

// Creates a core application without a GUI, which the network calls need for their event loop.
QTEST_GUILESS_MAIN(FakeProviderFixtureTest)
#include "tst_fakeprovider_fixture.moc"
