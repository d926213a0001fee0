// What the client puts on the wire: the query byte-exact, headers in the caller's order, the URL
// resolved against the base, the method and body; and what it hands back from the answer.
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <QtTest>

class HttpRequestShapeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void queryValuesArriveByteExact_data();
    void queryValuesArriveByteExact();
    void queryIsAppendedAfterTheUrlsOwnQuery();
    void headersArriveInTheCallersOrder();
    void relativeUrlResolvesAgainstTheBaseUrl();
    void methodAndBodyArrive();
    void replyCarriesStatusHeadersTextAndJson();

private:
    // Built anew for each test and data row, so `requestLog().first()` is the request of the
    // current test.
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void HttpRequestShapeTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen());
    // A catch-all by prefix: it answers any path for which a test adds no route of its own.
    m_server->route("/", [](const HttpRequest&) { return HttpResponse::text("ok"); });
}

void HttpRequestShapeTest::queryValuesArriveByteExact_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    // A plus sign must be escaped because many servers read a bare one as a blank, and a blank
    // goes out as `%20` for the same reason. `p+w` thus becomes `p%2Bw`, and the trailing percent
    // becomes `%25`.
    QTest::newRow("plus ampersand equals blank percent")
        << "password"
        << "p+w&x=y %" << QByteArray("password=p%2Bw%26x%3Dy%20%25");
    QTest::newRow("slash question hash and other reserved")
        << "password"
        << "/?#[]@!$'()*,;:" << QByteArray("password=%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A");
    // Letters, digits, hyphen, dot, underscore and tilde are the unreserved characters of a URL
    // and need no escape.
    QTest::newRow("unreserved stay as they are") << "username"
                                                 << "Az09-._~" << QByteArray("username=Az09-._~");
    // Each byte of the UTF-8 form is escaped by itself: the first character takes two bytes, C3
    // A9, the second three, E2 82 AC.
    QTest::newRow("non-ASCII as UTF-8 bytes")
        << "username" << QString::fromUtf8("é€") << QByteArray("username=%C3%A9%E2%82%AC");
    // The value is plain text, so its percent signs are escaped too. Taken as already encoded,
    // `%41%2B` would reach the server as `A+`, a different password.
    QTest::newRow("an encoded-looking value is not decoded") << "password"
                                                             << "%41%2B" << QByteArray("password=%2541%252B");
    // The equals sign stays, so an empty value still arrives as a parameter that is present.
    QTest::newRow("empty value") << "password"
                                 << "" << QByteArray("password=");
    QTest::newRow("key encoded too") << "a b&c"
                                     << "1" << QByteArray("a%20b%26c=1");
}

void HttpRequestShapeTest::queryValuesArriveByteExact()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    HttpClient client;
    HttpRequestOptions request;
    request.url = m_server->origin() + "/player_api.php";
    // The neighbours show that the order is kept and that an ampersand or equals sign in the value
    // does not spill into another parameter.
    request.query = {{"first", "1"}, {key, value}, {"last", "2"}};

    const HttpOutcome outcome = runCall(client.send(request));

    QVERIFY(outcome.reply);
    QCOMPARE(m_server->requestLog().size(), 1);
    QCOMPARE(m_server->requestLog().first().rawQuery, "first=1&" + expected + "&last=2");
    // The way back: decoding on the server's side has to give exactly the text the caller passed
    // in.
    QCOMPARE(m_server->requestLog().first().query().queryItemValue(key, QUrl::FullyDecoded), value);
}

void HttpRequestShapeTest::queryIsAppendedAfterTheUrlsOwnQuery()
{
    HttpClient client;
    HttpRequestOptions request;
    // The URL's own query is already encoded, so its `%2B` must stay as written. Only the added
    // parameter is escaped, turning `a&b` into `a%26b`, and it is joined on with an ampersand.
    request.url = m_server->origin() + "/api?action=get%2Blive&x=1";
    request.query = {{"password", "a&b"}};

    QVERIFY(runCall(client.send(request)).reply);

    QCOMPARE(m_server->requestLog().first().path, QByteArray("/api"));
    QCOMPARE(m_server->requestLog().first().rawQuery, QByteArray("action=get%2Blive&x=1&password=a%26b"));
}

