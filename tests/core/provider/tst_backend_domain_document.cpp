// The domain document refresh: fetched only when every candidate failed and refresh is allowed, at most
// once per interval, within its limits (32 origins, 65,536 bytes, no redirects), and taken whole or not
// at all.
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/network/backend/BackendDomainException.h"

#include <AwaitTask.h>

#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;

namespace {

using Json = nlohmann::ordered_json;

// A document of exactly `size` bytes: the JSON text padded with blanks before its closing brace.
QByteArray documentOfSize(const QByteArray& json, qsizetype size)
{
    // The JSON text has to end in its closing brace, as the last byte is cut off and put back
    // after the padding, and `size` may not be below the text's own length. Blanks between tokens
    // mean nothing in JSON, so the content stays the same: `{"domains":[]}` has 14 bytes, and for
    // a size of 20 it becomes 13 + 6 blanks + 1.
    QByteArray body = json;
    body.chop(1);
    body += QByteArray(size - json.size(), ' ');
    body += '}';
    return body;
}

QByteArray documentListing(const QStringList& domains, const Json& mainDomain = nullptr)
{
    // Starts as an array, since a default Json value is null and an empty list of domains would be
    // written as null instead of [].
    Json list = Json::array();
    for (const QString& domain : domains)
        list.push_back(domain.toStdString());
    // The main_domain key is written even when the caller gives none; its value is then null,
    // which the accepted rows rely on to clear the stored one.
    return QByteArray::fromStdString(Json{{"domains", list}, {"main_domain", mainDomain}}.dump());
}

} // namespace

// Each test stores a state whose one candidate fails, so that the domain document is the way left
// to the working portal. The results are read from the stored text and from the servers' request
// logs.
class BackendDomainDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void acceptedDocumentReplacesTheCandidates_data();
    void acceptedDocumentReplacesTheCandidates();
    void rejectedDocumentChangesNothingButThePause_data();
    void rejectedDocumentChangesNothingButThePause();
    void originsTriedBeforeAreNotTriedAgain();
    void documentIsFetchedAtMostOncePerInterval();
    void documentIsNotFetchedWithoutRefresh();

private:
    // Portal 1 gets no fault in init() and is missing from the stored state, so a request can
    // reach it only through a domain document.
    QString working() const { return m_provider->portalOrigins().at(1); }
    QString dead() const { return m_provider->portalOrigins().at(0); }
    QString providersUrl() const { return m_provider->portalBaseUrl(0) + QStringLiteral("providers/demo"); }
    // The fail-over with only the dead origin stored, reading its document from `documentPath`.
    void startService(const QByteArray& documentPath = "/config/domains.json");
    // Empty for a reply with status 200, "status N" for another status, and the message of a
    // BackendDomainException; other exceptions go on to the test.
    QString failureOfGet(bool refresh);
    // Counts what the metadata server received on any path, so a followed redirect would show up
    // as a second request.
    int documentRequests() const { return int(m_provider->metadata().requestLog().size()); }

    std::unique_ptr<FakeProvider> m_provider;
    // The service's settings are made from this very object, so a test moves the service's time by
    // changing wallMs here.
    TestClock m_clock;
    // Points into the store that the service owns through its settings; it is valid only as long
    // as that service lives, and startService() sets it anew.
    MemoryBackendDomainStore* m_store = nullptr;
    std::unique_ptr<BackendDomainService> m_service;
    std::unique_ptr<HttpClient> m_client;
};

Q_DECLARE_METATYPE(Json)

void BackendDomainDocumentTest::init()
{
    m_provider = std::make_unique<FakeProvider>(FakeProviderOptions{.portalOrigins = 2});
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_provider->portal(0).setFault("/api/v1/", faults::htmlPage()); // answers, but not as the portal
    m_clock = TestClock();
    m_client = std::make_unique<HttpClient>();
}

void BackendDomainDocumentTest::cleanup()
{
    // Taken down against the order of use: the service, then the client that carries its requests,
    // and last the servers they talk to.
    m_service.reset();
    m_client.reset();
    m_provider.reset();
}

void BackendDomainDocumentTest::startService(const QByteArray& documentPath)
{
    // Both times are 0, long past for the test clock, so neither the retry pause nor the document
    // interval holds back the first request. The old main domain is there to show whether a
    // document replaced, cleared or kept it.
    const QString stored =
        QStringLiteral(R"({"domains":["%1"],"active":"%1","main_domain":"https://old.invalid",)"
                       R"("next_config_attempt":0,"retry_after":0})")
            .arg(dead());
    // The plain pointer has to be taken before the store is moved into the settings, since `store`
    // is empty afterwards.
    auto store = std::make_unique<MemoryBackendDomainStore>(stored);
    m_store = store.get();
    BackendDomainSettings settings = backendSettings(*m_provider, m_clock, std::move(store));
    // Overrides the address set by backendSettings(), so that a row can point the service at a
    // path that answers wrongly.
    settings.domainDocumentUrl = QString::fromUtf8(m_provider->metadataOrigin() + documentPath);
    m_service = std::make_unique<BackendDomainService>(std::move(settings));
}

