// Redirects are followed by the client itself: switched off, limited to N hops, never to a less safe
// scheme; the caller's headers go along and the target's query arrives as the server wrote it.
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QtTest>

// Needed to use the policy as a data column and fetch it again.
Q_DECLARE_METATYPE(HttpStatusPolicy)

namespace {

// /hop/<n> redirects to /hop/<n-1>; /hop/0 answers.
HttpResponse hopChain(const HttpRequest& request)
{
    // `/hop/3` gives 3 and redirects to `/hop/2`. Text that is not a number gives 0 and is
    // therefore answered like the end of the chain.
    const int remaining = request.path.mid(int(qstrlen("/hop/"))).toInt();
    if (remaining == 0)
        return HttpResponse::text("arrived");
    return HttpResponse::redirect("/hop/" + QByteArray::number(remaining - 1));
}

} // namespace

class HttpRedirectsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void redirectCountIsExact_data();
    void redirectCountIsExact();
    void switchedOffReturnsTheRedirectItself_data();
    void switchedOffReturnsTheRedirectItself();
    void headersGoAlongAndTheTargetQueryStaysExact();
    void redirectFromHttpsToHttpIsRefused();
    void redirectFromHttpToHttpsIsFollowed();
    void untrustedCertificateIsATlsError();

private:
    // Replaced before each test and data row, so every request log starts empty and the counts
    // below are exact.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Made once for all tests, because creating it runs an external process. It stays empty
    // without TLS support or when openssl fails, and the tests that need it then skip.
    std::optional<SelfSignedCertificate> m_certificate;
};

void HttpRedirectsTest::initTestCase()
{
    if (QSslSocket::supportsSsl())
        m_certificate = SelfSignedCertificate::create();
}

void HttpRedirectsTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen());
    // The route matches by prefix, so one handler serves every step of the chain.
    m_server->route("/hop/", hopChain);
}

void HttpRedirectsTest::redirectCountIsExact_data()
{
    QTest::addColumn<int>("maxRedirects");
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("arrives");

    QTest::newRow("fewer hops than allowed") << 5 << 3 << true;
    QTest::newRow("exactly the allowed hops") << 5 << 5 << true;
    // With a limit of 5 the client requests `/hop/6` down to `/hop/1`; the redirect to `/hop/0`
    // would be the sixth and is refused.
    QTest::newRow("one hop more than allowed") << 5 << 6 << false;
    QTest::newRow("a limit of one") << 1 << 2 << false;
}

void HttpRedirectsTest::redirectCountIsExact()
{
    QFETCH(int, maxRedirects);
    QFETCH(int, hops);
    QFETCH(bool, arrives);
    HttpClientOptions options;
    options.maxRedirects = maxRedirects;
    HttpClient client(options);

    const HttpOutcome outcome =
        runCall(client.get(QString::fromLatin1(m_server->origin() + "/hop/") + QString::number(hops)));

    if (arrives) {
        QVERIFY(outcome.reply);
        QCOMPARE(outcome.reply->text(), QStringLiteral("arrived"));
        // The reply carries the address that finally answered, not the one the caller asked for.
        QCOMPARE(outcome.reply->url.path(), QStringLiteral("/hop/0"));
        // One request for the starting address plus one for each hop: 5 hops make 6 requests.
        QCOMPARE(m_server->requestLog().size(), hops + 1);
    } else {
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), HttpError::Kind::Protocol);
        // The redirect that breaks the limit is itself an answer to a logged request, but its
        // target is never asked for. With a limit of 1 and 2 hops the log holds `/hop/2` and
        // `/hop/1`.
        QCOMPARE(m_server->requestLog().size(), maxRedirects + 1);
    }
}

void HttpRedirectsTest::switchedOffReturnsTheRedirectItself_data()
{
    QTest::addColumn<HttpStatusPolicy>("policy");
    QTest::newRow("any status: the 302 is the answer") << HttpStatusPolicy::Any;
    QTest::newRow("2xx only: the 302 is a status error") << HttpStatusPolicy::Success;
}

void HttpRedirectsTest::switchedOffReturnsTheRedirectItself()
{
    QFETCH(HttpStatusPolicy, policy);
    HttpClient client; // follows by default; the request switches it off
    HttpRequestOptions request;
    request.url = QString::fromLatin1(m_server->origin() + "/hop/2");
    // Zero means that no redirect is followed, and the value of the request wins over that of the
    // client.
    request.maxRedirects = 0;
    request.statusPolicy = policy;

    const HttpOutcome outcome = runCall(client.send(request));

    // Under the Any policy the 302 is the reply; under Success it sits inside the error. Taking it
    // from either place lets both rows check the same status and Location.
    const std::optional<HttpReply> reply = outcome.reply ? outcome.reply : outcome.error->response();
    QVERIFY(reply);
    QCOMPARE(reply->status, 302);
    QCOMPARE(reply->header("Location"), QByteArray("/hop/1"));
    QCOMPARE(bool(outcome.error), policy == HttpStatusPolicy::Success);
    // A single entry proves that `/hop/1` was reported but not fetched.
    QCOMPARE(m_server->requestLog().size(), 1);
}

