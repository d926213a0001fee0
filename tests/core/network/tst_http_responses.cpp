// What reaches the caller: statuses checked or not, the body whole or in chunks under its cap,
// cancellation with its reason, a closing client, and failures classified with texts free of the URL.
#include "AwaitTask.h"
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <QtTest>

using namespace std::chrono_literals;

// All three types serve as data columns, and QVariant can carry them only once they are declared.
Q_DECLARE_METATYPE(HttpStatusPolicy)
Q_DECLARE_METATYPE(HttpError::Kind)
Q_DECLARE_METATYPE(RouteFault::Kind)

namespace {

// Builds a text answer that is sent in pieces of `chunkSize` bytes with `intervalMs` between them;
// the default of 0 means no pause. A chunked answer announces no length, so the client can find
// out that a body is too large only while reading it.
HttpResponse chunkedText(const QByteArray& body, int chunkSize, int intervalMs = 0)
{
    HttpResponse response = HttpResponse::text(body);
    response.chunked = true;
    response.chunkSize = chunkSize;
    response.chunkIntervalMs = intervalMs;
    return response;
}

} // namespace

class HttpResponsesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void statusPolicyDecidesWhatIsAnAnswer_data();
    void statusPolicyDecidesWhatIsAnAnswer();
    void rejectedStatusCarriesItsHeadersAndBody_data();
    void rejectedStatusCarriesItsHeadersAndBody();
    void streamedBodyArrivesInChunksAsSent();
    void bodyOverItsCapFails_data();
    void bodyOverItsCapFails();
    void throwFromTheChunkSinkReachesTheCaller();
    void cancellationCarriesItsReason();
    void alreadyCancelledTokenSendsNothing();
    void closingTheClientAbortsItsRequests();
    void destroyingTheClientEndsItsRequestsAsCancelled();
    void failuresAreClassified_data();
    void failuresAreClassified();
    void errorTextsNeverCarryTheUrl_data();
    void errorTextsNeverCarryTheUrl();
    void nonJsonBodyFailsToDecode();

private:
    // Needs a running server. errorTextsNeverCarryTheUrl may destroy the server first and
    // therefore puts its address together by itself.
    QString url(const QByteArray& path) const { return QString::fromLatin1(m_server->origin() + path); }

    // Renewed before each test and data row, which also clears routes, faults, held paths and the
    // request log.
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void HttpResponsesTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen());
    m_server->route("/", [](const HttpRequest&) { return HttpResponse::text("ok"); });
    m_server->route("/status/", [](const HttpRequest& request) {
        // Takes the first segment after the prefix, so `/status/500/someuser/secretpath` still
        // gives 500. The test of the error texts relies on this when it lengthens the path.
        const QByteArray status = request.path.mid(int(qstrlen("/status/"))).split('/').first();
        return HttpResponse::text("status page", status.toInt());
    });
}

void HttpResponsesTest::statusPolicyDecidesWhatIsAnAnswer_data()
{
    QTest::addColumn<HttpStatusPolicy>("policy");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("answered");

    QTest::newRow("2xx only: 200") << HttpStatusPolicy::Success << 200 << true;
    // A 204 has no body and still counts as an answer.
    QTest::newRow("2xx only: 204") << HttpStatusPolicy::Success << 204 << true;
    QTest::newRow("2xx only: 404") << HttpStatusPolicy::Success << 404 << false;
    QTest::newRow("2xx only: 500") << HttpStatusPolicy::Success << 500 << false;
    QTest::newRow("any: 404") << HttpStatusPolicy::Any << 404 << true;
    QTest::newRow("any: 503") << HttpStatusPolicy::Any << 503 << true;
}

void HttpResponsesTest::statusPolicyDecidesWhatIsAnAnswer()
{
    QFETCH(HttpStatusPolicy, policy);
    QFETCH(int, status);
    QFETCH(bool, answered);
    HttpClientOptions options;
    // Set for the whole client here; the request itself names no policy.
    options.statusPolicy = policy;
    HttpClient client(options);

    const HttpOutcome outcome = runCall(client.get(url("/status/" + QByteArray::number(status))));

    QCOMPARE(bool(outcome.reply), answered);
    if (answered) {
        QCOMPARE(outcome.reply->status, status);
    } else {
        // When the status is rejected there is no reply, and the number is read from the error
        // instead.
        QCOMPARE(outcome.error->kind(), HttpError::Kind::Status);
        QCOMPARE(outcome.error->statusCode(), status);
    }
}

