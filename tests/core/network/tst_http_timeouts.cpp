// Each time-out ends its own phase with its own name: connect, send, receive (inactivity) and the
// overall cap, which spans redirects and the whole body.
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <QtTest>

using namespace std::chrono_literals;
using Phase = HttpError::TimeoutPhase;

Q_DECLARE_METATYPE(HttpError::TimeoutPhase)

namespace {

HttpResponse slowChunks(int chunks, int intervalMs)
{
    HttpResponse response = HttpResponse::text(QByteArray(chunks * 8, 'x'));
    response.chunked = true;
    response.chunkSize = 8;
    response.chunkIntervalMs = intervalMs;
    return response;
}

} // namespace

class HttpTimeoutsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void connectTimeoutFiresWhileTheConnectionHangs();
    void sendTimeoutFiresWhenTheServerStopsReading();
    void receiveTimeoutFiresWhenTheAnswerStalls_data();
    void receiveTimeoutFiresWhenTheAnswerStalls();
    void receiveTimeoutMeasuresInactivityNotTheWholeAnswer();
    void slowAnswerWaitsUnderTheReceiveTimeoutOnly_data();
    void slowAnswerWaitsUnderTheReceiveTimeoutOnly();
    void capEndsCallsThatKeepMoving_data();
    void capEndsCallsThatKeepMoving();
    void requestTimeoutsOverrideTheClientDefaults();

private:
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void HttpTimeoutsTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen());
    m_server->route("/", [](const HttpRequest&) { return HttpResponse::text("ok"); });
}

void HttpTimeoutsTest::connectTimeoutFiresWhileTheConnectionHangs()
{
    const UnacceptingListener listener(UnacceptingListener::Queue::Full);
    HttpClientOptions options;
    options.timeouts.connect = 150ms;
    HttpClient client(options);

    const HttpOutcome outcome =
        runCall(client.get(QStringLiteral("http://127.0.0.1:%1/").arg(listener.port())));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Timeout);
    QCOMPARE(outcome.error->timeoutPhase(), std::optional(Phase::Connect));
}

void HttpTimeoutsTest::sendTimeoutFiresWhenTheServerStopsReading()
{
    // The kernel accepts the connection into the queue, but nobody reads: the socket buffers fill up.
    const UnacceptingListener listener(UnacceptingListener::Queue::Open);
    HttpClient client;
    HttpRequestOptions request;
    request.method = "POST";
    request.url = QStringLiteral("http://127.0.0.1:%1/upload").arg(listener.port());
    request.body = QByteArray(48 * 1024 * 1024, 'u');
    request.connectTimeout = 2s;
    request.sendTimeout = 200ms;

    const HttpOutcome outcome = runCall(client.send(request));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Timeout);
    QCOMPARE(outcome.error->timeoutPhase(), std::optional(Phase::Send));
}

void HttpTimeoutsTest::receiveTimeoutFiresWhenTheAnswerStalls_data()
{
    QTest::addColumn<bool>("partOfTheBodyFirst");
    QTest::newRow("no answer at all") << false;
    QTest::newRow("the body stops half-way") << true;
}

void HttpTimeoutsTest::receiveTimeoutFiresWhenTheAnswerStalls()
{
    QFETCH(bool, partOfTheBodyFirst);
    if (partOfTheBodyFirst)
        m_server->route("/slow", [](const HttpRequest&) { return slowChunks(3, 5000); });
    else
        m_server->setFault("/slow", {RouteFault::Kind::Hang});
    HttpClientOptions options;
    options.timeouts = {1s, 1s, 150ms};
    HttpClient client(options);

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(m_server->origin() + "/slow")));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Timeout);
    QCOMPARE(outcome.error->timeoutPhase(), std::optional(Phase::Receive));
}

void HttpTimeoutsTest::receiveTimeoutMeasuresInactivityNotTheWholeAnswer()
{
    m_server->route("/steady", [](const HttpRequest&) { return slowChunks(8, 40); }); // about 300 ms
    HttpClientOptions options;
    options.timeouts.receive = 200ms;
    HttpClient client(options);

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(m_server->origin() + "/steady")));

    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->body, QByteArray(64, 'x'));
}

void HttpTimeoutsTest::slowAnswerWaitsUnderTheReceiveTimeoutOnly_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("GET") << QByteArray("GET") << QByteArray();
    QTest::newRow("POST with a small body") << QByteArray("POST") << QByteArray("a=1");
}

void HttpTimeoutsTest::slowAnswerWaitsUnderTheReceiveTimeoutOnly()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    m_server->setFault("/slow", {RouteFault::Kind::None, 500, std::nullopt, {}, 300});
    HttpClientOptions options;
    options.timeouts = {100ms, 100ms, 2s};
    HttpClient client(options);
    HttpRequestOptions request;
    request.method = method;
    request.body = body;
    request.url = QString::fromLatin1(m_server->origin() + "/slow");

    const HttpOutcome outcome = runCall(client.send(request));

    QVERIFY2(outcome.reply, outcome.error ? outcome.error->what() : "");
    QCOMPARE(m_server->requestLog().first().body, body);
}

void HttpTimeoutsTest::capEndsCallsThatKeepMoving_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("a body that keeps trickling") << QByteArray("/trickle");
    QTest::newRow("a chain of slow redirects") << QByteArray("/hop1");
}

void HttpTimeoutsTest::capEndsCallsThatKeepMoving()
{
    QFETCH(QByteArray, path);
    m_server->route("/trickle", [](const HttpRequest&) { return slowChunks(40, 30); });
    m_server->route("/hop1", [](const HttpRequest&) { return HttpResponse::redirect("/hop2"); });
    m_server->route("/hop2", [](const HttpRequest&) { return HttpResponse::redirect("/hop3"); });
    m_server->route("/hop3", [](const HttpRequest&) { return HttpResponse::text("end"); });
    m_server->setFault("/hop", {RouteFault::Kind::None, 500, std::nullopt, {}, 100});
    HttpClientOptions options;
    options.timeouts.receive = 1s;
    HttpClient client(options);
    HttpRequestOptions request;
    request.url = QString::fromLatin1(m_server->origin() + path);
    request.totalTimeout = 200ms;

    const HttpOutcome outcome = runCall(client.send(request));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Timeout);
    QCOMPARE(outcome.error->timeoutPhase(), std::optional(Phase::Total));
}

void HttpTimeoutsTest::requestTimeoutsOverrideTheClientDefaults()
{
    m_server->setFault("/slow", {RouteFault::Kind::None, 500, std::nullopt, {}, 300});
    HttpClientOptions options;
    options.timeouts.receive = 100ms;
    HttpClient client(options);
    HttpRequestOptions request;
    request.url = QString::fromLatin1(m_server->origin() + "/slow");
    request.receiveTimeout = 2s;

    QVERIFY(runCall(client.send(request)).reply);
    QVERIFY(runCall(client.get(request.url)).error);
}

QTEST_GUILESS_MAIN(HttpTimeoutsTest)
#include "tst_http_timeouts.moc"
