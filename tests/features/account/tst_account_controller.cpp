/*
 * Runs AccountController against a loopback HTTP server and checks what it shows, sends and logs.
 * The usual path is to store a signed-in account, set the server's answer, create the controller,
 * call start() and wait until loading() turns false. The stored account and the route have to be
 * in place before start(), because the load depends on both. A process-wide message handler
 * collects the log, so failed loads can be counted and their messages searched for secrets. init()
 * and cleanup() run around every test and data row, which therefore share no platform, server or
 * messages.
 */
#include "AccountController.h"
#include "ScopedTimeZone.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/AuthResult.h"
#include "core/localization/AppStrings.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <LoopbackHttpServer.h>

#include <QTcpServer>
#include <QtTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

constexpr auto kUser = "alice";
constexpr auto kPassword = "s3cret-Pa55";
constexpr auto kApiPath = "/player_api.php";
// Start of the log line for a failed load. The tests count it: one for a load that failed, none
// for a load that was skipped or cancelled.
constexpr auto kFailureLine = "Account data load failed: ";

// File-level state, because a Qt message handler is a plain function pointer and cannot carry a
// reference to the test object.
QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;

void collectMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    s_messages.append(message);
    // Passing the message on keeps it visible in the test's own output.
    s_previousHandler(type, context, message);
}

// A port on 127.0.0.1 where nothing listens: connections are refused.
quint16 closedPort()
{
    // Listening without a port number lets the system pick a free one. Once the probe is closed,
    // that number has no listener, as long as nothing else claims it in the meantime.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The saved record that the failure tests fall back to for the user name, and the source of the
// colours and icon. The icon address is only compared as text.
SaveUserItem accountItem(const QString& host)
{
    SaveUserItem item;
    item.name = QStringLiteral("Home");
    item.userName = QString::fromLatin1(kUser);
    item.password = QString::fromLatin1(kPassword);
    item.serverName = QStringLiteral("Server");
    item.serverDetails = Json{{"Colors", {{"Dark", "#102030"}, {"Theme", "#80A0B0C0"}}},
                              {"Icon", "http://127.0.0.1:1/icon.png"}};
    item.dnsUrl = host;
    item.selected = true;
    item.providerCode = QStringLiteral("demo");
    return item;
}

} // namespace

class AccountControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answerFillsTheFieldsFromUserInfo_data();
    void answerFillsTheFieldsFromUserInfo();
    void requestCarriesOnlyTheCredentials();
    void failedLoadEndsWithTheSavedUserNameAndLogsNoSecret_data();
    void failedLoadEndsWithTheSavedUserNameAndLogsNoSecret();
    void incompleteAccountDataSendsNoRequest_data();
    void incompleteAccountDataSendsNoRequest();
    void closingDuringTheRequestCancelsItAndUpdatesNothing();
    void answerBeyondItsCapIsNotShown();

private:
    // Stores a signed-in account whose API URL points at `host`.
    void storeAccount(const QString& host);
    // Makes the API path answer with `body`. Call it before the controller starts.
    void answerWith(const QByteArray& body);
    QString origin() const { return QString::fromLatin1(m_server->origin()); }

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void AccountControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The access object is shared by the whole process, so a session left by the previous test has
    // to end here.
    AccountAccess::instance().endSession();
    m_server = std::make_unique<LoopbackHttpServer>();
    // A result of 0 means that listening failed. origin() is useful only after this step.
    QVERIFY(m_server->listen() != 0);
    s_messages.clear();
    // Installed last, so messages from the set-up above are not collected.
    s_previousHandler = qInstallMessageHandler(collectMessage);
}

void AccountControllerTest::cleanup()
{
    // The handler goes back first, so whatever the server or platform logs while being destroyed
    // stays out of the list.
    qInstallMessageHandler(s_previousHandler);
    m_server.reset();
    m_platform.reset();
}

void AccountControllerTest::storeAccount(const QString& host)
{
    UserDataModel user;
    user.userInfo.username = QString::fromLatin1(kUser);
    user.userInfo.auth = QStringLiteral("1");
    user.userInfo.status = QStringLiteral("Active");
    // The stored status is Active, yet the failed-load test expects an empty one. A stored status
    // that leaked into the page would therefore be noticed.
    const LocalStorageService storage;
    // Waits for the save to finish; otherwise a controller created right afterwards could find no
    // account.
    awaitTask(storage.saveLoginResult(
        AuthResult::success(host, host + QLatin1String(kApiPath), accountItem(host), user)));
}

void AccountControllerTest::answerWith(const QByteArray& body)
{
    // The body is captured by value because the route is called long after this method has
    // returned.
    m_server->route(kApiPath, [body](const HttpRequest&) { return HttpResponse::json(body); });
}

