// The metadata repository against the fake metadata service on 127.0.0.1: lookups and their cache,
// shared requests, the three request slots, the back-off rules, the key's life, and quiet failures.
#include "FakePreferencesStore.h"
#include "FakeProvider.h"
#include "MetadataService.h"
#include "MetadataShapes.h"
#include "RouteFaults.h"
#include "core/metadata/MetadataRepository.h"

#include <AwaitTask.h>

#include <QtTest>

using Json = nlohmann::ordered_json;
using namespace fakeprovider;

// Lets a test table hold a RouteFault in a column, since Qt Test stores each value by its meta
// type.
Q_DECLARE_METATYPE(RouteFault)

namespace {

// A fixed start in milliseconds keeps every expiry time reproducible; tests add multiples of
// kSecond to move on.
constexpr qint64 kStart = 1'700'000'000'000;
constexpr qint64 kSecond = 1000;

// Comparing the resulting list checks the number, the order and the targets of the requests in one
// step. Query strings are not part of it and are checked separately.
QStringList pathsOf(const QList<HttpRequest>& log)
{
    QStringList paths;
    for (const HttpRequest& request : log)
        paths << QString::fromUtf8(request.path);
    return paths;
}

} // namespace

// Each test drives a MetadataRepository against a fake provider that init() starts anew.
// makeRepository() wires in the three things a test controls: the time in m_now, the key in m_key
// and the preferences that hold the cache. Tests then set faults or holds on the server, await an
// operation and read the request log, which shows whether an answer came from the cache or from
// the network. Moving m_now is enough to expire entries and to end back-off periods.
class MetadataRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resolveReducesTheMatchAndCachesIt();
    void concurrentResolvesSendOneSearchAndOneDetails();
    void noMatchIsRememberedForAMinute();
    void staleDetailsAnswerAtOnceAndRefreshOnce();
    void arabicAsksForArabicLogos();
    void atMostThreeRequestsInFlight();
    void rateLimitBlocksEveryRequest_data();
    void rateLimitBlocksEveryRequest();
    void refusedKeyIsDroppedForAnHour_data();
    void refusedKeyIsDroppedForAnHour();
    void missingKeyIsAskedAtMostOnceAMinute();
    void failureKeepsTheLastGoodDocument_data();
    void failureKeepsTheLastGoodDocument();
    void documentsAreCut();
    void discoverPagesAndGenres();
    void trendingDropsUnusableItemsAndForceSends();
    void cachedGenreCandidatesReadOnlyDetails();
    void failuresLeaveNoLogLine();

private:
    std::unique_ptr<MetadataRepository> makeRepository();
    // Returns a copy of the log as it stands now, counted from the last clearRequestLogs().
    QList<HttpRequest> requests() { return m_provider->metadata().requestLog(); }

    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<FakePreferencesStore> m_preferences;
    // Declared after the preferences it points to, so it is also destroyed before them.
    std::unique_ptr<MetadataRepository> m_repository;
    // An empty value plays a key source that has no key to give.
    std::optional<QString> m_key;
    int m_keyCalls = 0;
    qint64 m_now = kStart;
};

void MetadataRepositoryTest::init()
{
    m_provider = std::make_unique<FakeProvider>();
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_preferences = std::make_unique<FakePreferencesStore>();
    m_key = m_provider->metadataApiKey();
    // One test object serves all the tests, so values that an earlier test changed have to be put
    // back here.
    m_keyCalls = 0;
    m_now = kStart;
    // Each new provider has its own origin, so the variable is set again for each test. Poster
    // addresses are expected to start with it.
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    m_repository = makeRepository();
}

void MetadataRepositoryTest::cleanup()
{
    // The repository goes first because it holds a plain pointer to the preferences and may still
    // have requests open to the provider.
    m_repository.reset();
    m_provider.reset();
    m_preferences.reset();
}