QString BackendDomainDocumentTest::failureOfGet(bool refresh)
{
    try {
        const HttpReply reply = awaitTask(m_service->get(*m_client, {}, providersUrl(), refresh), 10s);
        return reply.status == 200 ? QString() : QStringLiteral("status %1").arg(reply.status);
    } catch (const BackendDomainException& error) {
        return error.message();
    }
}

void BackendDomainDocumentTest::acceptedDocumentReplacesTheCandidates_data()
{
    QTest::addColumn<QByteArray>("document"); // {working} stands for the working origin
    QTest::addColumn<QString>("mainDomain");  // "" for none
    QTest::addColumn<int>("size");            // padded to this many bytes; 0 as it is

    // The bare host in mixed case comes out as an https origin in lower case.
    QTest::newRow("working origin with a main domain")
        << QByteArray(R"({"domains":["{working}"],"main_domain":"WWW.Corvane.example"})")
        << "https://www.corvane.example" << 0;
    QTest::newRow("no main domain clears it") << QByteArray(R"({"domains":["{working}"]})") << "" << 0;
    QTest::newRow("null main domain clears it")
        << QByteArray(R"({"domains":["{working}"],"main_domain":null})") << "" << 0;
    QTest::newRow("other keys ignored")
        << QByteArray(R"({"version":3,"domains":["{working}/"],"main_domain":"www.example","extra":[1]})")
        << "https://www.example" << 0;

    // 31 origins that refuse connections, then the working one: 32 in all.
    QStringList many = refusingOrigins(31);
    many.append(QStringLiteral("{working}"));
    QTest::newRow("32 origins") << documentListing(many) << "" << 0;
    // With and without the closing slash it is the same origin, so the stored list must hold it
    // once.
    QTest::newRow("repeats taken once") << documentListing({"{working}", "{working}/"}) << "" << 0;
    // The limit is inclusive: 65,536 bytes pass here, while the rejected rows show 65,537 failing.
    QTest::newRow("exactly 65536 bytes")
        << QByteArray(R"({"domains":["{working}"],"main_domain":"www.example"})") << "https://www.example"
        << 65536;
}

void BackendDomainDocumentTest::acceptedDocumentReplacesTheCandidates()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, mainDomain);
    QFETCH(int, size);
    // The placeholder has to go before the padding: an origin has another length than "{working}",
    // so replacing it later would miss the exact size.
    document.replace("{working}", working().toUtf8());
    if (size > 0)
        document = documentOfSize(document, size);
    m_provider->setDomainDocument(document);
    startService();

    QCOMPARE(failureOfGet(true), QString());
    const auto state = BackendDomainState::fromStoredText(*m_store->text());
    QVERIFY(state);
    QCOMPARE(state->domains.count(working()), 1);
    QCOMPARE(state->active, working());
    // A cleared main domain is read as no value and compared as the empty text of the row.
    QCOMPARE(state->mainDomain.value_or(QString()), mainDomain);
    QCOMPARE(state->retryAfter, qint64(0));
    // A successful fetch also starts the interval of 900,000 ms: from 1,700,000,000,000 the next
    // one is due at 1,700,000,900,000.
    QCOMPARE(state->nextConfigAttempt, m_clock.wallMs + 900000);
}

void BackendDomainDocumentTest::rejectedDocumentChangesNothingButThePause_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("path"); // where the service looks for it
    QTest::addColumn<int>("size");        // padded to this many bytes; 0 as it is

    const QByteArray standard = "/config/domains.json";
    QStringList many;
    // Ports 1 to 32 and then the working origin, which makes 33 entries, one over the limit.
    for (int i = 0; i < 33; ++i)
        many.append(i == 32 ? QStringLiteral("{working}") : QStringLiteral("127.0.0.1:%1").arg(i + 1));
    QTest::newRow("33 origins") << documentListing(many) << standard << 0;
    // The working origin stands beside the bad entry: one bad entry must refuse the whole
    // document, not just be left out.
    QTest::newRow("an origin with user information")
        << QByteArray(R"({"domains":["{working}","user@a.example"]})") << standard << 0;
    QTest::newRow("numeric main domain")
        << QByteArray(R"({"domains":["{working}"],"main_domain":5})") << standard << 0;
    QTest::newRow("domains empty") << QByteArray(R"({"domains":[]})") << standard << 0;
    QTest::newRow("domains missing") << QByteArray(R"({"main_domain":"www.example"})") << standard << 0;
    QTest::newRow("not an object") << QByteArray(R"(["{working}"])") << standard << 0;
    QTest::newRow("not JSON") << QByteArray("domains: {working}") << standard << 0;
    // The byte 0xFF never occurs in UTF-8. It sits under a key that is otherwise ignored, so the
    // encoding alone is the reason to refuse.
    QTest::newRow("not UTF-8") << QByteArray("{\"domains\":[\"{working}\"],\"x\":\"\xff\"}") << standard << 0;
    QTest::newRow("65537 bytes") << QByteArray(R"({"domains":["{working}"]})") << standard << 65537;
    QTest::newRow("oversized without a length") << QByteArray() << QByteArray("/config/chunked.json") << 0;
    QTest::newRow("redirect not followed") << QByteArray() << QByteArray("/config/moved.json") << 0;
    QTest::newRow("status 404") << QByteArray() << QByteArray("/config/missing.json") << 0;
}

