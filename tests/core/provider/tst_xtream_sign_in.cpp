// Xtream sign-in against the fake's player hosts: a refused account against a host that could not
// answer, the order of the hosts, the exact query, the record built from a success, and the redirect
// rules that keep the password where it was sent.
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/network/http/HttpClient.h"
#include "core/network/signin/AuthService.h"
#include "core/xtream/XtreamApiClient.h"

#include <AwaitTask.h>

#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;

namespace {

using Json = nlohmann::ordered_json;

// Serves as the route for faults, as the target of a redirect loop and as a suffix on addresses
// that should be reduced to their host.
constexpr auto kApi = "/player_api.php";

// User and password are read as UTF-8, because one account below has letters outside ASCII.
FakeAccount accountWith(const char* user, const char* password, const char* status = "Active")
{
    FakeAccount account = FakeAccount::active(QString::fromUtf8(user), QString::fromUtf8(password));
    account.status = QString::fromLatin1(status);
    return account;
}

// For answers a plain status cannot express: the given fields replace those in the fake's
// user_info, so a test can choose the JSON type or an odd value.
FakeAccount overriding(const char* user, Json overrides)
{
    FakeAccount account = accountWith(user, "pw");
    account.userInfoOverrides = std::move(overrides);
    return account;
}

SignInFields fieldsOf(const QString& user, const QString& password)
{
    SignInFields fields;
    fields.userName = user;
    fields.password = password;
    return fields;
}

} // namespace

// Each test gets a new fake with three player hosts, runs a sign-in through AuthService and reads
// the AuthResult together with the hosts' request logs. A result is one of three: success, blocked
// when a host refused the account, or a failure that says nothing about the account. Telling the
// last two apart matters, because an outage must not look like a refusal.
class XtreamSignInTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedAccountIsToldFromAnUnreachableHost_data();
    void refusedAccountIsToldFromAnUnreachableHost();
    void missingFieldsSendNothing_data();
    void missingFieldsSendNothing();
    void queryIsEncodedByteExactAfterTrimming();
    void successBuildsTheAccountRecord();
    void redirectBetweenHttpHostsIsFollowed();
    void redirectToALessSafeSchemeIsRefused();
    void hostsAreTriedInMapOrderWithThePreferredOneFirst();
    void preferredHostOutsideTheListIsNotAdded();
    void firstAcceptingHostWinsAfterARefusal();
    void failureIsBlockedWhenAnyHostRefused();
    void directAddressIsItsOwnCodeAndOnlyHost();
    void accountAnswerOverItsCapIsRefused_data();
    void accountAnswerOverItsCapIsRefused();

private:
    // Makes a new service for each call. A test passes its own timeout when the time itself plays
    // a part.
    AuthService auth(std::chrono::milliseconds timeout = 2s);
    QString host(int index) const { return m_provider->playerHost(index); }

    std::unique_ptr<FakeProvider> m_provider;
    TestClock m_clock;
};

// Needed for the fault column; an empty optional means that the host answers normally.
Q_DECLARE_METATYPE(std::optional<RouteFault>)

void XtreamSignInTest::init()
{
    // The expiry dates below and the service's own checks use this one clock, so a margin of a
    // single second is exact and does not depend on how fast the test runs.
    m_clock = TestClock();
    const qint64 nowSeconds = m_clock.wallMs / 1000;
    FakeAccount pastExpiry = accountWith("dave", "pw");
    pastExpiry.expiresAt = nowSeconds - 1;
    FakeAccount nextExpiry = accountWith("erin", "pw");
    nextExpiry.expiresAt = nowSeconds + 1;
    FakeProviderOptions options;
    options.playerOrigins = 3;
    options.portalOrigins = 1;
    // One fake serves all rows, so each special answer has its own user. The last user and
    // password are full of characters that need encoding in a query.
    options.accounts = {accountWith("alice", "s3cret"),
                        accountWith("bob", "pw", "Expired"),
                        accountWith("carol", "pw", "Disabled"),
                        accountWith("ben", "pw", " BANNED "),
                        pastExpiry,
                        nextExpiry,
                        overriding("gina", {{"auth", "0"}}),
                        overriding("hank", {{"auth", "1"}}),
                        overriding("ivan", {{"exp_date", "9223372036854776"}}),
                        overriding("jill", {{"exp_date", "99999999999999999999"}}),
                        overriding("kim", {{"auth", " 1 "}, {"exp_date", "soon"}}),
                        accountWith("üser+&=%/", "p@ss word#?é")};
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
}

