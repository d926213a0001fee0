// The portal's domain fail-over end to end against the fake's portal origins on 127.0.0.1: the order in
// which origins are tried, what counts as an answer, the time budget, the retry pause, the stored state
// and the lock that keeps requests one at a time.
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/network/backend/BackendDomainException.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;

namespace {

// One of the two is filled: `reply` when the service returned an answer of any status, `failure`
// when it threw.
struct GetOutcome {
    std::optional<HttpReply> reply;
    QString failure;
};

// Turns both kinds of exception into text, so a test can compare the outcome as a value. The
// prefix on HttpError keeps a plain network error from passing for a fail-over message. `limit`
// bounds the wait for the whole call, not for a single try.
GetOutcome runGet(BackendDomainService& service, HttpClient& client, const QString& url, bool refresh,
                  std::chrono::milliseconds limit = 10s)
{
    try {
        return {awaitTask(service.get(client, {{"Accept", "application/json"}}, url, refresh), limit), {}};
    } catch (const BackendDomainException& error) {
        return {std::nullopt, error.message()};
    } catch (const HttpError& error) {
        return {std::nullopt, QStringLiteral("HttpError: ") + error.message()};
    }
}

// The separator closes one JSON text and opens the next, so the origins a and b give ["a","b"].
// Both times are 0, so no pause holds when the test begins. `active` is written as given, whether
// or not it is among the domains.
QString stateText(const QStringList& domains, const QString& active)
{
    return QStringLiteral(R"({"domains":["%1"],"active":"%2","main_domain":null,"next_config_attempt":0,)"
                          R"("retry_after":0})")
        .arg(domains.join(QStringLiteral("\",\"")), active);
}

// The first message ends a pass in which no origin answered as the portal; the second refuses a
// request during the pause, before anything is sent.
const QString kUnreachable = QStringLiteral("No backend domain is currently reachable");
const QString kPaused = QStringLiteral("Backend temporarily unavailable; retry later");

} // namespace

// Three portals stand on loopback. A test stores a state, gives some portals faults, sends a
// request through runGet() and then checks the reply, the stored text and which portals were
// asked.
class BackendDomainFailoverTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void activeIsTriedFirstThenTheDomainsInTheirOrderEachOnce();
    void onlyAPortalEnvelopeMakesAnOriginActive_data();
    void onlyAPortalEnvelopeMakesAnOriginActive();
    void anyOtherStatusIsReturnedAtOnce_data();
    void anyOtherStatusIsReturnedAtOnce();
    void unreachableOriginsArePassedOver();
    void theBudgetCutsTheLastTryAndStopsThePass();
    void callerPathAndQueryGoToTheCandidateOrigin();
    void requestWithoutAuthorityIsRefused();
    void completeFailurePausesRequestsUntilTheNextStart();
    void failureWithoutRefreshLeavesThePausesAlone();
    void stateIsStoredInThePreferencesInItsKeyOrder();
    void invalidStoredStateGivesTheDefaultAndStays();
    void requestsReachTheNetworkOneAtATime();

private:
    QString origin(int index) const { return m_provider->portalOrigins().at(index); }
    // Built on portal 0, but the service puts the candidate's origin in its place, so one address
    // serves whichever portal is tried.
    QString providersUrl() const { return m_provider->portalBaseUrl(0) + QStringLiteral("providers/demo"); }
    MemoryBackendDomainStore* useMemoryStore(std::optional<QString> text);
    void failEveryPortal(RouteFault fault);

    // Holds the preferences in which the service keeps its state when a test gives it no memory
    // store.
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
    // Shared with the service's settings: wallMs drives the pause and the document interval,
    // steadyOffsetMs the time budget.
    TestClock m_clock;
    std::unique_ptr<BackendDomainService> m_service;
    std::unique_ptr<HttpClient> m_client;
};

void BackendDomainFailoverTest::init()
{
    // Has to be there before a test builds its service, because the default store works on this
    // platform's preferences.
    m_platform = std::make_unique<FakePlatform>();
    m_provider = std::make_unique<FakeProvider>(FakeProviderOptions{.portalOrigins = 3});
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_clock = TestClock();
    m_client = std::make_unique<HttpClient>();
}

void BackendDomainFailoverTest::cleanup()
{
    m_service.reset();
    m_client.reset();
    m_provider.reset();
    m_platform.reset();
}