void HttpResponsesTest::rejectedStatusCarriesItsHeadersAndBody_data()
{
    QTest::addColumn<bool>("streamed");
    QTest::newRow("collected") << false;
    QTest::newRow("streamed: the rejected body is not handed on") << true;
}

void HttpResponsesTest::rejectedStatusCarriesItsHeadersAndBody()
{
    QFETCH(bool, streamed);
    RouteFault tooMany{RouteFault::Kind::Status, 429};
    // The wait has to survive into the error, so that a caller can read how long to hold off from
    // the rejected response.
    tooMany.retryAfterSeconds = 7;
    m_server->setFault("/movie", tooMany);
    HttpClient client;
    HttpRequestOptions request;
    request.url = url("/movie/550?api_key=k");
    // Collects whatever the sink receives. It must stay empty, because a caller that parses the
    // stream would otherwise take the error page for data.
    QByteArray handedOn;

    const HttpOutcome outcome =
        streamed ? runCall(client.stream(request, [&](const QByteArray& chunk) { handedOn += chunk; }))
                 : runCall(client.send(request));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Status);
    QVERIFY(outcome.error->response());
    QCOMPARE(outcome.error->response()->status, 429);
    QCOMPARE(outcome.error->response()->header("retry-after"), QByteArray("7"));
    // In the streamed row too, the rejected body is kept with the error instead of being lost.
    QCOMPARE(outcome.error->response()->body, QByteArray("scripted failure"));
    QVERIFY(handedOn.isEmpty());
}

void HttpResponsesTest::streamedBodyArrivesInChunksAsSent()
{
    const QByteArray body = "0123456789abcdefghijklmnopqrstuv";
    // 32 bytes in pieces of 8 make four chunks. The pause of 30 ms keeps them apart on the way, so
    // that a client which waits for the whole body can be told from one that hands pieces on.
    m_server->route("/list", [body](const HttpRequest&) { return chunkedText(body, 8, 30); });
    HttpClient client;
    QList<QByteArray> chunks;
    HttpRequestOptions request;
    request.url = url("/list");

    const HttpOutcome outcome =
        runCall(client.stream(request, [&](const QByteArray& chunk) { chunks.append(chunk); }));

    QVERIFY(outcome.reply);
    // The sink has received the body, so the reply does not hold a second copy.
    QVERIFY(outcome.reply->body.isEmpty());
    // More than one is enough: the network may join or split pieces, so an exact count of four
    // would not be reliable.
    QVERIFY2(chunks.size() > 1, "the chunks were collected instead of handed on");
    QCOMPARE(chunks.join(), body);
}

void HttpResponsesTest::bodyOverItsCapFails_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<bool>("fits");

    // Two ways of sending times two ways of receiving times three sizes gives twelve rows. The cap
    // has to hold in each combination, because a body with a length can be refused early while a
    // chunked one must be counted.
    for (const bool chunked : {false, true}) {
        for (const bool streamed : {false, true}) {
            const QByteArray name =
                QByteArray(chunked ? "chunked" : "with length") + (streamed ? ", streamed" : ", collected");
            // The cap is inclusive: 4096 bytes pass and 4097 fail.
            QTest::newRow(name + ": exactly the cap") << chunked << streamed << 4096 << true;
            QTest::newRow(name + ": one byte over") << chunked << streamed << 4097 << false;
            QTest::newRow(name + ": far over") << chunked << streamed << 1024 * 1024 << false;
        }
    }
}

void HttpResponsesTest::bodyOverItsCapFails()
{
    QFETCH(bool, chunked);
    QFETCH(bool, streamed);
    QFETCH(int, bodyBytes);
    QFETCH(bool, fits);
    const QByteArray body(bodyBytes, 'b');
    m_server->route("/big", [=](const HttpRequest&) {
        // Pieces of 1000 bytes do not line up with the cap of 4096, so the limit is crossed inside
        // the fifth piece and not at the edge of one.
        return chunked ? chunkedText(body, 1000) : HttpResponse::text(body);
    });
    HttpClient client;
    HttpRequestOptions request;
    request.url = url("/big");
    request.maxBodyBytes = 4096;
    qint64 streamedBytes = 0;

    const HttpOutcome outcome =
        streamed
            ? runCall(client.stream(request, [&](const QByteArray& chunk) { streamedBytes += chunk.size(); }))
            : runCall(client.send(request));

    QCOMPARE(bool(outcome.reply), fits);
    if (fits) {
        // In the streamed case the reply's body is empty, so the bytes counted by the sink are
        // compared.
        QCOMPARE(streamed ? streamedBytes : outcome.reply->body.size(), qint64(bodyBytes));
    } else {
        QCOMPARE(outcome.error->kind(), HttpError::Kind::Protocol);
        // A sink may already have received part of the body when the call fails, but never more
        // than the cap. Whoever writes one must be ready to throw away partial data.
        QVERIFY(streamedBytes <= 4096);
    }
}