void XtreamSignInTest::cleanup()
{
    m_provider.reset();
}

AuthService XtreamSignInTest::auth(std::chrono::milliseconds timeout)
{
    AuthServiceOptions options;
    options.loginTimeout = timeout;
    options.clock = m_clock.clock();
    return AuthService({}, options);
}

// The rows come in three groups: accepted, refused, and no usable answer. The columns success and
// blocked are true and false, false and true, then both false.
void XtreamSignInTest::refusedAccountIsToldFromAnUnreachableHost_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<std::optional<RouteFault>>("fault");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("blocked");

    const std::optional<RouteFault> none;
    QTest::newRow("accepted, auth 1 as a number") << "alice"
                                                  << "s3cret" << none << true << false;
    QTest::newRow("auth 1 as a text") << "hank"
                                      << "pw" << none << true << false;
    // " 1 " counts as accepted once trimmed, and an expiry of "soon", which is no number, does not
    // turn the account away.
    QTest::newRow("auth with blanks, unreadable expiry") << "kim"
                                                         << "pw" << none << true << false;
    QTest::newRow("expiry one second ahead") << "erin"
                                             << "pw" << none << true << false;
    // 9223372036854776 s are 9223372036854776000 ms, 193 more than a signed 64-bit number holds.
    // Wrapped round it would be negative and look long expired.
    QTest::newRow("expiry overflowing when counted in ms") << "ivan"
                                                           << "pw" << none << true << false;
    // Twenty nines do not fit in 64 bits even as seconds. The account must still be accepted.
    QTest::newRow("expiry beyond 64 bits") << "jill"
                                           << "pw" << none << true << false;

    // The status code alone counts as a refusal, although user and password are right.
    QTest::newRow("401") << "alice"
                         << "s3cret" << std::optional(faults::status(401)) << false << true;
    QTest::newRow("403") << "alice"
                         << "s3cret" << std::optional(faults::status(403)) << false << true;
    QTest::newRow("wrong password answered with auth 0") << "alice"
                                                         << "wrong" << none << false << true;
    // The text "0" has to be read as a number; taken merely as a text that is not empty, it would
    // count as accepted.
    QTest::newRow("auth 0 as a text") << "gina"
                                      << "pw" << none << false << true;
    QTest::newRow("expired") << "bob"
                             << "pw" << none << false << true;
    QTest::newRow("disabled") << "carol"
                              << "pw" << none << false << true;
    QTest::newRow("banned, any case and blanks") << "ben"
                                                 << "pw" << none << false << true;
    // Auth and status are fine in this answer, so the date alone causes the refusal.
    QTest::newRow("expiry one second ago") << "dave"
                                           << "pw" << none << false << true;

    // From here on the account is good and the host is at fault, so blocked has to stay false.
    QTest::newRow("500") << "alice"
                         << "s3cret" << std::optional(faults::status(500)) << false << false;
    QTest::newRow("302 to another scheme, not followed")
        << "alice"
        << "s3cret" << std::optional(faults::redirect("ftp://127.0.0.1/player_api.php")) << false << false;
    QTest::newRow("302 without a target")
        << "alice"
        << "s3cret" << std::optional(faults::redirect("")) << false << false;
    // The route redirects to itself, so the sign-in has to give up by itself.
    QTest::newRow("endless redirects")
        << "alice"
        << "s3cret" << std::optional(faults::redirectLoop(kApi)) << false << false;
    QTest::newRow("web page") << "alice"
                              << "s3cret" << std::optional(faults::htmlPage()) << false << false;
    // Valid JSON is not enough: an answer of the wrong kind counts as no answer, not as a refusal.
    QTest::newRow("JSON of another kind")
        << "alice"
        << "s3cret" << std::optional(faults::wrongJsonKind()) << false << false;
    QTest::newRow("connection closed")
        << "alice"
        << "s3cret" << std::optional(faults::closeConnection()) << false << false;
    QTest::newRow("hang cut by the budget") << "alice"
                                            << "s3cret" << std::optional(faults::hang()) << false << false;
}