// Also used in the middle of a test to play a restart: a new repository over the same preferences
// has only what was persisted.
std::unique_ptr<MetadataRepository> MetadataRepositoryTest::makeRepository()
{
    MetadataRepositoryOptions options;
    options.preferences = m_preferences.get();
    options.keySource = [this]() -> QCoro::Task<std::optional<QString>> {
        // Counts the call even when there is no key to return, so tests can check how often the
        // repository asks.
        ++m_keyCalls;
        co_return std::optional<QString>(m_key); // a copy: co_return would move from the member
    };
    options.baseUrl = m_provider->metadataApiBase();
    options.nowMs = [this] { return m_now; };
    // Short for the hanging answers, yet long enough for a big answer on a loaded machine.
    options.timeouts = {std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2)};
    return std::make_unique<MetadataRepository>(std::move(options));
}

// The title is written like a release name. The search must carry the cleaned title "Silent
// Harbor", the year 2014 on its own, and nothing of "1080p".
void MetadataRepositoryTest::resolveReducesTheMatchAndCachesIt()
{
    const auto details =
        awaitTask(m_repository->resolve(MetadataType::Movie, "Silent.Harbor.2014.1080p", "en"));
    QVERIFY(details);
    QCOMPARE(details->id(), 7001);
    QCOMPARE(details->title(), QStringLiteral("Silent Harbor"));
    QVERIFY(!details->director().isEmpty());
    QVERIFY(details->cast().size() > 0);
    QVERIFY(details->poster()->startsWith(QString::fromUtf8(m_provider->metadataOrigin()) + "/t/p/w500/"));

    const QList<HttpRequest> sent = requests();
    // The search finds the id and the details request then uses it, so the order of the two paths
    // is fixed.
    QCOMPARE(pathsOf(sent), (QStringList{"/3/search/movie", "/3/movie/7001"}));
    const QUrlQuery search = sent.at(0).query();
    QCOMPARE(search.queryItemValue("query"), QStringLiteral("Silent Harbor"));
    QCOMPARE(search.queryItemValue("year"), QStringLiteral("2014"));
    QCOMPARE(search.queryItemValue("include_adult"), QStringLiteral("false"));
    QCOMPARE(sent.at(0).header("accept"), QByteArray("application/json"));
    // The value is decoded fully because the comma may be percent-encoded in the address.
    QCOMPARE(sent.at(1).query().queryItemValue("append_to_response", QUrl::FullyDecoded),
             QStringLiteral("credits,images"));

    m_provider->clearRequestLogs();
    // Brackets round the year and a language in capitals must lead to the same cache entry as the
    // first spelling, so no request is sent.
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Movie, "Silent Harbor (2014)", "EN")));
    QCOMPARE(requests().size(), 0);
    QCOMPARE(awaitTask(m_repository->cached(MetadataType::Movie, "silent harbor 2014", "en"))->id(), 7001);

    // A second repository over the same preferences answers from the persisted cache.
    m_repository = makeRepository();
    QCOMPARE(awaitTask(m_repository->cached(MetadataType::Movie, "Silent Harbor 2014", "en"))->id(), 7001);
}

// Both tasks are started before either is awaited. The two spellings reduce to the same title, so
// the second call has to join the first one's search and details instead of sending its own.
void MetadataRepositoryTest::concurrentResolvesSendOneSearchAndOneDetails()
{
    auto first = m_repository->resolve(MetadataType::Series, "Harbor Lights", "en");
    auto second = m_repository->resolve(MetadataType::Series, "Harbor.Lights", "en");
    QCOMPARE(awaitTask(std::move(first))->id(), 8001);
    QCOMPARE(awaitTask(std::move(second))->id(), 8001);
    QCOMPARE(pathsOf(requests()), (QStringList{"/3/search/tv", "/3/tv/8001"}));
}