void HttpResponsesTest::throwFromTheChunkSinkReachesTheCaller()
{
    // 64 bytes in pieces of 8 leave up to seven more to come when the sink throws at the first.
    m_server->route("/list", [](const HttpRequest&) { return chunkedText(QByteArray(64, 'x'), 8, 10); });
    HttpClient client;
    HttpRequestOptions request;
    request.url = url("/list");
    int calls = 0;

    QByteArray caught;
    // The lambda is a temporary that lives to the end of this statement. awaitTask returns only
    // when the coroutine has finished, so its captures stay valid throughout.
    awaitTask([&]() -> QCoro::Task<void> {
        try {
            co_await client.stream(request, [&](const QByteArray&) {
                ++calls;
                throw std::runtime_error("parser gave up");
            });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    }());

    QCOMPARE(caught, QByteArray("parser gave up"));
    // After the throw the sink is not called again, although more chunks were on their way.
    QCOMPARE(calls, 1);
}

void HttpResponsesTest::cancellationCarriesItsReason()
{
    // A held path takes the request but leaves it unanswered, which keeps the call open until the
    // test ends it.
    m_server->hold("/epg");
    HttpClient client;
    HttpRequestOptions request;
    request.url = url("/epg");
    request.cancelToken = CancelToken::create();
    HttpOutcome outcome;
    // The task is not awaited; it starts at once and writes into `outcome`, which is why that is
    // declared before it and outlives it.
    collectOutcome(client.send(request), outcome);
    // Waiting until the server has the request makes sure that a call in progress is cancelled,
    // not one that was never sent.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->inFlight(), 1, 2000);

    request.cancelToken->cancel(QStringLiteral("Live screen disposed"));
    // The first reason stands; a second cancel does not overwrite it.
    request.cancelToken->cancel(QStringLiteral("a later reason"));

    QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 2000);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Cancelled);
    QCOMPARE(outcome.error->cancelReason(), QStringLiteral("Live screen disposed"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->inFlight(), 0, 2000); // the connection was dropped
}

void HttpResponsesTest::alreadyCancelledTokenSendsNothing()
{
    HttpClient client;
    HttpRequestOptions request;
    request.url = url("/");
    request.cancelToken = CancelToken::create();
    // Cancelled before the call is made, so the client has to look at the token's state and cannot
    // depend on being notified of a change.
    request.cancelToken->cancel(QStringLiteral("selection changed"));

    const HttpOutcome outcome = runCall(client.send(request));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->cancelReason(), QStringLiteral("selection changed"));
    // The empty log shows that the check comes before any request goes out.
    QCOMPARE(m_server->requestLog().size(), 0);
}

void HttpResponsesTest::closingTheClientAbortsItsRequests()
{
    // Covers both `/sync/a` and `/sync/b`, again by prefix.
    m_server->hold("/sync");
    HttpClient client;
    HttpOutcome first;
    HttpOutcome second;
    collectOutcome(client.get(url("/sync/a")), first);
    collectOutcome(client.get(url("/sync/b")), second);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->inFlight(), 2, 2000);

    client.close();

    // Both calls must end, not just the latest: each waiting coroutine is resumed with an error.
    QTRY_VERIFY_WITH_TIMEOUT(first.done && second.done, 2000);
    for (const HttpOutcome* outcome : {&first, &second}) {
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->kind(), HttpError::Kind::Cancelled);
    }
    // Closing is final. This path is not held and would be answered at once, yet the call ends as
    // cancelled and the log stays at the two earlier requests.
    const HttpOutcome afterwards = runCall(client.get(url("/")));
    QVERIFY(afterwards.error);
    QCOMPARE(afterwards.error->kind(), HttpError::Kind::Cancelled);
    QCOMPARE(m_server->requestLog().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->inFlight(), 0, 2000);
}