void XtreamSignInTest::refusedAccountIsToldFromAnUnreachableHost()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(std::optional<RouteFault>, fault);
    if (fault)
        m_provider->player(0).setFault(kApi, *fault);

    // 12 s in the app; here a hang must end well before the wait's own limit.
    const AuthResult result =
        awaitTask(auth(150ms).loginWithHost(host(0), QStringLiteral("demo"), QStringLiteral("Star"),
                                            fieldsOf(user, password)),
                  5s);
    // Compares with the value in the row's column of that name.
    QTEST(result.isSuccess(), "success");
    QTEST(result.blocked(), "blocked");
    // The record and the account data are present exactly on success, so a caller can read them
    // after checking isSuccess().
    QCOMPARE(result.item().has_value(), result.isSuccess());
    QCOMPARE(result.user().has_value(), result.isSuccess());
}

void XtreamSignInTest::missingFieldsSendNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("no host") << "  "
                             << "alice"
                             << "s3cret";
    QTest::newRow("unusable host") << "ftp://x"
                                   << "alice"
                                   << "s3cret";
    // "{host}" stands for the fake's address. Qt Test calls the data function before init, when
    // there is no fake yet, so the test fills it in.
    QTest::newRow("blank user") << "{host}"
                                << "  "
                                << "s3cret";
    QTest::newRow("blank password") << "{host}"
                                    << "alice"
                                    << " ";
}

void XtreamSignInTest::missingFieldsSendNothing()
{
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, password);
    address.replace(QStringLiteral("{host}"), host(0));
    const AuthResult result = awaitTask(auth().loginWithHost(address, {}, {}, fieldsOf(user, password)));
    QVERIFY(!result.isSuccess());
    // No host was asked, so none can have refused the account.
    QVERIFY(!result.blocked());
    QCOMPARE(m_provider->player(0).requestLog().size(), 0);
}

// Blanks and the tab at the ends go, while the blank inside the password stays. An unencoded "&",
// "=" or "#" would cut the value short and make a right password look wrong.
void XtreamSignInTest::queryIsEncodedByteExactAfterTrimming()
{
    const AuthResult result = awaitTask(auth().loginWithHost(
        host(0), {}, {}, fieldsOf(QStringLiteral("  üser+&=%/ "), QStringLiteral(" p@ss word#?é\t"))));
    QVERIFY(result.isSuccess());
    const QList<HttpRequest> log = m_provider->player(0).requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].method, QByteArray("GET"));
    QCOMPARE(log[0].path, QByteArray(kApi));
    // Compared undecoded, since decoding would hide the difference. "ü" becomes %C3%BC, "+"
    // becomes %2B, and the inner blank becomes %20, not "+".
    QCOMPARE(log[0].rawQuery,
             QByteArray("username=%C3%BCser%2B%26%3D%25%2F&password=p%40ss%20word%23%3F%C3%A9"));
}