void MetadataRepositoryTest::noMatchIsRememberedForAMinute()
{
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "No Such Title Anywhere", "en")));
    // One request means the search alone: without a match there is no id to ask details for.
    QCOMPARE(requests().size(), 1);
    // At 59 seconds the miss is still remembered. The later step of two seconds makes it 61, and
    // the search is sent again.
    m_now += 59 * kSecond;
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "No Such Title Anywhere", "en")));
    QVERIFY(!awaitTask(m_repository->cached(MetadataType::Movie, "No Such Title Anywhere", "en")));
    QCOMPARE(requests().size(), 1);
    m_now += 2 * kSecond;
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "No Such Title Anywhere", "en")));
    QCOMPARE(requests().size(), 2);
}

void MetadataRepositoryTest::staleDetailsAnswerAtOnceAndRefreshOnce()
{
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en")));
    // One second past six hours (21,600 seconds), so the stored details have gone stale.
    m_now += 21'601 * kSecond;
    m_provider->clearRequestLogs();
    // Every API path is held, so no refresh can finish. The two answers below can only be the
    // stale document.
    m_provider->metadata().hold("/3/");

    QCOMPARE(awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en"))->id(), 7003);
    QCOMPARE(awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en"))->id(), 7003);
    QTRY_COMPARE(m_provider->metadata().inFlight(), 1); // one background refresh, not two
    m_provider->metadata().release("/3/");
    // The refresh runs without a task to await, so the test waits for the active requests to drop
    // to zero before it reads the log.
    QTRY_COMPARE(m_repository->activeRequests(), 0);
    QCOMPARE(pathsOf(requests()), (QStringList{"/3/search/movie", "/3/movie/7003"}));
}

void MetadataRepositoryTest::arabicAsksForArabicLogos()
{
    // In Arabic the service names the film in Arabic, as the provider's Arabic list does.
    const auto details = awaitTask(m_repository->resolve(MetadataType::Movie, "الرحلة الأخيرة (2017)", "ar"));
    QVERIFY(details);
    // value(1) gives an empty request when the log is too short, so a missing details request
    // fails the comparison instead of going out of range.
    QCOMPARE(requests().value(1).query().queryItemValue("include_image_language", QUrl::FullyDecoded),
             QStringLiteral("ar,en,null"));
    // The expected path comes from the fake's own data for Arabic, so a logo in another language
    // would fail here.
    QCOMPARE(QString::fromStdString(details->document().at("logo_path").get<std::string>()),
             QString::fromStdString(metadata::logoPath(MetadataKind::Movie, 7007, "ar")));
}

// Five different seasons compete for three slots. Holding each path separately lets the test free
// one slot at a time and see which request takes it.
void MetadataRepositoryTest::atMostThreeRequestsInFlight()
{
    LoopbackHttpServer& server = m_provider->metadata();
    const QStringList paths{"/3/tv/8001/season/1", "/3/tv/8001/season/2", "/3/tv/8002/season/1",
                            "/3/tv/8004/season/1", "/3/tv/8005/season/1"};
    for (const QString& path : paths)
        server.hold(path.toUtf8());
    // The most requests the server ever held at once; a fourth sent late would still count.
    int most = 0;
    connect(&server, &LoopbackHttpServer::requestReceived, this,
            [&] { most = std::max(most, server.inFlight()); });
    std::vector<QCoro::Task<std::vector<Json>>> seasons;
    // The calls follow the order of the list of paths, which lets the checks below compare the
    // order of sending with it.
    seasons.push_back(m_repository->season(8001, 1, "en"));
    seasons.push_back(m_repository->season(8001, 2, "en"));
    seasons.push_back(m_repository->season(8002, 1, "en"));
    seasons.push_back(m_repository->season(8004, 1, "en"));
    seasons.push_back(m_repository->season(8005, 1, "en"));

    QTRY_COMPARE(server.inFlight(), 3);
    QCOMPARE(m_repository->activeRequests(), 3);
    QCOMPARE(pathsOf(requests()), paths.mid(0, 3));

    server.release(paths.at(0).toUtf8());
    QTRY_COMPARE(requests().size(), 4);
    QCOMPARE(pathsOf(requests()).at(3), paths.at(3)); // the fourth, first in line
    // The freed slot is filled again at once, so the number in flight returns to three.
    QCOMPARE(server.inFlight(), 3);

    server.release(paths.at(1).toUtf8());
    QTRY_COMPARE(requests().size(), 5);
    QCOMPARE(pathsOf(requests()).at(4), paths.at(4));
    // The first two paths are already released; mid(2) frees the remaining three so that all the
    // awaits can finish.
    for (const QString& path : paths.mid(2))
        server.release(path.toUtf8());
    for (auto& season : seasons)
        QVERIFY(!awaitTask(std::move(season)).empty());
    QCOMPARE(m_repository->activeRequests(), 0);
    QCOMPARE(most, 3);
}

// For details the wait follows retry-after but stays between a minute and a day: 5 becomes 60, 120
// stays 120 and 100,000 becomes 86,400. A missing or unreadable value gives 3,600. Trending has
// the same upper limit, while a season waits 60 whatever the header says.
void MetadataRepositoryTest::rateLimitBlocksEveryRequest_data()
{
    QTest::addColumn<QByteArray>("route");
    QTest::addColumn<RouteFault>("fault");
    QTest::addColumn<QString>("operation"); // the one that meets the 429
    QTest::addColumn<int>("blockSeconds");

    QTest::newRow("details, retry-after 5: a minute")
        << QByteArray("/3/movie/") << faults::status(429, 5) << "details" << 60;
    QTest::newRow("details, retry-after 100000: a day")
        << QByteArray("/3/movie/") << faults::status(429, 100'000) << "details" << 86'400;
    QTest::newRow("details, no retry-after: an hour")
        << QByteArray("/3/movie/") << faults::status(429) << "details" << 3'600;
    QTest::newRow("details, retry-after not a number: an hour")
        << QByteArray("/3/movie/") << faults::statusWithRetryAfter(429, "soon") << "details" << 3'600;
    // The fault sits on the search path, so resolve() meets the 429 before it has an id, and the
    // rule for details still applies.
    QTest::newRow("search counts as details")
        << QByteArray("/3/search/") << faults::status(429, 120) << "details" << 120;
    QTest::newRow("trending follows retry-after")
        << QByteArray("/3/trending/") << faults::status(429, 100'000) << "trending" << 86'400;
    QTest::newRow("season: a minute whatever it says")
        << QByteArray("/3/tv/") << faults::status(429, 100'000) << "season" << 60;
}

// One operation meets the 429, and afterwards other kinds of operation are tried. This shows that
// the block belongs to the whole repository and not to the request that caused it.
void MetadataRepositoryTest::rateLimitBlocksEveryRequest()
{
    QFETCH(QByteArray, route);
    QFETCH(RouteFault, fault);
    QFETCH(QString, operation);
    QFETCH(int, blockSeconds);

    m_provider->metadata().setFault(route, fault);
    if (operation == "details")
        QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Silent Harbor", "en")));
    else if (operation == "trending")
        QVERIFY(awaitTask(m_repository->trending(MetadataType::Movie, "en")).isEmpty());
    else
        QVERIFY(awaitTask(m_repository->season(8001, 1, "en")).empty());
    // With the fault gone the server would answer normally, so empty results from here on come
    // from the block alone.
    m_provider->metadata().clearFaults();
    m_provider->clearRequestLogs();

    // While limited every kind of operation answers from the cache alone.
    m_now += (blockSeconds - 1) * kSecond;
    // None of these four was asked for before, so the cache holds nothing for them and each must
    // come back empty without a request.
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en")));
    QVERIFY(awaitTask(m_repository->trending(MetadataType::Series, "en")).isEmpty());
    QVERIFY(awaitTask(m_repository->season(8001, 2, "en")).empty());
    QVERIFY(!awaitTask(m_repository->person(metadata::personId(1), "en")));
    QCOMPARE(requests().size(), 0);

    // This moves from one second before the end of the block to one second after it; for a block
    // of 60 that is from 59 to 61.
    m_now += 2 * kSecond;
    QCOMPARE(awaitTask(m_repository->resolve(MetadataType::Movie, "Frozen Orchard", "en"))->id(), 7004);
    QVERIFY(requests().size() > 0);
}

void MetadataRepositoryTest::refusedKeyIsDroppedForAnHour_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("401") << 401;
    QTest::newRow("403") << 403;
}

void MetadataRepositoryTest::refusedKeyIsDroppedForAnHour()
{
    QFETCH(int, status);
    // This stores one good document and fetches the key once, which gives the later checks
    // something to compare with.
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Movie, "Silent Harbor", "en")));
    QCOMPARE(m_keyCalls, 1);
    // Only the search is refused here. A refusal of a season document is treated differently and
    // leaves the key in use.
    m_provider->metadata().setFault("/3/search/", faults::status(status));
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en")));
    m_provider->metadata().clearFaults();
    m_provider->clearRequestLogs();

    // One second short of an hour. Cached details are still served, but a title that is not cached
    // gets nothing, and neither the server nor the key source is asked.
    m_now += 3'599 * kSecond;
    QCOMPARE(awaitTask(m_repository->resolve(MetadataType::Movie, "Silent Harbor", "en"))->id(),
             7001); // still fresh
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Frozen Orchard", "en")));
    QTRY_COMPARE(m_repository->activeRequests(), 0);
    QCOMPARE(requests().size(), 0);
    QCOMPARE(m_keyCalls, 1);

    m_now += 2 * kSecond;
    QCOMPARE(awaitTask(m_repository->resolve(MetadataType::Movie, "Frozen Orchard", "en"))->id(), 7004);
    // The old key was dropped, so the first request after the hour has to fetch it from the source
    // again.
    QCOMPARE(m_keyCalls, 2);
}

// Without a key nothing can be sent, and the missing key is itself remembered for a minute. The
// three operations before the clock moves therefore lead to a single call of the key source.
void MetadataRepositoryTest::missingKeyIsAskedAtMostOnceAMinute()
{
    m_key.reset();
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Silent Harbor", "en")));
    auto a = m_repository->resolve(MetadataType::Movie, "Night Runner", "en");
    auto b = m_repository->trending(MetadataType::Movie, "en");
    QVERIFY(!awaitTask(std::move(a)));
    QVERIFY(awaitTask(std::move(b)).isEmpty());
    QCOMPARE(m_keyCalls, 1);
    m_now += 59 * kSecond;
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Frozen Orchard", "en")));
    QCOMPARE(m_keyCalls, 1);
    // The key appears only now, yet it is found only once the minute is over: the clock then
    // stands 61 seconds after the first question.
    m_key = m_provider->metadataApiKey();
    m_now += 2 * kSecond;
    QCOMPARE(awaitTask(m_repository->resolve(MetadataType::Movie, "Frozen Orchard", "en"))->id(), 7004);
    QCOMPARE(m_keyCalls, 2);
    // The log has only this last lookup, so none of the earlier attempts reached the server
    // without a key.
    QCOMPARE(pathsOf(requests()), (QStringList{"/3/search/movie", "/3/movie/7004"}));
}

void MetadataRepositoryTest::failureKeepsTheLastGoodDocument_data()
{
    QTest::addColumn<RouteFault>("fault");
    QTest::newRow("server error") << faults::status(500);
    QTest::newRow("refused key") << faults::status(401);
    QTest::newRow("forbidden") << faults::status(403);
    // The server never answers, so this row ends through the two-second time-outs set in
    // makeRepository().
    QTest::newRow("hang beyond the time-out") << faults::hang();
    QTest::newRow("closed socket") << faults::closeConnection();
    QTest::newRow("not JSON") << faults::htmlPage();
    QTest::newRow("JSON of another kind") << faults::wrongJsonKind();
}

void MetadataRepositoryTest::failureKeepsTheLastGoodDocument()
{
    QFETCH(RouteFault, fault);
    const std::vector<Json> good = awaitTask(m_repository->season(8001, 1, "en"));
    QCOMPARE(good.size(), std::size_t(6));
    // One second past six hours makes the season stale, so the next call has to try the server and
    // meet the fault.
    m_now += 21'601 * kSecond;
    m_provider->metadata().setFault("/3/tv/", fault);

    QCOMPARE(awaitTask(m_repository->season(8001, 1, "en")), good);
    const QString key = MetadataRepository::documentKey("tv/8001/season/1", "en", Json::object());
    // A failed refresh keeps the old document and moves its expiry to a minute from now. This must
    // be stored by the time the task ends, as it is read without waiting.
    QCOMPARE(m_repository->cache().entry(key)->at("expires").get<qint64>(), m_now + 60 * kSecond);
    QVERIFY(awaitTask(m_repository->season(8001, 2, "en")).empty()); // nothing saved: nothing to show

    // Documents keep the key after 401 and 403; the next minute answers from the cache.
    m_provider->metadata().clearFaults();
    m_provider->clearRequestLogs();
    // The server would answer again by now, but the entry counts as fresh for its extra minute, so
    // no request goes out.
    QCOMPARE(awaitTask(m_repository->season(8001, 1, "en")), good);
    QCOMPARE(requests().size(), 0);
    QCOMPARE(m_keyCalls, 1);
}

void MetadataRepositoryTest::documentsAreCut()
{
    const std::vector<Json> episodes = awaitTask(m_repository->season(8102, 1, "en"));
    // The list of episodes is cut to 100 and each episode loses its crew, which limits how much is
    // stored.
    QCOMPARE(episodes.size(), std::size_t(100));
    QVERIFY(!episodes.front().contains("crew"));

    const auto person = awaitTask(m_repository->person(MetadataService::kProlificPersonId, "en"));
    QVERIFY(person);
    QCOMPARE(person->at("credits").size(), std::size_t(700));
    QCOMPARE(requests().value(1).query().queryItemValue("append_to_response", QUrl::FullyDecoded),
             QStringLiteral("combined_credits"));
    // The extra parameter is part of what the key is made from, so the test has to pass the same
    // one to find the stored entry.
    QVERIFY(m_repository->cache().entry(
        MetadataRepository::documentKey(QStringLiteral("person/%1").arg(MetadataService::kProlificPersonId),
                                        "en", Json{{"append_to_response", "combined_credits"}})));
}

// Several genres are sent in one parameter joined by "|", so {28, 12} becomes "28|12". The number
// of pages is passed on as the service reports it.
void MetadataRepositoryTest::discoverPagesAndGenres()
{
    const auto one = awaitTask(m_repository->discoverGenres(MetadataType::Movie, {28}, 1, "en"));
    QVERIFY(one);
    QCOMPARE(requests().value(0).query().queryItemValue("with_genres"), QStringLiteral("28"));
    QCOMPARE(requests().value(0).query().queryItemValue("sort_by"), QStringLiteral("popularity.desc"));
    QCOMPARE(one->at("total_pages"), Json(1));

    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::Absent);
    const auto absent = awaitTask(m_repository->discoverGenres(MetadataType::Movie, {28, 12}, 1, "en"));
    QCOMPARE(requests().value(1).query().queryItemValue("with_genres", QUrl::FullyDecoded),
             QStringLiteral("28|12"));
    // An absent total is stored as null, which keeps "unknown" apart from a real number of pages.
    QVERIFY(absent->at("total_pages").is_null());

    m_provider->metadataService().setDiscoverTotalPages(MetadataService::TotalPages::Thousand);
    const auto many = awaitTask(m_repository->discoverGenres(MetadataType::Series, {10759}, 2, "en"));
    QCOMPARE(many->at("total_pages"), Json(1000));
    QCOMPARE(many->at("page"), Json(2));
}

