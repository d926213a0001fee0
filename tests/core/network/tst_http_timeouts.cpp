// Each time-out ends its own phase with its own name: connect, send, receive (inactivity) and the
// overall cap, which spans redirects and the whole body.
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;
using Phase = HttpError::TimeoutPhase;

Q_DECLARE_METATYPE(HttpError::TimeoutPhase)

namespace {

// The body is exactly 8 bytes per chunk, so the first argument is also the number of chunks sent:
// slowChunks(3, 5000) makes 24 bytes go out as three pieces, 5 s apart.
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
    void capNeverEndsACallBeforeItsTime();

private:
    std::unique_ptr<LoopbackHttpServer> m_server;
};

// QtTest runs init() before each test function and again for each data row, so routes, faults and
// the request log never carry over from one case to the next.
void HttpTimeoutsTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen());
    // The "/" route also answers paths that have no route of their own. Tests that only set a
    // fault on "/slow" rely on it for the "ok" that follows the delay.
    m_server->route("/", [](const HttpRequest&) { return HttpResponse::text("ok"); });
}

void HttpTimeoutsTest::connectTimeoutFiresWhileTheConnectionHangs()
{
    // The full queue keeps the call in its connect phase. The next test uses an open queue
    // instead, where connecting succeeds and sending is what hangs.
    const UnacceptingListener listener(UnacceptingListener::Queue::Full);
    HttpClientOptions options;
    options.timeouts.connect = 150ms;
    HttpClient client(options);

    const HttpOutcome outcome =
        runCall(client.get(QStringLiteral("http://127.0.0.1:%1/").arg(listener.port())));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Timeout);
    // The kind alone would also match a call ended by another limit; the phase proves that the 150
    // ms connect limit did it.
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
    // 48 MB is far more than the socket buffers take in. A small body would fit into them and
    // count as sent, and the call would move on to waiting for the answer.
    request.body = QByteArray(48 * 1024 * 1024, 'u');
    // Connecting gets ten times the send limit, so a slow machine does not end the call in the
    // wrong phase.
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
    // Both rows must end the same way: one gets some bytes and then a 5 s gap, the other never
    // gets an answer. Either silence is far longer than the 150 ms receive limit.
    if (partOfTheBodyFirst)
        m_server->route("/slow", [](const HttpRequest&) { return slowChunks(3, 5000); });
    else
        m_server->setFault("/slow", {RouteFault::Kind::Hang});
    HttpClientOptions options;
    // Connect, send and receive, in that order; only the last is short enough to fire here.
    options.timeouts = {1s, 1s, 150ms};
    HttpClient client(options);

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(m_server->origin() + "/slow")));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Timeout);
    QCOMPARE(outcome.error->timeoutPhase(), std::optional(Phase::Receive));
}

void HttpTimeoutsTest::receiveTimeoutMeasuresInactivityNotTheWholeAnswer()
{
    // About 700 ms in all, never more than 100 ms apart: a loaded machine still keeps the gaps short.
    m_server->route("/steady", [](const HttpRequest&) { return slowChunks(8, 100); });
    HttpClientOptions options;
    // The limit lies between one gap and the whole answer: 100 ms < 500 ms < 700 ms. If arriving
    // chunks did not restart the clock, the call would fail at 500 ms.
    options.timeouts.receive = 500ms;
    HttpClient client(options);

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(m_server->origin() + "/steady")));

    QVERIFY(outcome.reply);
    // 8 chunks of 8 bytes: the full 64 bytes show that the call was not cut short.
    QCOMPARE(outcome.reply->body, QByteArray(64, 'x'));
}

void HttpTimeoutsTest::slowAnswerWaitsUnderTheReceiveTimeoutOnly_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("GET") << QByteArray("GET") << QByteArray();
    // The second row has something to send, so it also shows that the send clock stops once the
    // body is out.
    QTest::newRow("POST with a small body") << QByteArray("POST") << QByteArray("a=1");
}