// Goes in with blanks, a blank playlist name and an untidy address, and checks that the record
// holds the tidied values.
void XtreamSignInTest::successBuildsTheAccountRecord()
{
    const Json details = {{"Name", "Star"}, {"Hosts", {{"a", "x"}}}};
    SignInFields fields = fieldsOf(QStringLiteral(" alice "), QStringLiteral(" s3cret "));
    fields.playlistName = QStringLiteral("   ");
    fields.serverDetails = details;
    fields.streamType = QStringLiteral("ts");
    // The address is upper-cased except for its scheme and ends in a slash, and must still come
    // back as host(0).
    const AuthResult result =
        awaitTask(auth().loginWithHost(host(0).toUpper().replace("HTTP://", "http://") + "/",
                                       QStringLiteral(" demo "), QStringLiteral(" Star TV "), fields));
    QVERIFY(result.isSuccess());
    QVERIFY(!result.blocked());
    QCOMPARE(result.activeHost().value_or(QString()), host(0));
    QCOMPARE(result.apiUrl().value_or(QString()), m_provider->playerApiUrl(0));

    const SaveUserItem& item = *result.item();
    QCOMPARE(item.name, QStringLiteral("alice")); // a blank playlist name gives the user name
    QCOMPARE(item.userName, QStringLiteral("alice"));
    QCOMPARE(item.password, QStringLiteral("s3cret"));
    QCOMPARE(item.serverName, QStringLiteral("Star TV"));
    // The details are kept as given, even though their host list does not name the host that
    // accepted.
    QCOMPARE(item.serverDetails, std::optional<Json>(details));
    QCOMPARE(item.dnsUrl.value_or(QString()), host(0));
    QVERIFY(item.selected);
    QCOMPARE(item.providerCode.value_or(QString()), QStringLiteral("demo"));
    // A sign-in by code leaves the type unset; compare directAddressIsItsOwnCodeAndOnlyHost, where
    // the type resolves to a direct address.
    QVERIFY(!item.accountType);
    QCOMPARE(item.streamType, QStringLiteral("ts"));
    QCOMPARE(item.expiration, result.user()->userInfo.expDate);
    QCOMPARE(result.user()->userInfo.username, QStringLiteral("alice"));

    // The counterpart to the blank name above: a real name is used, without its outer blanks.
    fields.playlistName = QStringLiteral(" Living room ");
    QCOMPARE(awaitTask(auth().loginWithHost(host(0), {}, {}, fields)).item()->name,
             QStringLiteral("Living room"));
}

void XtreamSignInTest::redirectBetweenHttpHostsIsFollowed()
{
    // The target carries the user and password itself, so host 1 can accept the redirected
    // request.
    m_provider->player(0).setFault(
        kApi,
        faults::redirect(
            (m_provider->playerApiUrl(1) + QStringLiteral("?username=alice&password=s3cret")).toUtf8()));
    const AuthResult result = awaitTask(auth().loginWithHost(host(0), {}, {}, fieldsOf("alice", "s3cret")));
    QVERIFY(result.isSuccess());
    // The accepted answer came from host 1, and one request was enough.
    QCOMPARE(m_provider->player(1).requestLog().size(), 1);
}

// Needs an https host, so it starts a fake of its own beside the one from init.
void XtreamSignInTest::redirectToALessSafeSchemeIsRefused()
{
    FakeProviderOptions options;
    options.tlsOrigins = true;
    options.accounts = {accountWith("alice", "s3cret")};
    FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    // The https host sends the sign-in on to plain http, password and all.
    const QString plain = provider.playerApiUrl(0) + QStringLiteral("?username=alice&password=s3cret");
    provider.playerTls()->setFault(kApi, faults::redirect(plain.toUtf8()));
    HttpClientOptions clientOptions;
    // Without the fake's certificate the TLS handshake would fail and the redirect would not be
    // reached.
    clientOptions.extraCaCertificates = {provider.tlsCertificate()};
    AuthService service(
        std::make_shared<XtreamApiClient>(std::make_shared<HttpClient>(clientOptions), nullptr));

    const AuthResult result =
        awaitTask(service.loginWithHost(provider.playerTlsHost(), {}, {}, fieldsOf("alice", "s3cret")));
    // Shows that the https host did get the request, so the failure below comes from the redirect
    // and not from the connection.
    QCOMPARE(provider.playerTls()->requestLog().size(), 1);
    QVERIFY(!result.isSuccess());
    QVERIFY(!result.blocked());
    // The check that matters: the plain http host, whose address holds the password, is not
    // contacted at all.
    QCOMPARE(provider.player(0).requestLog().size(), 0);
}

