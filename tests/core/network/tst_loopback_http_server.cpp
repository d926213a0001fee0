// The loopback server the network tests and the fake provider stand on: holding, size bound, faults.
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <QtTest>

// The test table stores this enum in a column, and addColumn() and QFETCH pass it through Qt's
// metatype system.
Q_DECLARE_METATYPE(RouteFault::Kind)

class LoopbackHttpServerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void heldRequestsWaitInFlightUntilReleased();
    void oversizedRequestIsRefusedWith413();
    void faultAppliesToItsRemainingRequestsOnly();
    void scriptedAnswers_data();
    void scriptedAnswers();
    void longestRoutePrefixAnswers();

private:
    // The path is appended to the origin as it is, so it must begin with a slash.
    QString url(const QByteArray& path) const { return QString::fromLatin1(m_server->origin() + path); }

    std::unique_ptr<LoopbackHttpServer> m_server;
    // Declared after the server, so the client is destroyed first when the test object goes.
    std::unique_ptr<HttpClient> m_client;
};

void LoopbackHttpServerTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen());
    QVERIFY(m_server->origin().startsWith("http://127.0.0.1:"));
    m_server->route("/", [](const HttpRequest&) { return HttpResponse::text("root"); });
    m_server->route("/object", [](const HttpRequest&) { return HttpResponse::json(R"({"a":1})"); });
    m_server->route("/list", [](const HttpRequest&) { return HttpResponse::json("[1]"); });
    HttpClientOptions options;
    // Any status comes back as a reply, so the tests can compare 413, 503 and 302 directly instead
    // of handling errors.
    options.statusPolicy = HttpStatusPolicy::Any;
    // With no redirects allowed, the 302 itself reaches the test along with its Location header.
    options.maxRedirects = 0;
    m_client = std::make_unique<HttpClient>(options);
}

void LoopbackHttpServerTest::heldRequestsWaitInFlightUntilReleased()
{
    // The hold works on a prefix: it catches "/held/1" and "/held/2" but not "/other".
    m_server->hold("/held");
    HttpOutcome first;
    HttpOutcome second;
    HttpOutcome free;
    // The returned tasks are dropped on purpose: a QCoro task starts at once and runs on without
    // its handle, so the three requests overlap. Each writes into its local outcome, which
    // therefore has to outlive the call.
    collectOutcome(m_client->get(url("/held/1")), first);
    collectOutcome(m_client->get(url("/held/2")), second);
    collectOutcome(m_client->get(url("/other")), free);
    QTRY_VERIFY_WITH_TIMEOUT(free.done, 2000);
    // The unheld request has finished and no longer counts; the two held ones do.
    QCOMPARE(m_server->inFlight(), 2);
    QVERIFY(!first.done && !second.done);

    m_server->release("/held");

    QTRY_VERIFY_WITH_TIMEOUT(first.done && second.done, 2000);
    QVERIFY(first.reply && second.reply);
    QCOMPARE(m_server->inFlight(), 0);
    // Held requests are logged as well, and each one only once.
    QCOMPARE(m_server->requestLog().size(), 3);
}

void LoopbackHttpServerTest::oversizedRequestIsRefusedWith413()
{
    // The body below is twice this limit, so it is over the bound whatever the headers add.
    m_server->setMaxRequestBytes(4096);
    HttpRequestOptions request;
    request.method = "POST";
    request.url = url("/upload");
    request.body = QByteArray(8192, 'x');

    const HttpOutcome outcome = runCall(m_client->send(request));

    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->status, 413);
    // A refused request never enters the log, so tests that count requests do not see it.
    QCOMPARE(m_server->requestLog().size(), 0);
}

void LoopbackHttpServerTest::faultAppliesToItsRemainingRequestsOnly()
{
    RouteFault fault{RouteFault::Kind::Status, 503};
    // The fault is used up after two requests. The third reaches the "/" route from init() and
    // gets 200.
    fault.remaining = 2;
    m_server->setFault("/api", fault);

    QList<int> statuses;
    for (int i = 0; i < 3; ++i)
        statuses.append(runCall(m_client->get(url("/api"))).reply->status);

    QCOMPARE(statuses, (QList<int>{503, 503, 200}));
}

void LoopbackHttpServerTest::scriptedAnswers_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<RouteFault::Kind>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // The swapped body is still valid JSON with status 200; only its outermost kind changes,
    // {"a":1} to [] and [1] to {}.
    QTest::newRow("object swapped for a list")
        << QByteArray("/object") << RouteFault::Kind::WrongJsonKind << 200 << QByteArray("[]");
    QTest::newRow("list swapped for an object")
        << QByteArray("/list") << RouteFault::Kind::WrongJsonKind << 200 << QByteArray("{}");
    QTest::newRow("redirect") << QByteArray("/object") << RouteFault::Kind::Redirect << 302 << QByteArray();
    // Kind::None leaves the routed answer as it is, so this row tests the delay by itself.
    QTest::newRow("delay only") << QByteArray("/object") << RouteFault::Kind::None << 200
                                << QByteArray(R"({"a":1})");
}

void LoopbackHttpServerTest::scriptedAnswers()
{
    QFETCH(QByteArray, path);
    QFETCH(RouteFault::Kind, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    RouteFault fault{kind};
    // Location and delay are set for every row; the location only shows in the redirect row.
    fault.location = "/elsewhere";
    fault.delayMs = 20;
    m_server->setFault(path, fault);

    const HttpOutcome outcome = runCall(m_client->get(url(path)));

    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->status, status);
    QCOMPARE(outcome.reply->body, body);
    if (kind == RouteFault::Kind::Redirect)
        QCOMPARE(outcome.reply->header("Location"), QByteArray("/elsewhere"));
}

// "/api/v2/x" matches "/", "/api/" and "/api/v2/", and the longest must win. Taking the first
// registered match would answer "root" each time, since init() adds "/" before the others.
void LoopbackHttpServerTest::longestRoutePrefixAnswers()
{
    m_server->route("/api/", [](const HttpRequest&) { return HttpResponse::text("api"); });
    m_server->route("/api/v2/", [](const HttpRequest&) { return HttpResponse::text("v2"); });

    QCOMPARE(runCall(m_client->get(url("/api/v2/x"))).reply->body, QByteArray("v2"));
    QCOMPARE(runCall(m_client->get(url("/api/v1/x"))).reply->body, QByteArray("api"));
    QCOMPARE(runCall(m_client->get(url("/elsewhere"))).reply->body, QByteArray("root"));
}

QTEST_GUILESS_MAIN(LoopbackHttpServerTest)
#include "tst_loopback_http_server.moc"