// Builds the service on a store in memory; nullopt means that nothing was stored yet, which gives
// the default state. The returned pointer belongs to the service and ends with it, in cleanup() or
// when a test builds another.
MemoryBackendDomainStore* BackendDomainFailoverTest::useMemoryStore(std::optional<QString> text)
{
    auto store = std::make_unique<MemoryBackendDomainStore>(std::move(text));
    MemoryBackendDomainStore* raw = store.get();
    m_service =
        std::make_unique<BackendDomainService>(backendSettings(*m_provider, m_clock, std::move(store)));
    return raw;
}

void BackendDomainFailoverTest::failEveryPortal(RouteFault fault)
{
    for (int i = 0; i < m_provider->portalCount(); ++i)
        m_provider->portal(i).setFault("/api/v1/", fault);
}

void BackendDomainFailoverTest::activeIsTriedFirstThenTheDomainsInTheirOrderEachOnce()
{
    // Not sorted: the stored order, with the active origin first and not again in its own place.
    const QStringList domains{origin(0), origin(2), origin(1), origin(2)};
    const MemoryBackendDomainStore* store = useMemoryStore(stateText(domains, origin(2)));
    // A web page with status 200 does not count as an answer, so the pass goes on through all
    // candidates and the full order shows.
    failEveryPortal(faults::htmlPage());
    RequestOrder order;
    for (int i = 0; i < 3; ++i)
        order.watch(m_provider->portal(i), QString::number(i));

    const GetOutcome outcome = runGet(*m_service, *m_client, providersUrl(), false);
    QCOMPARE(outcome.failure, kUnreachable);
    // Stored are 0, 2, 1, 2 with 2 active: 2 goes first, then 0, then 1, and both places of 2 in
    // the list are skipped.
    QCOMPARE(order.tags(), (QStringList{"2", "0", "1"}));
    QCOMPARE(store->writes(), 0);
}

void BackendDomainFailoverTest::onlyAPortalEnvelopeMakesAnOriginActive_data()
{
    QTest::addColumn<QByteArray>("firstBody");
    // The index of the portal whose answer is returned: 0 when the body counts as the portal's, 1
    // when the pass moves on.
    QTest::addColumn<int>("answering");

    QTest::newRow("web page") << QByteArray("<!DOCTYPE html><html><body>Hi</body></html>") << 1;
    QTest::newRow("empty body") << QByteArray() << 1;
    QTest::newRow("the text true") << QByteArray("\"true\"") << 1;
    QTest::newRow("the value true") << QByteArray("true") << 1;
    QTest::newRow("other JSON object") << QByteArray(R"({"status":"ok"})") << 1;
    // The flag has to be a JSON boolean; the text "true" is not enough.
    QTest::newRow("success as a text") << QByteArray(R"({"success":"true"})") << 1;
    QTest::newRow("blank sealed data") << QByteArray(R"({"encryptedData":"  "})") << 1;
    QTest::newRow("a list") << QByteArray(R"([{"success":true}])") << 1;
    // What counts is that the portal spoke, not that it agreed: a refusal in its envelope is its
    // answer and must not send the request elsewhere.
    QTest::newRow("failed envelope still answers") << QByteArray(R"({"success":false,"message":"no"})") << 0;
    QTest::newRow("sealed envelope") << QByteArray(R"({"encryptedData":"AAAA"})") << 0;
}

void BackendDomainFailoverTest::onlyAPortalEnvelopeMakesAnOriginActive()
{
    QFETCH(QByteArray, firstBody);
    QFETCH(int, answering);
    const MemoryBackendDomainStore* store = useMemoryStore(stateText({origin(0), origin(1)}, origin(0)));
    m_provider->portal(0).route("/api/v1/",
                                [firstBody](const HttpRequest&) { return HttpResponse::json(firstBody); });

    const GetOutcome outcome = runGet(*m_service, *m_client, providersUrl(), false);
    QVERIFY2(outcome.reply, qPrintable(outcome.failure));
    QCOMPARE(outcome.reply->status, 200);
    // The index also serves as the count: portal 1 gets no request when portal 0 answers (0) and
    // one when it does not (1).
    QCOMPARE(m_provider->portal(1).requestLog().size(), answering);
    const auto state = BackendDomainState::fromStoredText(store->text().value_or(QString()));
    QVERIFY(state);
    // A success on another origin is stored at once as the new active one, so the next request
    // starts there.
    QCOMPARE(state->active, origin(answering));
    QCOMPARE(state->retryAfter, qint64(0));
}