void XtreamSignInTest::hostsAreTriedInMapOrderWithThePreferredOneFirst()
{
    RequestOrder order;
    // All three hosts fail, so the sign-in has to go through the whole list and the order shows in
    // full.
    for (int i = 0; i < 3; ++i) {
        m_provider->player(i).setFault(kApi, faults::status(500));
        order.watch(m_provider->player(i), QString::number(i));
    }
    // The ordered JSON type keeps "b" in front of "a"; sorted by key, host 0 would come before
    // host 2. The blank and null entries are skipped, and "same as a" reduces to an address
    // already listed.
    const Json hosts = {{"b", host(2).toStdString()},
                        {"a", (host(0) + "/").toStdString()},
                        {"same as a", (host(0) + kApi).toStdString()},
                        {"blank", " "},
                        {"none", nullptr},
                        {"c", host(1).toStdString()}};
    // Written differently from entry "c", with the scheme in capitals and the API path added, so
    // it matches only after both are normalised.
    const QString preferred = host(1).replace(QStringLiteral("http://"), QStringLiteral("HTTP://")) + kApi;

    const AuthResult result = awaitTask(
        auth().loginWithHosts(hosts, QStringLiteral("demo"), {}, fieldsOf("alice", "s3cret"), preferred));
    QVERIFY(!result.isSuccess());
    QVERIFY(!result.blocked());
    // Host 1 as the preferred one, then 2 and 0 in map order. Three tags for six entries: host 0
    // is asked once although it is listed twice.
    QCOMPARE(order.tags(), (QStringList{"1", "2", "0"}));
}

// Host 1 is running and preferred but not in the list. It gets no request, so a remembered address
// the provider no longer lists does not receive the password.
void XtreamSignInTest::preferredHostOutsideTheListIsNotAdded()
{
    RequestOrder order;
    for (int i = 0; i < 3; ++i) {
        m_provider->player(i).setFault(kApi, faults::status(500));
        order.watch(m_provider->player(i), QString::number(i));
    }
    const Json hosts = {{"b", host(2).toStdString()}, {"a", host(0).toStdString()}};
    const AuthResult result =
        awaitTask(auth().loginWithHosts(hosts, {}, {}, fieldsOf("alice", "s3cret"), host(1)));
    QVERIFY(!result.isSuccess());
    QCOMPARE(order.tags(), (QStringList{"2", "0"}));
}

// A refusal does not end the search: host 0 says 403, host 1 accepts, and the result shows no
// trace of the refusal. Host 2 is not asked once a host has accepted.
void XtreamSignInTest::firstAcceptingHostWinsAfterARefusal()
{
    m_provider->player(0).setFault(kApi, faults::status(403));
    const Json hosts = {
        {"a", host(0).toStdString()}, {"b", host(1).toStdString()}, {"c", host(2).toStdString()}};
    const AuthResult result = awaitTask(auth().loginWithHosts(hosts, {}, {}, fieldsOf("alice", "s3cret")));
    QVERIFY(result.isSuccess());
    QVERIFY(!result.blocked());
    QCOMPARE(result.activeHost().value_or(QString()), host(1));
    QCOMPARE(m_provider->player(2).requestLog().size(), 0);
}