void HttpTimeoutsTest::slowAnswerWaitsUnderTheReceiveTimeoutOnly()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    // The last value delays the answer by 300 ms. With Kind::None the 500 in the status place is
    // not used, so the routed "ok" still arrives as a reply.
    m_server->setFault("/slow", {RouteFault::Kind::None, 500, std::nullopt, {}, 300});
    HttpClientOptions options;
    // The 300 ms wait is longer than the connect and send limits and shorter than the receive
    // limit. The call succeeds only if waiting for the answer counts as receiving.
    options.timeouts = {100ms, 100ms, 2s};
    HttpClient client(options);
    HttpRequestOptions request;
    request.method = method;
    request.body = body;
    request.url = QString::fromLatin1(m_server->origin() + "/slow");

    const HttpOutcome outcome = runCall(client.send(request));

    // The error is empty after a success, so the message may read it only behind this check.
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
    // 40 chunks 30 ms apart take about 1.2 s. No gap comes near the 1 s receive limit, so only the
    // cap can end the call.
    m_server->route("/trickle", [](const HttpRequest&) { return slowChunks(40, 30); });
    m_server->route("/hop1", [](const HttpRequest&) { return HttpResponse::redirect("/hop2"); });
    m_server->route("/hop2", [](const HttpRequest&) { return HttpResponse::redirect("/hop3"); });
    m_server->route("/hop3", [](const HttpRequest&) { return HttpResponse::text("end"); });
    // The prefix "/hop" covers all three hops, each delayed by 100 ms. Together they need 300 ms,
    // over the 200 ms cap, while each hop alone stays under it: a cap restarted at each redirect
    // would never fire.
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

    // The same 300 ms delay passes under the request's 2 s and fails under the client's 100 ms.
    // The order matters: the second call also shows that the override did not stick to the client.
    QVERIFY(runCall(client.send(request)).reply);
    QVERIFY(runCall(client.get(request.url)).error);
}

// A cap is a promise to the user ("12 s, then give up"), so it may be late but never early, whatever
// the moment it starts at: a coarse timer would round it to a nearby boundary, up to 5 % early.
void HttpTimeoutsTest::capNeverEndsACallBeforeItsTime()
{
    // 200 chunks 20 ms apart last about 4 s, so each body is still arriving when its 1000 ms cap
    // runs out.
    m_server->route("/trickle", [](const HttpRequest&) { return slowChunks(200, 20); });
    HttpClient client;
    HttpRequestOptions request;
    request.url = QString::fromLatin1(m_server->origin() + "/trickle");
    request.totalTimeout = 1000ms;

    // Started at moments spread over half a second, so some would fall on each side of a boundary.
    constexpr int kCalls = 8;
    // Sized up front and never grown: the running calls hold references to these elements, which a
    // reallocation would leave dangling.
    std::vector<HttpOutcome> outcomes(kCalls);
    std::vector<QElapsedTimer> clocks(kCalls);
    // -1 marks a call that is still running; the wait below looks for values of 0 or more.
    std::vector<qint64> elapsed(kCalls, -1);
    for (int i = 0; i < kCalls; ++i) {
        // Starts run from 0 to 427 ms in steps of 61. The precise timer keeps them spread out,
        // where a coarse one could shift them. The index is captured by value because the loop
        // variable has moved on by the time the timer fires.
        QTimer::singleShot(i * 61, Qt::PreciseTimer, &client, [&, i] {
            // The clock starts before send(), so it can only measure too much, never too little,
            // and a cap that holds is not reported as early.
            clocks[i].start();
            // This coroutine takes everything as parameters and captures nothing. Parameters live
            // in the coroutine's frame, but captures would live in the lambda object, which is
            // gone after this statement while the call is still waiting.
            [](QCoro::Task<HttpReply> call, HttpOutcome& outcome, QElapsedTimer& clock,
               qint64& took) -> QCoro::Task<void> {
                co_await collectOutcome(std::move(call), outcome);
                // Written last, so a finished time implies a filled outcome.
                took = clock.elapsed();
            }(client.send(request), outcomes[i], clocks[i], elapsed[i]);
        });
    }
    // The wait keeps the event loop running, which the timers and calls need. The last call should
    // end at about 1.4 s, so 10 s leaves ample room.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(elapsed.begin(), elapsed.end(), [](qint64 ms) { return ms >= 0; }),
                             10000);
    for (int i = 0; i < kCalls; ++i) {
        QVERIFY(outcomes[i].error);
        QCOMPARE(outcomes[i].error->timeoutPhase(), std::optional(Phase::Total));
        QVERIFY2(elapsed[i] >= 1000,
                 qPrintable(QStringLiteral("call %1 ended after %2 ms").arg(i).arg(elapsed[i])));
    }
}

QTEST_GUILESS_MAIN(HttpTimeoutsTest)
#include "tst_http_timeouts.moc"
