/*
 * Runs the API client against a local HTTP server and inspects the server's request log. Each row
 * gets a new server and HTTP client, so the log holds just that row's requests. The first test
 * compares method, path and decoded query of the one request sent; the others demand an empty log
 * when the login is incomplete or the address blank. The stored login reaches the API client
 * through a coroutine that returns a fixed value.
 */
#include "core/network/http/CancelToken.h"
#include "core/network/http/HttpClient.h"
#include "core/xtream/XtreamApiClient.h"

#include <AwaitTask.h>
#include <LoopbackHttpServer.h>

#include <QtTest>

#include <memory>

namespace {

constexpr auto kApiPath = "/player_api.php";

using QueryItems = QList<QPair<QString, QString>>;

// The coroutine reads login from the lambda's captures, so the lambda object has to live until the
// task it returned has finished.
XtreamApiClient::LoginSource fixedLogin(std::optional<XtreamLogin> login)
{
    return [login]() -> QCoro::Task<std::optional<XtreamLogin>> { co_return login; };
}

} // namespace

Q_DECLARE_METATYPE(QueryItems)

// The one client of the player API against a loopback server: what each request asks, and that it asks
// nothing when the current account cannot be asked for.
class XtreamApiClientTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachRequestCarriesItsCredentialsAndAction_data();
    void eachRequestCarriesItsCredentialsAndAction();
    void accountInfoAsksNothingWithoutACompleteLogin_data();
    void accountInfoAsksNothingWithoutACompleteLogin();
    void signInAsksNothingForAnUnusableAddress();

private:
    XtreamApiClient client(std::optional<XtreamLogin> login) const
    {
        return XtreamApiClient(m_http, fixedLogin(std::move(login)));
    }
    QString origin() const { return QString::fromLatin1(m_server->origin()); }

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::shared_ptr<HttpClient> m_http;
};

void XtreamApiClientTest::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->listen() != 0);
    // An empty JSON object is enough of an answer for the requests whose result the first test
    // verifies.
    m_server->route(kApiPath, [](const HttpRequest&) { return HttpResponse::json("{}"); });
    m_http = std::make_shared<HttpClient>();
}

void XtreamApiClientTest::cleanup()
{
    // The HTTP client goes first, so the fixture holds no client for a server that is gone.
    m_http.reset();
    m_server.reset();
}

void XtreamApiClientTest::eachRequestCarriesItsCredentialsAndAction_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QueryItems>("expected");

    // The test passes both values with a space on either side; sign-in and the catalogue list
    // strip them, while account info and the short guide send them on.
    QTest::newRow("sign-in trims what the user typed")
        << "signIn" << QueryItems{{"username", "alice"}, {"password", "s3cret"}};
    QTest::newRow("account info sends the stored values as they are")
        << "accountInfo" << QueryItems{{"username", " alice "}, {"password", " s3cret "}};
    QTest::newRow("catalogue list trims and names its action")
        << "catalogueList"
        << QueryItems{{"username", "alice"}, {"password", "s3cret"}, {"action", "get_live_streams"}};
    // Order matters, because the query items are compared as a list.
    QTest::newRow("short guide names its channel and limit after the action")
        << "shortEpg"
        << QueryItems{{"username", " alice "},
                      {"password", " s3cret "},
                      {"action", "get_short_epg"},
                      {"stream_id", "42"},
                      {"limit", "10"}};
}

void XtreamApiClientTest::eachRequestCarriesItsCredentialsAndAction()
{
    QFETCH(QString, request);
    QFETCH(QueryItems, expected);

    // The stored address already includes the API path, whereas sign-in gets the bare origin
    // below; both must end at the same path.
    const XtreamLogin login{origin() + QLatin1String(kApiPath), QStringLiteral(" alice "),
                            QStringLiteral(" s3cret ")};
    const XtreamApiClient api = client(login);
    // For the catalogue list only the request is checked and not the returned value.
    if (request == "signIn")
        QVERIFY(awaitTask(api.signIn(origin(), login.userName, login.password, {})));
    else if (request == "accountInfo")
        QVERIFY(awaitTask(api.accountInfo(CancelToken::create())));
    else if (request == "shortEpg")
        QVERIFY(awaitTask(api.shortEpg(QStringLiteral("42"), 10, CancelToken::create())));
    else
        awaitTask(api.catalogueList(login, QStringLiteral("get_live_streams"),
                                    XtreamApiClient::ListLimits{1 << 20, std::chrono::seconds(10)},
                                    CancelToken::create()));

    QCOMPARE(m_server->requestLog().size(), 1);
    const HttpRequest sent = m_server->requestLog().constFirst();
    QCOMPARE(sent.method, "GET");
    QCOMPARE(sent.path, kApiPath);
    // Full decoding turns percent escapes back into characters, so the stored values show their
    // spaces.
    QCOMPARE(sent.query().queryItems(QUrl::FullyDecoded), expected);
}

void XtreamApiClientTest::accountInfoAsksNothingWithoutACompleteLogin_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("missing");

    QTest::newRow("no account signed in") << false << "";
    QTest::newRow("no API address") << true << "apiUrl";
    QTest::newRow("no user name") << true << "userName";
    QTest::newRow("no password") << true << "password";
}

void XtreamApiClientTest::accountInfoAsksNothingWithoutACompleteLogin()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, missing);

    std::optional<XtreamLogin> login;
    if (signedIn) {
        // Starts complete, and the row then blanks one field, so the refusal comes from that field
        // alone.
        login = XtreamLogin{origin(), QStringLiteral("alice"), QStringLiteral("s3cret")};
        if (missing == "apiUrl")
            login->apiUrl.clear();
        if (missing == "userName")
            login->userName.clear();
        if (missing == "password")
            login->password.clear();
    }
    const XtreamApiClient api = client(login);
    QVERIFY(!awaitTask(api.accountInfo(CancelToken::create())));
    QVERIFY(!awaitTask(api.shortEpg(QStringLiteral("42"), 10, CancelToken::create())));
    // The server would have answered, so an empty log shows that both calls stopped before
    // sending.
    QCOMPARE(m_server->requestLog().size(), 0);
}

void XtreamApiClientTest::signInAsksNothingForAnUnusableAddress()
{
    // Sign-in takes address and credentials from its arguments, so the client needs no stored
    // login; three spaces count as no address.
    const XtreamApiClient api = client(std::nullopt);
    QVERIFY(!awaitTask(api.signIn(QStringLiteral("   "), QStringLiteral("alice"), QStringLiteral("pw"), {})));
    QCOMPARE(m_server->requestLog().size(), 0);
}

QTEST_GUILESS_MAIN(XtreamApiClientTest)
#include "tst_xtream_api_client.moc"