// One refusal among the failures is enough for blocked, even when another host gave no usable
// answer.
void XtreamSignInTest::failureIsBlockedWhenAnyHostRefused()
{
    const Json hosts = {{"a", host(0).toStdString()}, {"b", host(1).toStdString()}};
    m_provider->player(0).setFault(kApi, faults::status(500));
    m_provider->player(1).setFault(kApi, faults::status(403));
    QVERIFY(awaitTask(auth().loginWithHosts(hosts, {}, {}, fieldsOf("alice", "s3cret"))).blocked());

    // Takes the place of the 403 on the same route. With 500 and 502 no host has refused, so the
    // result is no longer blocked.
    m_provider->player(1).setFault(kApi, faults::status(502));
    QVERIFY(!awaitTask(auth().loginWithHosts(hosts, {}, {}, fieldsOf("alice", "s3cret"))).blocked());
    // With no host to try, the sign-in fails without being blocked.
    const AuthResult empty =
        awaitTask(auth().loginWithHosts(Json::object(), {}, {}, fieldsOf("alice", "s3cret")));
    QVERIFY(!empty.isSuccess());
    QVERIFY(!empty.blocked());
}

void XtreamSignInTest::directAddressIsItsOwnCodeAndOnlyHost()
{
    SignInFields fields = fieldsOf("alice", "s3cret");
    // The details name a host of their own, which must give way to the address the user typed.
    fields.serverDetails = Json{{"Name", "Provided"}, {"Hosts", {{"x", "http://elsewhere.invalid"}}}};
    // The outer blanks, the closing slash and the API path all have to go before the address
    // equals host(0).
    AuthResult result = awaitTask(
        auth().loginWithDirectUrl(QStringLiteral(" ") + m_provider->playerApiUrl(0) + "/ ", fields));
    QVERIFY(result.isSuccess());
    const SaveUserItem& item = *result.item();
    QCOMPARE(item.providerCode.value_or(QString()), host(0));
    QCOMPARE(item.dnsUrl.value_or(QString()), host(0));
    QCOMPARE(item.serverName, QStringLiteral("Provided"));
    const Json onlyHost = {{"direct", host(0).toStdString()}};
    // Replaced, not merged: the entry "x" is gone. The list is written under both spellings of the
    // key, so either one gives the same host.
    QCOMPARE(item.serverDetails->at("Hosts"), onlyHost);
    QCOMPARE(item.serverDetails->at("hosts"), onlyHost);
    QCOMPARE(PlaylistBranding::themeHex(*item.serverDetails),
             QString::fromLatin1(PlaylistBranding::kDirectThemeHex));
    QCOMPARE(item.resolvedAccountType(), AccountType::directUrl);

    // Without details there is no name to take over, and the server gets a fixed default name.
    fields.serverDetails.reset();
    result = awaitTask(auth().loginWithDirectUrl(host(0), fields));
    QCOMPARE(result.item()->serverName, QStringLiteral("Corvane"));
}

// The two sizes bracket the cap: 3145728 bytes pass and 5242880 do not, so it lies somewhere
// between them.
void XtreamSignInTest::accountAnswerOverItsCapIsRefused_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("success");
    // The answer stays a valid account answer however large: only its size may turn it down.
    QTest::newRow("3 MiB is still read") << qint64(3 * 1024 * 1024) << true;
    QTest::newRow("5 MiB is refused") << qint64(5 * 1024 * 1024) << false;
}

void XtreamSignInTest::accountAnswerOverItsCapIsRefused()
{
    QFETCH(qint64, bytes);
    m_provider->player(0).setFault(kApi, faults::hugeBody(bytes));
    // The sign-in gets 10 s instead of the usual 2 s, so that a slow transfer is not mistaken for
    // the size limit. The wait of 15 s is longer still, so the sign-in's own limit comes first.
    const AuthResult result =
        awaitTask(auth(10s).loginWithHost(host(0), QStringLiteral("demo"), QStringLiteral("Star"),
                                          fieldsOf(QStringLiteral("alice"), QStringLiteral("s3cret"))),
                  15s);
    QTEST(result.isSuccess(), "success");
    // An answer that is too large is the host's failure, not a refusal of the account.
    QVERIFY(!result.blocked());
}

QTEST_GUILESS_MAIN(XtreamSignInTest)
#include "tst_xtream_sign_in.moc"