void BackendDomainFailoverTest::anyOtherStatusIsReturnedAtOnce_data()
{
    // An origin is passed over for failing to connect or for a 200 without an envelope. These
    // statuses are results for the caller, even the server errors.
    QTest::addColumn<RouteFault>("fault");
    QTest::addColumn<int>("status");

    QTest::newRow("404") << faults::status(404) << 404;
    QTest::newRow("503") << faults::status(503) << 503;
    QTest::newRow("500") << faults::status(500) << 500;
    QTest::newRow("401") << faults::status(401) << 401;
    QTest::newRow("302 not followed") << faults::redirect("/api/v1/providers/other") << 302;
}

void BackendDomainFailoverTest::anyOtherStatusIsReturnedAtOnce()
{
    QFETCH(RouteFault, fault);
    QFETCH(int, status);
    const MemoryBackendDomainStore* store = useMemoryStore(stateText({origin(0), origin(1)}, origin(0)));
    m_provider->portal(0).setFault("/api/v1/", fault);

    const GetOutcome outcome = runGet(*m_service, *m_client, providersUrl(), true);
    QVERIFY2(outcome.reply, qPrintable(outcome.failure));
    QCOMPARE(outcome.reply->status, status);
    QCOMPARE(m_provider->portal(1).requestLog().size(), 0);
    // A single request also shows that the 302 was not followed, since its target lies on this
    // same portal.
    QCOMPARE(m_provider->portal(0).requestLog().size(), 1);
    QCOMPARE(store->writes(), 0); // active unchanged, no pause
}

void BackendDomainFailoverTest::unreachableOriginsArePassedOver()
{
    // One origin for each way of being unreachable: 0 closes the connection, the next refuses it,
    // 1 never replies, and 2 works.
    const QStringList domains{origin(0), refusingOrigin(), origin(1), origin(2)};
    auto store = std::make_unique<MemoryBackendDomainStore>(stateText(domains, origin(0)));
    const MemoryBackendDomainStore* raw = store.get();
    BackendDomainSettings settings = backendSettings(*m_provider, m_clock, std::move(store));
    // Portal 1 hangs, so the try there ends by this limit alone; a short one keeps the test quick.
    settings.timings.perTry = 200ms;
    m_service = std::make_unique<BackendDomainService>(std::move(settings));
    m_provider->portal(0).setFault("/api/v1/", faults::closeConnection());
    m_provider->portal(1).setFault("/api/v1/", faults::hang());

    const GetOutcome outcome = runGet(*m_service, *m_client, providersUrl(), false);
    QVERIFY2(outcome.reply, qPrintable(outcome.failure));
    QCOMPARE(outcome.reply->status, 200);
    QCOMPARE(BackendDomainState::fromStoredText(*raw->text())->active, origin(2));
}

void BackendDomainFailoverTest::theBudgetCutsTheLastTryAndStopsThePass()
{
    auto store =
        std::make_unique<MemoryBackendDomainStore>(stateText({origin(0), origin(1), origin(2)}, origin(0)));
    BackendDomainSettings settings = backendSettings(*m_provider, m_clock, std::move(store));
    // The budget covers the whole pass and is measured on the steady clock, which the handlers
    // below push forward.
    settings.timings.budget = 1s;
    settings.timings.perTry = 5s; // a try that is not cut would outlast the wait below
    m_service = std::make_unique<BackendDomainService>(std::move(settings));
    m_provider->portal(0).setFault("/api/v1/", faults::htmlPage());
    m_provider->portal(1).setFault("/api/v1/", faults::hang());
    // The first try uses up all but 40 ms of the budget; the second is cut to them, and by the time it
    // ends (a coarse timer may fire a little early) nothing is left.
    connect(&m_provider->portal(0), &LoopbackHttpServer::requestReceived, this,
            [this] { m_clock.steadyOffsetMs += 960; });
    // 960 + 100 makes 1,060 ms, over the budget of 1,000, so portal 2 must not be tried although
    // it would answer.
    connect(&m_provider->portal(1), &LoopbackHttpServer::requestReceived, this,
            [this] { m_clock.steadyOffsetMs += 100; });

    // The wait of 2 s is shorter than the 5 s of a full try, so it would run out if the second try
    // were not cut to the rest of the budget.
    const GetOutcome outcome = runGet(*m_service, *m_client, providersUrl(), false, 2s);
    QCOMPARE(outcome.failure, kUnreachable);
    QCOMPARE(m_provider->portal(1).requestLog().size(), 1);
    QCOMPARE(m_provider->portal(2).requestLog().size(), 0);
}