void HttpRequestShapeTest::headersArriveInTheCallersOrder()
{
    HttpClientOptions options;
    options.headers = {{"X-Zeta", "client"}, {"X-Alpha", "client"}, {"X-Mid", "client"}};
    HttpClient client(options);
    HttpRequestOptions request;
    request.url = m_server->origin() + "/";
    // `x-alpha` differs from the client's `X-Alpha` only in case and still replaces it, since
    // header names ignore case.
    request.headers = {{"X-Beta", "request"}, {"x-alpha", "request"}, {"X-Gamma", "request"}};

    QVERIFY(runCall(client.send(request)).reply);

    QList<QPair<QByteArray, QByteArray>> ours;
    // A copy of its own: a loop over a member of a temporary list reads freed memory.
    const auto log = m_server->requestLog();
    for (const auto& [name, value] : log.first().headers) {
        // The HTTP stack adds headers such as Host, so only the test's own are compared. Names are
        // lowered because their case carries no meaning.
        if (name.toLower().startsWith("x-"))
            ours.append({name.toLower(), value});
    }
    // The client's headers come first, without the overridden one, then the request's in their
    // given order. The replacement takes its place among the request's headers, not the slot of
    // the header it replaces.
    const QList<QPair<QByteArray, QByteArray>> expected = {{"x-zeta", "client"},
                                                           {"x-mid", "client"},
                                                           {"x-beta", "request"},
                                                           {"x-alpha", "request"},
                                                           {"x-gamma", "request"}};
    QCOMPARE(ours, expected);
}

void HttpRequestShapeTest::relativeUrlResolvesAgainstTheBaseUrl()
{
    HttpClientOptions options;
    // The closing slash matters: under the usual URL rules a base of `/api/v1` would lose its last
    // segment, and the request would go to `/api/domains/list`.
    options.baseUrl = QUrl(QString::fromLatin1(m_server->origin() + "/api/v1/"));
    HttpClient client(options);

    QVERIFY(runCall(client.get(QStringLiteral("domains/list?platform=linux"))).reply);

    QCOMPARE(m_server->requestLog().first().path, QByteArray("/api/v1/domains/list"));
    QCOMPARE(m_server->requestLog().first().rawQuery, QByteArray("platform=linux"));
}

void HttpRequestShapeTest::methodAndBodyArrive()
{
    HttpClient client;
    HttpRequestOptions request;
    request.method = "POST";
    request.url = m_server->origin() + "/submit";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"a":1})";

    QVERIFY(runCall(client.send(request)).reply);

    // A copy, because the log is a temporary list that is gone after this statement.
    const HttpRequest arrived = m_server->requestLog().first();
    QCOMPARE(arrived.method, QByteArray("POST"));
    QCOMPARE(arrived.body, request.body);
    // Sent as `Content-Type` and looked up in lower case, so the lookup must ignore case.
    QCOMPARE(arrived.header("content-type"), QByteArray("application/json"));
}

void HttpRequestShapeTest::replyCarriesStatusHeadersTextAndJson()
{
    m_server->route("/doc", [](const HttpRequest&) {
        // The members are deliberately out of alphabetical order, so a parser that sorts its keys
        // would be noticed. The 201 shows that a success other than 200 is a normal reply.
        return HttpResponse::json(R"({"b":2,"a":"é"})", 201).withHeader("X-Served-By", "loopback");
    });
    HttpClient client;

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(m_server->origin() + "/doc")));

    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->status, 201);
    QCOMPARE(outcome.reply->header("x-served-by"), QByteArray("loopback"));
    QCOMPARE(outcome.reply->header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(outcome.reply->text(), QString::fromUtf8(R"({"b":2,"a":"é"})"));
    const nlohmann::ordered_json json = outcome.reply->json();
    QCOMPARE(json.begin().key(), std::string("b")); // member order as sent
    // Both sides are UTF-8 bytes, so the accented letter must pass through undamaged.
    QCOMPARE(json["a"].get<std::string>(), std::string("é"));
    QCOMPARE(outcome.reply->url.path(), QStringLiteral("/doc"));
}

QTEST_GUILESS_MAIN(HttpRequestShapeTest)
#include "tst_http_request_shape.moc"