void AccountControllerTest::answerFillsTheFieldsFromUserInfo_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("expected"); // user, created, status, active, max, expiry, trial

    // 1735689600 is midnight UTC on 1 January 2025 and 1772712000 is noon on 5 March 2026. Numbers
    // and numeric texts must give the same kind of result.
    QTest::newRow("full answer, values trimmed and numbers as text")
        << QByteArray(R"({"user_info": {"username": " alice_tv ", "created_at": "1735689600",
                          "status": "Active", "active_cons": 1, "max_connections": "3 ",
                          "exp_date": 1772712000, "is_trial": "TRUE"}})")
        << QStringList{"alice_tv", "01/01/2025", "Active", "1", "3", "05/03/2026", "yes"};
    // The record's user name and every field's fallback.
    const QStringList fallbacks{kUser, "Unknown", "unknown", "0", "--", "Unknown", "unknown"};
    // A status of two spaces counts as missing, so blanks are trimmed before the check for empty.
    // Dates fall back to "Unknown" with a capital, status and trial to "unknown".
    QTest::newRow("nulls and blanks take the fallbacks")
        << QByteArray(R"({"user_info": {"username": null, "created_at": "", "status": "  ",
                          "active_cons": null, "max_connections": null, "exp_date": null,
                          "is_trial": null}})")
        << fallbacks;
    // From here on a successful response has the wrong shape. That still ends in fallbacks, unlike
    // a status 500, which leaves the fields empty.
    QTest::newRow("no user_info") << QByteArray(R"({"server_info": {"url": "x"}})") << fallbacks;
    QTest::newRow("user_info not an object") << QByteArray(R"({"user_info": "alice"})") << fallbacks;
    // The array holds a well-formed answer for "bob", which must not be dug out: the name stays
    // "alice".
    QTest::newRow("answer not an object")
        << QByteArray(R"([{"user_info": {"username": "bob"}}])") << fallbacks;
    QTest::newRow("answer not JSON") << QByteArray("<html>maintenance</html>") << fallbacks;
    QTest::newRow("a date no date can hold is shown as sent, the rest stays")
        << QByteArray(R"({"user_info": {"username": "alice", "created_at": "1735689600", "status": "Active",
                          "active_cons": "0", "max_connections": "2", "exp_date": "99999999999999",
                          "is_trial": "0"}})")
        << QStringList{"alice", "01/01/2025", "Active", "0", "2", "99999999999999", "no"};
}

void AccountControllerTest::answerFillsTheFieldsFromUserInfo()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);

    // Dates are shown in local time. In a zone west of UTC the first row's creation date would
    // read 31/12/2024.
    const ScopedTimeZone utc("UTC0");
    storeAccount(origin());
    answerWith(answer);
    AccountController controller;
    // Loading is already true before start(), so the wait below cannot pass merely because nothing
    // has begun.
    QVERIFY(controller.loading());
    controller.start();
    QTRY_VERIFY(!controller.loading());

    // Same order as the "expected" column; the two lists are compared position by position.
    const QStringList shown{controller.userName(),       controller.creationDate(),
                            controller.status(),         controller.activeConnections(),
                            controller.maxConnections(), controller.expiryDate(),
                            controller.trial()};
    QCOMPARE(shown, expected);
    // The colours come from the saved record, so they are the same for every row. "#102030" has no
    // alpha and becomes opaque, while "#80A0B0C0" keeps its 80.
    QCOMPARE(controller.darkColor().rgba(), 0xFF102030u);
    QCOMPARE(controller.themeColor().rgba(), 0x80A0B0C0u);
    QCOMPARE(controller.iconUrl(), "http://127.0.0.1:1/icon.png");
    // For the first row this is "1 / 3", for the fallback rows "0 / --".
    QCOMPARE(controller.connectionsText(), expected.at(3) + " / " + expected.at(4));
    // One load sends one request, even when the answer turns out to be unusable.
    QCOMPARE(m_server->requestLog().size(), 1);
}

void AccountControllerTest::requestCarriesOnlyTheCredentials()
{
    storeAccount(origin());
    answerWith(R"({"user_info": {"status": "active"}})");
    AccountController controller;
    controller.start();
    QTRY_VERIFY(!controller.loading());

    QCOMPARE(m_server->requestLog().size(), 1);
    const HttpRequest request = m_server->requestLog().constFirst();
    QCOMPARE(request.method, "GET");
    QCOMPARE(request.path, kApiPath);
    const QList<QPair<QString, QString>> query{{"username", kUser}, {"password", kPassword}};
    // Comparing the whole decoded list makes an extra, missing or reordered parameter fail the
    // test.
    QCOMPARE(request.query().queryItems(QUrl::FullyDecoded), query);
    QVERIFY(controller.statusActive());
    QCOMPARE(controller.statusText(), AppStrings::of().active());
}

void AccountControllerTest::failedLoadEndsWithTheSavedUserNameAndLogsNoSecret_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");

    // The body is valid JSON, so only the status code can make this load fail.
    QTest::newRow("status 500") << true << 500 << QByteArray("{}");
    // The status and body are unused in this row, as the request goes to a port other than the
    // test server's.
    QTest::newRow("unreachable host") << false << 0 << QByteArray();
}