void BackendDomainFailoverTest::callerPathAndQueryGoToTheCandidateOrigin()
{
    // With a single candidate, the request can arrive only at portal 1, whatever host the caller's
    // address names.
    useMemoryStore(stateText({origin(1)}, origin(1)));
    const GetOutcome outcome = runGet(
        *m_service, *m_client,
        QStringLiteral("https://elsewhere.invalid:9/api/v1/app-config?currentVersion=1%2B2&x=a%20b"), false);
    QVERIFY2(outcome.reply, qPrintable(outcome.failure));
    const QList<HttpRequest> log = m_provider->portal(1).requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].path, QByteArray("/api/v1/app-config"));
    // The query must pass through byte for byte: if %2B were decoded to a plus sign, many servers
    // would read it as a blank.
    QCOMPARE(log[0].rawQuery, QByteArray("currentVersion=1%2B2&x=a%20b"));
    QCOMPARE(log[0].header("Accept"), QByteArray("application/json"));
}

void BackendDomainFailoverTest::requestWithoutAuthorityIsRefused()
{
    useMemoryStore(std::nullopt);
    // A relative address has no host to replace. It is refused before any candidate is tried, even
    // with refresh allowed.
    QCOMPARE(runGet(*m_service, *m_client, QStringLiteral("providers/demo"), true).failure,
             QStringLiteral("Invalid backend request URL"));
    QCOMPARE(m_provider->portal(0).requestLog().size(), 0);
}

void BackendDomainFailoverTest::completeFailurePausesRequestsUntilTheNextStart()
{
    const MemoryBackendDomainStore* store = useMemoryStore(std::nullopt);
    // All three portals fail, so a domain document naming any of them could not rescue the
    // request.
    failEveryPortal(faults::htmlPage());

    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), true).failure, kUnreachable);
    auto state = BackendDomainState::fromStoredText(*store->text());
    QCOMPARE(state->retryAfter, m_clock.wallMs + 30000);
    QCOMPARE(state->nextConfigAttempt, m_clock.wallMs + 900000);

    // Clears the counts of the first pass, so the checks below see just the requests made during
    // and after the pause.
    m_provider->clearRequestLogs();
    // One millisecond before the end of the pause of 30,000 ms; both calls must be refused, with
    // and without refresh.
    m_clock.wallMs += 29999;
    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), false).failure, kPaused);
    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), true).failure, kPaused);
    for (LoopbackHttpServer* server : m_provider->servers())
        QCOMPARE(server->requestLog().size(), 0);

    // The next start clears the pause before the first portal request.
    awaitTask(m_service->beginStartup());
    QCOMPARE(BackendDomainState::fromStoredText(*store->text())->retryAfter, qint64(0));
    // The clock has not moved, so the request gets through only because the start cleared the
    // pause. Refresh is off, so this failure sets no new one and the next call can run.
    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), false).failure, kUnreachable);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 1);

    // Without a restart the pause ends on its own.
    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), true).failure, kUnreachable);
    // Exactly the length of the pause that the call above set, which shows that the end itself is
    // already free.
    m_clock.wallMs += 30000;
    m_provider->clearRequestLogs();
    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), false).failure, kUnreachable);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 1);
}

void BackendDomainFailoverTest::failureWithoutRefreshLeavesThePausesAlone()
{
    const MemoryBackendDomainStore* store = useMemoryStore(stateText({origin(0), origin(1)}, origin(0)));
    failEveryPortal(faults::htmlPage());

    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), false).failure, kUnreachable);
    // The stored text stays untouched, so the next request may try again at once.
    QCOMPARE(store->writes(), 0);
    QCOMPARE(m_provider->metadata().requestLog().size(), 0); // no domain document either
}