void BackendDomainDocumentTest::rejectedDocumentChangesNothingButThePause()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, path);
    QFETCH(int, size);
    // A document that would be accepted if read in full, so the chunked and the redirect row can
    // fail only by the size and by the redirect.
    const QByteArray valid = "{\"domains\":[\"" + working().toUtf8() + "\"]}";
    document.replace("{working}", working().toUtf8());
    if (size > 0)
        document = documentOfSize(document, size);
    m_provider->setDomainDocument(document);
    m_provider->metadata().route("/config/chunked.json", [valid](const HttpRequest&) {
        HttpResponse response = HttpResponse::json(documentOfSize(valid, 70000));
        // Chunked transfer announces no length, so the 70,000 bytes can be found too many only
        // while they are read.
        response.chunked = true;
        return response;
    });
    m_provider->metadata().setFault("/config/moved.json", faults::redirect("/config/good.json"));
    m_provider->metadata().route("/config/good.json",
                                 [valid](const HttpRequest&) { return HttpResponse::json(valid); });
    startService(path);
    const BackendDomainState before = *BackendDomainState::fromStoredText(*m_store->text());

    QCOMPARE(failureOfGet(true), QStringLiteral("No backend domain is currently reachable"));
    const auto after = BackendDomainState::fromStoredText(*m_store->text());
    QCOMPARE(after->domains, before.domains);
    QCOMPARE(after->active, before.active);
    QCOMPARE(after->mainDomain, before.mainDomain);
    // The failed pass sets the pause to 30,000 ms from now, and the refused document still uses up
    // its interval, as an accepted one does.
    QCOMPARE(after->retryAfter, m_clock.wallMs + 30000);
    QCOMPARE(after->nextConfigAttempt, m_clock.wallMs + 900000);
    // Most of the refused documents name portal 1, so a request there would mean that part of one
    // had been used.
    QCOMPARE(m_provider->portal(1).requestLog().size(), 0);
    QCOMPARE(documentRequests(), 1); // the redirect's target is never asked
}

void BackendDomainDocumentTest::originsTriedBeforeAreNotTriedAgain()
{
    m_provider->setDomainDocument(documentListing({dead(), working()}));
    startService();
    QCOMPARE(failureOfGet(true), QString());
    // The dead origin comes first in the document as well, but it already failed in the pass
    // before the fetch; one request shows that the second pass left it out.
    QCOMPARE(m_provider->portal(0).requestLog().size(), 1);
    QCOMPARE(m_provider->portal(1).requestLog().size(), 1);
}

void BackendDomainDocumentTest::documentIsFetchedAtMostOncePerInterval()
{
    m_provider->setDomainDocument(documentListing({dead()}));
    startService();
    QCOMPARE(failureOfGet(true), QStringLiteral("No backend domain is currently reachable"));
    QCOMPARE(documentRequests(), 1);

    // The pause is over at exactly 30,000 ms, so the request runs and fails anew, while the next
    // fetch is due only at 900,000 ms.
    m_clock.wallMs += 30000; // past the pause, within the interval
    QCOMPARE(failureOfGet(true), QStringLiteral("No backend domain is currently reachable"));
    QCOMPARE(documentRequests(), 1);

    // Now 930,000 ms after the first fetch, so the document is read again and its new content
    // leads to the working portal.
    m_clock.wallMs += 900000;
    m_provider->setDomainDocument(documentListing({working()}));
    QCOMPARE(failureOfGet(true), QString());
    QCOMPARE(documentRequests(), 2);
}

void BackendDomainDocumentTest::documentIsNotFetchedWithoutRefresh()
{
    // This document would lead to the working portal, so the failure below shows that it was not
    // asked for.
    m_provider->setDomainDocument(documentListing({working()}));
    startService();
    QCOMPARE(failureOfGet(false), QStringLiteral("No backend domain is currently reachable"));
    QCOMPARE(documentRequests(), 0);
    // Without refresh a complete failure stores nothing, so it starts neither the pause nor the
    // document interval.
    QCOMPARE(m_store->writes(), 0);
}

QTEST_GUILESS_MAIN(BackendDomainDocumentTest)
#include "tst_backend_domain_document.moc"