void MetadataRepositoryTest::trendingDropsUnusableItemsAndForceSends()
{
    const QList<TrendingItem> movies = awaitTask(m_repository->trending(MetadataType::Movie, "en"));
    QCOMPARE(movies.size(), 5); // the fixture's trending movies; the id-less and blank items dropped
    for (const TrendingItem& item : movies)
        QVERIFY(!item.title.trimmed().isEmpty());
    QCOMPARE(awaitTask(m_repository->trending(MetadataType::Movie, "en")), movies);
    QCOMPARE(requests().size(), 1);

    // Both calls pass true, so both are forced. They start before either is awaited, and the
    // second shares the first one's request, which takes the log from one request to two.
    auto plain = m_repository->trending(MetadataType::Movie, "en", true);
    auto forced = m_repository->trending(MetadataType::Movie, "en", true);
    QCOMPARE(awaitTask(std::move(plain)), movies);
    QCOMPARE(awaitTask(std::move(forced)), movies);
    QCOMPARE(requests().size(), 2); // forced past the fresh entry, and shared
}

// Three cached details and a cached trending list are set up first. The candidates must come from
// the details alone, and only from those of the type and genre asked for.
void MetadataRepositoryTest::cachedGenreCandidatesReadOnlyDetails()
{
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Movie, "Night Runner", "en")));      // 28, 53
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Movie, "Iron Compass", "en")));      // 28, 12
    QVERIFY(awaitTask(m_repository->resolve(MetadataType::Series, "Northern Dynasty", "en"))); // 10768, 18
    QVERIFY(!awaitTask(m_repository->trending(MetadataType::Movie, "en")).isEmpty());
    const QList<TrendingItem> action =
        awaitTask(m_repository->cachedGenreCandidates(MetadataType::Movie, 28));
    // Both films carry genre 28, and they come back in the order in which they were resolved.
    QCOMPARE(action.size(), 2);
    QCOMPARE(action.at(0).id, 7003);
    QCOMPARE(action.at(1).id, 7006);
    // The one series in the cache has the genres 10768 and 18, so the films with genre 28 must not
    // show up under its type.
    QVERIFY(awaitTask(m_repository->cachedGenreCandidates(MetadataType::Series, 28)).isEmpty());
}