// Destroying the client must resume the waiting coroutine with an error. If it stayed suspended,
// `done` would never become true and a caller would wait for ever.
void HttpResponsesTest::destroyingTheClientEndsItsRequestsAsCancelled()
{
    m_server->hold("/sync");
    auto client = std::make_unique<HttpClient>();
    HttpOutcome outcome;
    collectOutcome(client->get(url("/sync")), outcome);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->inFlight(), 1, 2000);

    // The outcome and the server belong to the test and outlive the client, so the coroutine can
    // still write its result after this.
    client.reset();

    QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 2000);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Cancelled);
}

void HttpResponsesTest::failuresAreClassified_data()
{
    QTest::addColumn<RouteFault::Kind>("fault");
    QTest::addColumn<HttpError::Kind>("kind");

    QTest::newRow("connection closed without an answer")
        << RouteFault::Kind::CloseConnection << HttpError::Kind::Connection;
    // Here the headers have already arrived, but an incomplete body still counts as a lost
    // connection and not as a reply.
    QTest::newRow("body cut short") << RouteFault::Kind::TruncateBody << HttpError::Kind::Connection;
    QTest::newRow("server error status") << RouteFault::Kind::Status << HttpError::Kind::Status;
}

void HttpResponsesTest::failuresAreClassified()
{
    QFETCH(RouteFault::Kind, fault);
    QFETCH(HttpError::Kind, kind);
    // 2000 blanks in front of `{}` make 2002 bytes. Leading blanks are valid JSON, so the padding
    // does not spoil the document itself.
    m_server->route("/doc",
                    [](const HttpRequest&) { return HttpResponse::json(QByteArray(2000, ' ') + "{}"); });
    m_server->setFault("/doc", {fault});
    HttpClient client;

    const HttpOutcome outcome = runCall(client.get(url("/doc")));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), kind);
}

void HttpResponsesTest::errorTextsNeverCarryTheUrl_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("refused");

    // Each row fails at a different stage, since each kind of error builds its text in its own
    // way: the status, the wait for an answer, the redirect, the connect.
    QTest::newRow("status") << QByteArray("/status/500") << false;
    QTest::newRow("receive time-out") << QByteArray("/hang") << false;
    QTest::newRow("refused redirect") << QByteArray("/away") << false;
    QTest::newRow("connection refused") << QByteArray("/") << true;
}

void HttpResponsesTest::errorTextsNeverCarryTheUrl()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, refused);
    m_server->setFault("/hang", {RouteFault::Kind::Hang});
    // The client does not follow a redirect to ftp. The target also contains the address, which
    // must not slip into the text from there either.
    m_server->route("/away", [](const HttpRequest&) { return HttpResponse::redirect("ftp://127.0.0.1/"); });
    QByteArray origin = m_server->origin();
    if (refused) {
        // Read before the server goes, since the port is needed afterwards to aim at an address
        // where nobody listens.
        const quint16 port = m_server->port();
        m_server.reset(); // nothing listens there any more
        origin = "http://127.0.0.1:" + QByteArray::number(port);
    }
    HttpClientOptions options;
    // Keeps the hanging row short; that request gets no answer and ends only through this
    // time-out.
    options.timeouts.receive = 100ms;
    HttpClient client(options);
    HttpRequestOptions request;
    // The user name and a secret stand in the path as well as in the query, so removing the query
    // alone would not pass.
    request.url = QString::fromLatin1(origin + path + "/someuser/secretpath");
    request.query = {{"username", "someuser"}, {"password", "secretpass"}};

    const HttpOutcome outcome = runCall(client.send(request));

    QVERIFY(outcome.error);
    // Either text may end up in a log, so both have to be free of the address.
    for (const QString& text : {outcome.error->message(), QString::fromUtf8(outcome.error->what())}) {
        // `secret` matches the path's `secretpath` and the query's `secretpass` alike; the host is
        // looked for separately.
        QVERIFY2(!text.contains("secret") && !text.contains("someuser") && !text.contains("127.0.0.1"),
                 qPrintable(text));
    }
}

void HttpResponsesTest::nonJsonBodyFailsToDecode()
{
    m_server->setFault("/api", {RouteFault::Kind::HtmlPage});
    HttpClient client;

    const HttpOutcome outcome = runCall(client.get(url("/api")));

    // The HTTP call itself succeeds, because the client does not look into the body.
    QVERIFY(outcome.reply);
    // Decoding happens when json() is called, and its failure is a parse_error and not an
    // HttpError. A caller that catches only HttpError will miss it.
    QVERIFY_THROWS_EXCEPTION(nlohmann::json::parse_error, outcome.reply->json());
}

QTEST_GUILESS_MAIN(HttpResponsesTest)
#include "tst_http_responses.moc"