void BackendDomainFailoverTest::stateIsStoredInThePreferencesInItsKeyOrder()
{
    // No store is given, so the state goes to the platform's preferences under the key below.
    m_service = std::make_unique<BackendDomainService>(backendSettings(*m_provider, m_clock));
    const QString key = QStringLiteral("backend_domain_state_v1");
    awaitTask(m_platform->preferences->setString(
        key,
        QStringLiteral(R"({"domains":["%1","%2"],"active":"%1","main_domain":"https://www.corvane.invalid",)"
                       R"("next_config_attempt":"17","retry_after":0})")
            .arg(origin(0), origin(1))));
    // Makes the pass move on to portal 1. The active origin changes, and that causes the state to
    // be written.
    m_provider->portal(0).setFault("/api/v1/", faults::htmlPage());

    QVERIFY(runGet(*m_service, *m_client, providersUrl(), false).reply);
    // Compared as text, so the order of the keys counts too. The attempt time was stored as the
    // text "17" and comes back as the number 17; the main domain is carried over unchanged.
    QCOMPARE(
        *m_platform->preferences->getString(key),
        QStringLiteral(R"({"domains":["%1","%2"],"active":"%2","main_domain":"https://www.corvane.invalid",)"
                       R"("next_config_attempt":17,"retry_after":0})")
            .arg(origin(0), origin(1)));
}

void BackendDomainFailoverTest::invalidStoredStateGivesTheDefaultAndStays()
{
    m_service = std::make_unique<BackendDomainService>(backendSettings(*m_provider, m_clock));
    const QString key = QStringLiteral("backend_domain_state_v1");
    // An origin may not have a path, and this one entry makes the whole stored state invalid.
    const QString broken = QStringLiteral(R"({"domains":["%1/path"],"active":"%1"})").arg(origin(1));
    awaitTask(m_platform->preferences->setString(key, broken));
    // Taken after the test's own write, so a later difference could come only from the service.
    const int writes = m_platform->preferences->writeCount;
    m_provider->portal(0).setFault("/api/v1/", faults::htmlPage());

    // The default state holds only the portal origin; origin 1 of the broken text is never tried.
    QCOMPARE(runGet(*m_service, *m_client, providersUrl(), false).failure, kUnreachable);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 1);
    QCOMPARE(m_provider->portal(1).requestLog().size(), 0);
    // The broken text is left as it was: falling back to the default is no reason to write.
    QCOMPARE(*m_platform->preferences->getString(key), broken);
    QCOMPARE(m_platform->preferences->writeCount, writes);
}

void BackendDomainFailoverTest::requestsReachTheNetworkOneAtATime()
{
    useMemoryStore(stateText({origin(0)}, origin(0)));
    // Keeps requests unanswered until release(), so the first call stays in progress while the
    // second is made.
    m_provider->portal(0).hold("/api/v1/");
    // The most requests the portal ever held at once; a second that did not wait would count.
    int most = 0;
    connect(&m_provider->portal(0), &LoopbackHttpServer::requestReceived, this,
            [&] { most = std::max(most, m_provider->portal(0).inFlight()); });
    std::optional<HttpReply> first;
    std::optional<HttpReply> second;
    // The coroutine reaches `this` through the lambda object and writes through a reference, so
    // `call`, `first` and `second` must all outlive both tasks.
    auto call = [this](std::optional<HttpReply>& into) -> QCoro::Task<void> {
        into = co_await m_service->get(*m_client, {}, providersUrl(), false);
    };
    // A QCoro task runs at once up to its first wait, so the first call is under way before the
    // second starts.
    auto a = call(first);
    auto b = call(second);

    QTRY_COMPARE(m_provider->portal(0).inFlight(), 1);
    // The log counts arrivals, so a second request already sent would be seen here even though the
    // portal holds its answers.
    QCOMPARE(m_provider->portal(0).requestLog().size(), 1); // the second waits for the lock

    m_provider->portal(0).release("/api/v1/");
    // Both calls must finish: the second takes its turn once the first has given up the lock.
    QTRY_VERIFY(first && second);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 2);
    QCOMPARE(most, 1);
}

QTEST_GUILESS_MAIN(BackendDomainFailoverTest)
#include "tst_backend_domain_failover.moc"