void HttpRedirectsTest::headersGoAlongAndTheTargetQueryStaysExact()
{
    m_server->route("/start", [](const HttpRequest&) {
        // The password holds an escaped ampersand, equals sign and percent. If the client decoded
        // the target and encoded it again, `%26` could turn into a separator and cut the password
        // short.
        return HttpResponse::redirect("/target?password=p%2Bw%26x%3Dy%20%25&n=1", 307);
    });
    m_server->route("/target", [](const HttpRequest&) { return HttpResponse::text("ok"); });
    HttpClient client;
    HttpRequestOptions request;
    request.url = QString::fromLatin1(m_server->origin() + "/start");
    request.headers = {{"X-Token", "abc"}};

    QVERIFY(runCall(client.send(request)).reply);

    const QList<HttpRequest> log = m_server->requestLog();
    QCOMPARE(log.size(), 2);
    // The first entry is `/start`, the second the redirect's target; its query must match byte for
    // byte.
    QCOMPARE(log[1].rawQuery, QByteArray("password=p%2Bw%26x%3Dy%20%25&n=1"));
    QCOMPARE(log[1].header("X-Token"), QByteArray("abc"));
}

void HttpRedirectsTest::redirectFromHttpsToHttpIsRefused()
{
    if (!m_certificate)
        QSKIP("no TLS backend or no openssl command");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate->certificate);
    tls.setPrivateKey(m_certificate->key);
    LoopbackHttpServer secure;
    const quint16 securePort = secure.listenTls(tls);
    QVERIFY(securePort);
    // The secure server sends the client on to the plain one, which would answer `/hop/0` if it
    // were asked.
    secure.route(
        "/", [this](const HttpRequest&) { return HttpResponse::redirect(m_server->origin() + "/hop/0"); });
    HttpClientOptions options;
    // A self-signed certificate is its own issuer, so listing it as an authority makes the client
    // accept the server. Without it the call would fail in the handshake and never see the
    // redirect.
    options.extraCaCertificates = {m_certificate->certificate};
    HttpClient client(options);

    const HttpOutcome outcome =
        runCall(client.get(QString::fromLatin1(secure.originFor(securePort) + "/login")));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Protocol);
    QCOMPARE(secure.requestLog().size(), 1);
    // The error alone would not show when the client stopped; the empty log proves that nothing
    // went out over plain HTTP.
    QCOMPARE(m_server->requestLog().size(), 0);
}

void HttpRedirectsTest::redirectFromHttpToHttpsIsFollowed()
{
    if (!m_certificate)
        QSKIP("no TLS backend or no openssl command");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate->certificate);
    tls.setPrivateKey(m_certificate->key);
    LoopbackHttpServer secure;
    const quint16 securePort = secure.listenTls(tls);
    secure.route("/", [](const HttpRequest&) { return HttpResponse::text("secure"); });
    // The handler refers to locals of this test. That holds because runCall returns only after the
    // call has ended, while `secure` is still alive.
    m_server->route("/upgrade", [&](const HttpRequest&) {
        return HttpResponse::redirect(secure.originFor(securePort) + "/x");
    });
    HttpClientOptions options;
    options.extraCaCertificates = {m_certificate->certificate};
    HttpClient client(options);

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(m_server->origin() + "/upgrade")));

    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->text(), QStringLiteral("secure"));
    // The scheme of the final address confirms that the step up to TLS was really taken.
    QCOMPARE(outcome.reply->url.scheme(), QStringLiteral("https"));
}

void HttpRedirectsTest::untrustedCertificateIsATlsError()
{
    if (!m_certificate)
        QSKIP("no TLS backend or no openssl command");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate->certificate);
    tls.setPrivateKey(m_certificate->key);
    LoopbackHttpServer secure;
    const quint16 securePort = secure.listenTls(tls);
    secure.route("/", [](const HttpRequest&) { return HttpResponse::text("secure"); });
    HttpClient client; // trusts only the system's authorities

    const HttpOutcome outcome = runCall(client.get(QString::fromLatin1(secure.originFor(securePort) + "/")));

    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->kind(), HttpError::Kind::Tls);
    // The handshake fails before any HTTP is sent, so the server logs no request even though the
    // client did connect to it.
    QCOMPARE(secure.requestLog().size(), 0);
}

QTEST_GUILESS_MAIN(HttpRedirectsTest)
#include "tst_http_redirects.moc"