namespace {

// A Qt message handler is a plain function without captures, so the captured lines have to live
// outside the test object.
QStringList g_logLines;

// Ignores the kind and category of the message, so a debug line counts as much as a warning.
void captureLine(QtMsgType, const QMessageLogContext&, const QString& line)
{
    g_logLines << line;
}

} // namespace

// Takes the repository through a server error, a time-out, a refused key and a rate limit while
// every log line is captured.
void MetadataRepositoryTest::failuresLeaveNoLogLine()
{
    g_logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLine);
    // Turns on all the program's own categories, down to debug, so that silence cannot be the work
    // of a filter.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*=true"));
    m_provider->metadata().setFault("/3/search/", faults::status(500));
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Movie, "Silent Harbor", "en")));
    m_provider->metadata().setFault("/3/tv/", faults::hang());
    QVERIFY(awaitTask(m_repository->season(8001, 1, "en")).empty());
    m_provider->metadata().setFault("/3/trending/", faults::status(401));
    QVERIFY(awaitTask(m_repository->trending(MetadataType::Movie, "en")).isEmpty());
    m_provider->metadata().setFault("/3/search/", faults::status(429, 5));
    m_now += 61 * kSecond;
    QVERIFY(!awaitTask(m_repository->resolve(MetadataType::Series, "Harbor Lights", "en")));
    // The old handler is put back before the checks, so that their own output is no longer
    // captured.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QString key = m_provider->metadataApiKey();
    // The comparison at the end would catch any line. These checks come first so that a line with
    // the key or a request path is reported as just that.
    for (const QString& line : std::as_const(g_logLines)) {
        QVERIFY2(!line.contains(key), qPrintable(line));
        QVERIFY2(!line.contains("api_key"), qPrintable(line));
        QVERIFY2(!line.contains("/3/"), qPrintable(line));
    }
    QCOMPARE(g_logLines, QStringList());
}

// A QCoreApplication is enough here: the tests need an event loop for sockets, timers and
// coroutines, but no display.
QTEST_GUILESS_MAIN(MetadataRepositoryTest)
#include "tst_metadata_repository.moc"