void AccountControllerTest::failedLoadEndsWithTheSavedUserNameAndLogsNoSecret()
{
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);

    const QString host = reachable ? origin() : QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    storeAccount(host);
    m_server->route(kApiPath,
                    [status, answer](const HttpRequest&) { return HttpResponse::json(answer, status); });
    AccountController controller;
    controller.start();
    QTRY_VERIFY(!controller.loading());

    QCOMPARE(controller.userName(), kUser);
    // After a failure the raw fields stay empty instead of taking the fallbacks. Only the display
    // text turns an empty status into the localised "unknown".
    QCOMPARE(controller.status(), QString());
    QCOMPARE(controller.expiryDate(), QString());
    QCOMPARE(controller.statusText(), AppStrings::of().unknown());
    QCOMPARE(controller.connectionsText(), " / ");

    const QStringList failures = s_messages.filter(kFailureLine);
    QCOMPARE(failures.size(), 1);
    // Searches every collected message, not just the failure line, since other code may log the
    // address too.
    for (const QString& message : std::as_const(s_messages)) {
        QVERIFY2(!message.contains(kPassword), qPrintable(message));
        QVERIFY2(!message.contains("127.0.0.1"), qPrintable(message));
        QVERIFY2(!message.contains("player_api"), qPrintable(message));
    }
}

// Each row takes away one thing the request needs. Without an account there is no saved name
// either, so the name is empty in that row alone.
void AccountControllerTest::incompleteAccountDataSendsNoRequest_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("userName");

    QTest::newRow("no current account") << "account"
                                        << "";
    QTest::newRow("no stored API URL") << "api url" << kUser;
    QTest::newRow("no password") << "password" << kUser;
}

void AccountControllerTest::incompleteAccountDataSendsNoRequest()
{
    QFETCH(QString, missing);
    QFETCH(QString, userName);

    if (missing != "account")
        storeAccount(origin());
    if (missing == "api url")
        awaitTask(m_platform->preferences->remove(AccountPreferenceKeys::kPlayerApiUrl));
    // Clearing the credential store is enough to lose the password, although storeAccount() put it
    // in the saved item.
    if (missing == "password")
        m_platform->credentials.secrets.clear();
    answerWith(R"({"user_info": {"status": "Active"}})");

    AccountController controller;
    controller.start();
    QTRY_VERIFY(!controller.loading());

    QCOMPARE(m_server->requestLog().size(), 0);
    QCOMPARE(controller.userName(), userName);
    QCOMPARE(controller.userNameText(), userName.isEmpty() ? AppStrings::of().unknown() : userName);
    QCOMPARE(controller.trialText(), AppStrings::of().unknown());
    QCOMPARE(controller.connectionsText(), " / ");
    // A load that cannot be attempted ends quietly and is not logged as a failure.
    QVERIFY(s_messages.filter(kFailureLine).isEmpty());
}

void AccountControllerTest::closingDuringTheRequestCancelsItAndUpdatesNothing()
{
    storeAccount(origin());
    answerWith(R"({"user_info": {"status": "Active"}})");
    // Holding the answer keeps the request open, so the controller is destroyed at a known moment.
    m_server->hold(kApiPath);

    auto controller = std::make_unique<AccountController>();
    controller->start();
    // Without this wait the controller could be gone before its request arrives, and the later
    // check for 0 would prove nothing.
    QTRY_COMPARE(m_server->inFlight(), 1);
    QVERIFY(controller->loading());

    int updates = 0;
    const auto count = [&updates] { ++updates; };
    // Connected after start(), so only signals sent from here on are counted, including those sent
    // during destruction.
    connect(controller.get(), &AccountController::loadingChanged, this, count);
    connect(controller.get(), &AccountController::accountChanged, this, count);
    controller.reset();

    // The client dropped the connection; the server sees the request end without answering it.
    QTRY_COMPARE(m_server->inFlight(), 0);
    // Released only after the connection has ended, then events are processed so that leftover
    // work gets its chance to run before the count is checked.
    m_server->release(kApiPath);
    QCoreApplication::processEvents();
    QCOMPARE(updates, 0);
    QVERIFY(s_messages.filter(kFailureLine).isEmpty());
}

void AccountControllerTest::answerBeyondItsCapIsNotShown()
{
    // Still a valid account answer, only grown to 5 MiB: it must be refused, not read.
    storeAccount(origin());
    answerWith(R"({"user_info": {"status": "Active"}})");
    RouteFault grown{RouteFault::Kind::HugeBody};
    // 5 * 1024 * 1024 is 5,242,880 bytes. The outcome matches a failed load: saved name, empty
    // status and one failure line. Had the body been read, the status would be "Active".
    grown.bodyBytes = 5 * 1024 * 1024;
    m_server->setFault(kApiPath, grown);
    AccountController controller;
    controller.start();
    QTRY_VERIFY(!controller.loading());

    QCOMPARE(controller.userName(), kUser);
    QCOMPARE(controller.status(), QString());
    QCOMPARE(s_messages.filter(kFailureLine).size(), 1);
}

QTEST_GUILESS_MAIN(AccountControllerTest)
#include "tst_account_controller.moc"
