// The login screen's sign-in against the fake provider's portal and player hosts: which branch a code
// takes, the notices of each refusal, what a success stores (account, saved playlist, selection, the
// password in the credential store) and where it leads, the saved playlist list rules, a failed account
// save that keeps the screen, and a screen that closes while a request is under way.
#include "LoginController.h"
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/SavedPlaylistUsers.h"
#include "core/identity/HostUrl.h"
#include "core/json/JsonValues.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AuthService.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QSignalSpy>
#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;
namespace Keys = AccountPreferenceKeys;

namespace {

using Json = nlohmann::ordered_json;

// The tests compare the whole notice text, so these four must equal, character for character, what
// the controller shows under the language code "en" that init() sets.
constexpr auto kFillAllFields = "Please fill all fields";
constexpr auto kWrongCode = "Please enter a valid URL";
constexpr auto kErrorLogin = "Invalid username, password, or server";
constexpr auto kLoginSuccess = "Login successful";
// Stands for the fake's first player host in data rows (its port is only known at run time).
constexpr auto kHostMarker = "<host>";

// dump() without an indent gives compact one-line JSON, and ordered_json keeps the keys in
// insertion order. The same object therefore gives the same text each time, which lets tests
// compare a stored entry as a plain string.
QString text(const Json& value)
{
    return QString::fromStdString(value.dump());
}

QString member(const Json& entry, const char* key)
{
    return JsonValues::text(entry, key);
}

// Builds a saved playlist entry for seeding the store. Code and user name go in exactly as given,
// spaces included, so a test can plant an entry whose stored spelling differs from its trimmed
// one.
Json entryObject(const char* code, const char* user, const QString& host)
{
    return Json{{"playlistName", "Saved"},  {"username", user},
                {"portalCode", code},       {"activeHost", host.toStdString()},
                {"streamType", "m3u_plus"}, {"serverDetails", Json::object()}};
}

// Fails the account save the way a broken store would, without touching anything.
class ThrowingAccountStore final : public LocalStorageService {
public:
    QCoro::Task<void> saveLoginResult(AuthResult, CommitCheck = {}) const override
    {
        throw std::runtime_error("account records unavailable");
        // Not reached, but the keyword makes this function a coroutine. The exception is then kept
        // in the returned task and surfaces where the task is awaited, as with a save that fails
        // while it runs.
        co_return;
    }
    // Both reads answer as if no account were stored, so this store shows no account from
    // elsewhere.
    QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> getPlayerApiUrl() const override { co_return std::nullopt; }
};

// Names the place where saving breaks after the provider has accepted the login.
// failedAccountSaveKeepsTheScreen() turns each value into a concrete fault.
enum class SaveFault { credentialStore, preferences, accountStore };

} // namespace

// QTest::addColumn() accepts only types known to the meta-type system. The macro specialises a
// global template, so it has to stand outside the namespaces, after the enum.
Q_DECLARE_METATYPE(SaveFault)

class LoginControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each data row. Every row
    // therefore gets its own platform, provider and controller.
    void initTestCase();
    void init();
    void cleanup();

    void codeChoosesTheBranch_data();
    void codeChoosesTheBranch();
    void blankFieldSendsNothing_data();
    void blankFieldSendsNothing();
    void unreachablePortalShowsTheLanguagesMessage_data();
    void unreachablePortalShowsTheLanguagesMessage();
    void refusalsShowTheirNoticeAndStoreNothing_data();
    void refusalsShowTheirNoticeAndStoreNothing();
    void successStoresTheAccountAndOpensTheDownload_data();
    void successStoresTheAccountAndOpensTheDownload();
    void surroundingSpacesAreNeitherSentNorSaved();
    void sameCodeAndUserReplacesTheEntryInPlace();
    void storedTextsThatAreNotEntries();
    void savedPlaylistCountCountsEveryStoredText_data();
    void savedPlaylistCountCountsEveryStoredText();
    void failedAccountSaveKeepsTheScreen_data();
    void failedAccountSaveKeepsTheScreen();
    void closedScreenIsLeftAlone_data();
    void closedScreenIsLeftAlone();
    void secondLoginWhileSigningInIsIgnored();
    void backControlClosesOnlyOverAnotherScreen_data();
    void backControlClosesOnlyOverAnotherScreen();

private:
    std::unique_ptr<LoginController> makeController(std::shared_ptr<AccountStore> accounts = {});
    // The default user and password are those of the active account that init() gives the fake
    // provider, so fill() with just a code describes a login that the provider accepts.
    void fill(const QString& code, const QString& user = QStringLiteral("alice"),
              const QString& password = QStringLiteral("s3cret"),
              const QString& playlistName = QStringLiteral("Living room"));
    // Waits for the whole sign-in, not just its start, so a test can check the stores, notice and
    // page stack straight afterwards.
    void login() { awaitTask(m_controller->submitLogin(), 20s); }
    QString host(int index = 0) const { return m_provider->playerHost(index); }
    // Expected hosts go through the same normalisation as the saved ones. A comparison with the
    // raw host() could fail over spelling alone.
    QString normalizedHost(int index = 0) const { return HostUrl::normalize(host(index)); }
    // Takes the code by value because replace() edits the string in place. A code without the
    // marker, such as "demo", comes back unchanged.
    QString withHost(QString code) const { return code.replace(QLatin1String(kHostMarker), host()); }
    FakePreferencesStore& preferences() { return *m_platform->preferences; }
    QStringList storedEntryTexts() { return SavedPlaylistUsers::readTexts(preferences()); }
    // Needs an existing index and a text that is valid JSON: at() does not accept an index out of
    // range, and parse() throws on malformed text.
    Json storedEntry(int index) { return Json::parse(storedEntryTexts().at(index).toStdString()); }
    // A hidden notice counts as empty, so a text left over from an earlier notice cannot satisfy a
    // comparison.
    QString notice() const
    {
        return NoticeHost::instance().isVisible() ? NoticeHost::instance().text() : QString();
    }
    int requestsTo(LoopbackHttpServer& server) const { return int(server.requestLog().size()); }
    // Compares the page id rather than the URL, so the test asks for the very page it opened, not
    // just for some login page on top.
    bool stillOnTheLoginPage() const
    {
        const auto& pages = Navigator::instance().pages();
        return !pages.isEmpty() && pages.last().id == m_loginPageId;
    }

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
    TestClock m_clock;
    // makeController() hands the portal service a plain pointer to this object, so it must stay
    // alive for as long as a provider lookup can run.
    std::unique_ptr<BackendDomainService> m_domains;
    // Shared by the fake portal and the portal service under test. Both sides must be given the
    // same value, so it is made once per row and kept here.
    QByteArray m_secret;
    std::unique_ptr<LoginController> m_controller;
    // Id of the login page that the controller belongs to. A test that pushes another login page
    // must update this and the controller's page id together.
    int m_loginPageId = 0;
};

void LoginControllerTest::initTestCase()
{
    // Long enough that no notice disappears while a test looks at it.
    NoticeHost::instance().setDisplayDuration(std::chrono::minutes(10));
}

// The navigator, notice host, account access and language notifier are shared by the whole
// process, so what the previous row left in them is reset here, next to building the row's own
// objects.
void LoginControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    AccountAccess::instance().endSession();
    AppLanguageNotifier::instance().setCode(QStringLiteral("en"));
    NoticeHost::instance().hideCurrent();

    m_secret = throwAwaySecret();
    FakeProviderOptions options;
    // Two player hosts let a test seed entries with the second one and then see that a new login
    // saves the first.
    options.playerOrigins = 2;
    options.portalOrigins = 1;
    options.portalSecret = m_secret;
    options.portalEncrypted = true;
    // The password "pw" is correct for this account, so a refusal of bob comes from the "Expired"
    // status and not from the password.
    FakeAccount blocked = FakeAccount::active(QStringLiteral("bob"), QStringLiteral("pw"));
    blocked.status = QStringLiteral("Expired");
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret")), blocked};
    m_provider = std::make_unique<FakeProvider>(options);
    // If the servers do not start, the row fails here with their error and Qt Test skips its test
    // function. cleanup() still runs, and resetting the pointers that are still empty does no
    // harm.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_clock = TestClock();
    // Each row gets a new in-memory store, so no domain remembered in one row can steer the next.
    m_domains = std::make_unique<BackendDomainService>(
        backendSettings(*m_provider, m_clock, std::make_unique<MemoryBackendDomainStore>()));

    // The login screen is the only page, as when the splash shows it.
    Navigator::instance().pushAndRemoveAll(Pages::login());
    // The id exists only after the push, and makeController() passes it on, so the order push,
    // read id, create controller has to stay.
    m_loginPageId = Navigator::instance().pages().last().id;
    m_controller = makeController();
}

// The controller goes first, because its services work with the domains and the provider that are
// released after it. The platform, which owns the service set, goes last.
void LoginControllerTest::cleanup()
{
    m_controller.reset();
    m_domains.reset();
    m_provider.reset();
    AccountAccess::instance().endSession();
    AppLanguageNotifier::instance().setCode(QStringLiteral("en"));
    m_platform.reset();
}

// Puts fresh portal and auth services into the platform's service set and then creates the
// controller, so the replacements are in place before it exists. Needs the platform, provider,
// domains, secret and page id from init(). An empty accounts pointer leaves the platform's own
// account store in use.
std::unique_ptr<LoginController> LoginControllerTest::makeController(std::shared_ptr<AccountStore> accounts)
{
    ProviderPortalOptions portalOptions;
    portalOptions.domains = m_domains.get();
    portalOptions.portalBaseUrl = m_provider->portalBaseUrl(0);
    portalOptions.secret = secretOf(QString::fromLatin1(m_secret));
    AuthServiceOptions authOptions;
    // A tenth of the 20 s that login() waits, so a host that does not answer can be given up
    // before the test's own wait runs out.
    authOptions.loginTimeout = 2s;
    authOptions.clock = m_clock.clock();

    AppServices& services = *m_platform->services;
    services.portal = std::make_shared<ProviderPortalService>(std::move(portalOptions));
    services.auth = std::make_shared<AuthService>(services.xtream, authOptions);
    if (accounts)
        services.accounts = std::move(accounts);
    auto controller = std::make_unique<LoginController>();
    controller->setPageId(m_loginPageId);
    return controller;
}

void LoginControllerTest::fill(const QString& code, const QString& user, const QString& password,
                               const QString& playlistName)
{
    m_controller->setPlaylistName(playlistName);
    m_controller->setCode(code);
    m_controller->setUsername(user);
    m_controller->setPassword(password);
}

// The characters of the code decide, not whether the portal knows it: "Demo42" is unknown there
// and must still be looked up, while a code with a dot, colon or slash is treated as an address.
void LoginControllerTest::codeChoosesTheBranch_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("viaPortal");

    QTest::newRow("letters and digits: known code") << "demo" << true;
    QTest::newRow("letters and digits: unknown code") << "Demo42" << true;
    QTest::newRow("dot") << "127.0.0.1" << false;
    // Has a colon but no dot or slash, so this row shows that the colon is enough by itself. The
    // next row does the same for the slash.
    QTest::newRow("colon") << "localhost:1" << false;
    QTest::newRow("slash") << "localhost/panel" << false;
    QTest::newRow("scheme separator") << kHostMarker << false;
}

void LoginControllerTest::codeChoosesTheBranch()
{
    QFETCH(QString, code);
    QFETCH(bool, viaPortal);
    fill(withHost(code));

    login();

    // The portal's request log reveals the branch, so the login itself need not succeed. This
    // allows rows whose address leads to none of the fake's hosts.
    QCOMPARE(requestsTo(m_provider->portal(0)) > 0, viaPortal);
    QVERIFY(!m_controller->loading());
}

void LoginControllerTest::blankFieldSendsNothing_data()
{
    QTest::addColumn<QString>("playlistName");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    // Each row blanks one field and keeps the other three acceptable, so the refusal can only come
    // from that field. Spaces and tabs count as blank, just like the empty text.
    QTest::newRow("playlist name") << " \t "
                                   << "demo"
                                   << "alice"
                                   << "s3cret";
    QTest::newRow("code") << "Living room"
                          << "   "
                          << "alice"
                          << "s3cret";
    QTest::newRow("user name") << "Living room"
                               << "demo"
                               << ""
                               << "s3cret";
    QTest::newRow("password") << "Living room"
                              << "demo"
                              << "alice"
                              << "  ";
}

void LoginControllerTest::blankFieldSendsNothing()
{
    QFETCH(QString, playlistName);
    QFETCH(QString, code);
    QFETCH(QString, user);
    QFETCH(QString, password);
    fill(code, user, password, playlistName);
    // Attached before the login, so even a brief switch of the loading state on and off would be
    // counted. Zero changes means the fields are checked before loading starts.
    QSignalSpy loadingChanges(m_controller.get(), &LoginController::loadingChanged);

    login();

    QCOMPARE(notice(), QString::fromLatin1(kFillAllFields));
    QCOMPARE(loadingChanges.count(), 0);
    // Covers the portal and the player hosts, since a blank field must stop both branches.
    for (LoopbackHttpServer* server : m_provider->servers())
        QCOMPARE(requestsTo(*server), 0);
    QCOMPARE(preferences().writeCount, 0);
}

void LoginControllerTest::unreachablePortalShowsTheLanguagesMessage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    QTest::newRow("English") << "en"
                             << "Unable to reach the sign-in service. Please try again.";
    QTest::newRow("Arabic") << "ar" << QStringLiteral("تعذّر الاتصال بخدمة تسجيل الدخول. أعد المحاولة.");
    QTest::newRow("another language gets English")
        << "de"
        << "Unable to reach the sign-in service. Please try again.";
}

void LoginControllerTest::unreachablePortalShowsTheLanguagesMessage()
{
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // The controller was already built under "en" in init(), so the Arabic row also shows that the
    // message follows the language at the time of the login.
    AppLanguageNotifier::instance().setCode(language);
    // The portal drops the connection instead of answering. This differs from a code it does not
    // know, which is an answer and leads to the wrong-code notice.
    for (int i = 0; i < m_provider->portalCount(); ++i)
        m_provider->portal(i).setFault("/api/v1/", faults::closeConnection());
    fill(QStringLiteral("demo"));

    login();

    QCOMPARE(notice(), expected);
    QVERIFY(!m_controller->loading());
    // Without an answer to the lookup there is no host to sign in at, so the player host must not
    // be contacted.
    QCOMPARE(requestsTo(m_provider->player(0)), 0);
    QVERIFY(stillOnTheLoginPage());
}

void LoginControllerTest::refusalsShowTheirNoticeAndStoreNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");

    // The portal is reachable here and answers that the code is unknown, so the notice speaks of
    // the code and not of the connection.
    QTest::newRow("code unknown to the portal") << "nope"
                                                << "alice"
                                                << "s3cret" << kWrongCode;
    QTest::newRow("wrong password at the provider's hosts") << "demo"
                                                            << "alice"
                                                            << "wrong" << kErrorLogin;
    QTest::newRow("blocked account at the provider's hosts") << "demo"
                                                             << "bob"
                                                             << "pw" << kErrorLogin;
    QTest::newRow("wrong password at a direct address") << kHostMarker << "alice"
                                                        << "wrong" << kErrorLogin;
    QTest::newRow("blocked account at a direct address") << kHostMarker << "bob"
                                                         << "pw" << kErrorLogin;
}

void LoginControllerTest::refusalsShowTheirNoticeAndStoreNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    fill(withHost(code), user, password);

    login();

    QCOMPARE(notice(), expected);
    QVERIFY(!m_controller->loading());
    // Expects no key at all, which also rules out a half-saved state such as a selection without
    // its entry.
    QCOMPARE(preferences().keys(), QStringList());
    QVERIFY(m_platform->credentials.secrets.isEmpty());
    QVERIFY(stillOnTheLoginPage());
}

void LoginControllerTest::successStoresTheAccountAndOpensTheDownload_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("direct");

    QTest::newRow("direct address") << kHostMarker << true;
    QTest::newRow("provider code") << "demo" << false;
}

void LoginControllerTest::successStoresTheAccountAndOpensTheDownload()
{
    QFETCH(QString, code);
    QFETCH(bool, direct);
    fill(withHost(code));

    login();

    QCOMPARE(notice(), QString::fromLatin1(kLoginSuccess));
    QVERIFY(!m_controller->loading());
    QCOMPARE(requestsTo(m_provider->portal(0)) > 0, !direct);

    // Reads through a new LocalStorageService, so the account comes from the stores and not from
    // the controller's memory. The password is returned in full, although the loop further down
    // shows that no preference contains it.
    const auto current = awaitTask(LocalStorageService().getCurrentUser());
    QVERIFY(current);
    QCOMPARE(current->userName, QStringLiteral("alice"));
    QCOMPARE(current->password, QStringLiteral("s3cret"));

    // One entry, stored as one text holding the JSON array, without its password.
    const auto stored = SavedPlaylistUsers::readStoredTexts(preferences());
    QVERIFY(stored);
    QCOMPARE(stored->form, SavedPlaylistUsers::StoredForm::jsonArrayText);
    QCOMPARE(stored->texts.size(), 1);
    const Json entry = storedEntry(0);
    QVERIFY(!entry.contains("password"));
    // A direct login has no provider code, so the normalised host takes its place in the entry and
    // in the selection key.
    const QString portalCode = direct ? normalizedHost() : QStringLiteral("demo");
    QCOMPARE(member(entry, "playlistName"), QStringLiteral("Living room"));
    QCOMPARE(member(entry, "username"), QStringLiteral("alice"));
    QCOMPARE(member(entry, "portalCode"), portalCode);
    QCOMPARE(member(entry, "accountType"),
             direct ? QStringLiteral("directUrl") : QStringLiteral("providerCode"));
    QCOMPARE(member(entry, "activeHost"), normalizedHost());
    QCOMPARE(member(entry, "streamType"), QStringLiteral("m3u_plus"));
    // The icon and colours are expected only after a portal lookup. For a direct address just the
    // server name is checked.
    if (direct) {
        QCOMPARE(member(entry, "serverName"), QStringLiteral("Corvane"));
    } else {
        QCOMPARE(member(entry, "serverName"), QStringLiteral("Corvane Test Provider"));
        QCOMPARE(member(entry, "serverIcon"), host() + QStringLiteral("/images/provider-icon.png"));
        QCOMPARE(member(entry, "themeColorHex"), QStringLiteral("#F2AA4C"));
        QCOMPARE(member(entry, "darkColorHex"), QStringLiteral("#101820"));
    }

    // The key joins code, user name and host with "|". For "demo" it is "demo|alice|" plus the
    // host; for a direct address the host stands at both ends. The same key marks the selection
    // and files the password in the credential store.
    const QString selectedKey = portalCode + QStringLiteral("|alice|") + normalizedHost();
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey).value_or(QString()), selectedKey);
    QCOMPARE(m_platform->credentials.secrets.value(selectedKey), QStringLiteral("s3cret"));
    // Looks through every preference, not just the account keys. A value that is no plain text is
    // read as a list and joined, so a password inside a list would be found too.
    for (const QString& key : preferences().keys()) {
        const auto value = preferences().getString(key).value_or(
            preferences().getStringList(key).value_or(QStringList()).join(QLatin1Char('\n')));
        QVERIFY2(!value.contains(QLatin1String("s3cret")), qPrintable(key));
    }

    const auto& pages = Navigator::instance().pages();
    // The login page is replaced rather than covered, so going back from the download page cannot
    // lead to it.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.last().url, Pages::downloadData());
    // Checks each property of the sign-in mode by its key. Further properties on the page do not
    // fail the test.
    const QVariantMap signInMode = Pages::downloadSignInMode();
    for (auto it = signInMode.cbegin(); it != signInMode.cend(); ++it)
        QCOMPARE(pages.last().properties.value(it.key()), it.value());
}

void LoginControllerTest::surroundingSpacesAreNeitherSentNorSaved()
{
    fill(QStringLiteral("  demo "), QStringLiteral(" alice "), QStringLiteral("  s3cret  "),
         QStringLiteral("  Living room  "));

    login();

    QCOMPARE(notice(), QString::fromLatin1(kLoginSuccess));
    const auto requests = m_provider->player(0).requestLog();
    QVERIFY(!requests.isEmpty());
    // The query item is read in decoded form, so spaces sent along with the password would show up
    // here.
    QCOMPARE(requests.last().query().queryItemValue(QStringLiteral("password")), QStringLiteral("s3cret"));
    QVERIFY(requests.last().path.endsWith("/player_api.php"));
    QCOMPARE(m_provider->portal(0).requestLog().last().path, QByteArray("/api/v1/providers/demo"));

    const Json entry = storedEntry(0);
    QCOMPARE(member(entry, "playlistName"), QStringLiteral("Living room"));
    QCOMPARE(member(entry, "username"), QStringLiteral("alice"));
    QCOMPARE(member(entry, "portalCode"), QStringLiteral("demo"));
    // Built from the trimmed values: "  demo " and " alice " must end up under "demo|alice|" plus
    // the host. An untrimmed part would file the password under a key that nothing looks up later.
    const QString selectedKey = QStringLiteral("demo|alice|") + normalizedHost();
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey).value_or(QString()), selectedKey);
    QCOMPARE(m_platform->credentials.secrets.value(selectedKey), QStringLiteral("s3cret"));
    QCOMPARE(awaitTask(LocalStorageService().getCurrentUser())->password, QStringLiteral("s3cret"));
}

void LoginControllerTest::sameCodeAndUserReplacesTheEntryInPlace()
{
    const Json other = entryObject("demo", "zoe", normalizedHost(1));
    // Matched by the trimmed code and user name; the host takes no part.
    const Json earlier = entryObject(" demo ", "alice ", normalizedHost(1));
    const Json duplicate = entryObject("demo", "alice", QStringLiteral("http://third.invalid"));
    const Json elsewhere = entryObject("other", "alice", normalizedHost(1));
    // The old password lies under the entry's stored spelling, spaces included. Removing it
    // therefore needs a key made from the stored texts and not from the trimmed ones.
    const QString earlierKey = QStringLiteral(" demo |alice |") + normalizedHost(1);
    const QString duplicateKey = QStringLiteral("demo|alice|http://third.invalid");
    const QString otherKey = QStringLiteral("demo|zoe|") + normalizedHost(1);
    awaitTask(preferences().setStringList(Keys::kSavedPlaylistUsers,
                                          {text(other), text(earlier), text(duplicate), text(elsewhere)}));
    m_platform->credentials.secrets = {{earlierKey, "old"}, {duplicateKey, "older"}, {otherKey, "zoes"}};
    fill(QStringLiteral("demo"));

    login();

    const QStringList texts = storedEntryTexts();
    // Four entries become three: zoe stays at 0, the new login takes the place of the first match
    // at 1, the duplicate that was at 2 disappears, and the entry with the code "other" moves up
    // from 3 to 2.
    QCOMPARE(texts.size(), 3);
    // Compared as whole text: an entry that does not match must be written back exactly as it was,
    // not rebuilt from its parsed members.
    QCOMPARE(texts.at(0), text(other));
    QCOMPARE(member(storedEntry(1), "username"), QStringLiteral("alice"));
    QCOMPARE(member(storedEntry(1), "activeHost"), normalizedHost(0));
    QCOMPARE(texts.at(2), text(elsewhere));

    const QString newKey = QStringLiteral("demo|alice|") + normalizedHost(0);
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey).value_or(QString()), newKey);
    QCOMPARE(m_platform->credentials.secrets.value(newKey), QStringLiteral("s3cret"));
    // The passwords of both replaced entries must go as well, or they would remain in the
    // credential store with no entry pointing to them. The password for zoe is left as it was.
    QVERIFY(!m_platform->credentials.secrets.contains(earlierKey));
    QVERIFY(!m_platform->credentials.secrets.contains(duplicateKey));
    QCOMPARE(m_platform->credentials.secrets.value(otherKey), QStringLiteral("zoes"));
}

void LoginControllerTest::storedTextsThatAreNotEntries()
{
    const Json kept = entryObject("other", "zoe", normalizedHost(1));
    // Every element is a text, even "7" and "[1, 2]", because the stored array holds JSON texts
    // rather than nested values. It is saved as one string, unlike the string list used in the
    // previous test.
    Json array = Json::array({"not json {", "[1, 2]", "\"just a text\"", "7", text(kept).toStdString()});
    awaitTask(preferences().setString(Keys::kSavedPlaylistUsers, text(array)));
    fill(QStringLiteral("demo"));

    login();

    const QStringList texts = storedEntryTexts();
    // Of five texts, the three that parse to something other than an object are dropped: the
    // array, the string and the number. The unparseable one is kept as it is, and the new entry
    // goes to the end, giving 1 + 1 + 1 = 3.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(0), QStringLiteral("not json {"));
    QCOMPARE(texts.at(1), text(kept));
    QCOMPARE(member(storedEntry(2), "username"), QStringLiteral("alice"));
}

void LoginControllerTest::savedPlaylistCountCountsEveryStoredText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("count");

    // An invalid QVariant stands for a preference that was never written, which differs from the
    // blank text two rows before the end.
    QTest::newRow("nothing stored") << QVariant() << 0;
    QTest::newRow("text list, unreadable texts too") << QVariant(QStringList{"{}", "garbage", "[1]"}) << 3;
    // The outer array has two elements, so the count is 2 even though "garbage" is no JSON. Blank
    // text and a JSON object are not arrays and count as 0.
    QTest::newRow("one text holding a JSON array") << QVariant(QStringLiteral(R"(["{}", "garbage"])")) << 2;
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << 0;
    QTest::newRow("JSON object text") << QVariant(QStringLiteral(R"({"a": 1})")) << 0;
}

void LoginControllerTest::savedPlaylistCountCountsEveryStoredText()
{
    QFETCH(QVariant, stored);
    QFETCH(int, count);
    // The variant's type decides how the value is written: as a string list, as one string, or not
    // at all when it is invalid.
    if (stored.typeId() == QMetaType::QStringList)
        awaitTask(preferences().setStringList(Keys::kSavedPlaylistUsers, stored.toStringList()));
    else if (stored.isValid())
        awaitTask(preferences().setString(Keys::kSavedPlaylistUsers, stored.toString()));

    // The controller was created in init(), before the preference was seeded, so start() must come
    // after the writing for the count to reflect it.
    m_controller->start();

    QCOMPARE(m_controller->savedPlaylistCount(), count);
}

void LoginControllerTest::failedAccountSaveKeepsTheScreen_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<QString>("notice");

    // The provider accepted: the notice names what failed on this machine.
    QTest::newRow("credential store refuses: the password store is named")
        << SaveFault::credentialStore << QStringLiteral("The system's password store is unavailable");
    QTest::newRow("preferences cannot persist: this device could not save")
        << SaveFault::preferences << QStringLiteral("Could not save on this device");
    // An ordinary exception from the account store ends in the same notice as a refused login,
    // while the other two faults get a message of their own.
    QTest::newRow("account store throws") << SaveFault::accountStore << QString::fromLatin1(kErrorLogin);
}

void LoginControllerTest::failedAccountSaveKeepsTheScreen()
{
    QFETCH(SaveFault, fault);
    QFETCH(QString, notice);
    switch (fault) {
    case SaveFault::credentialStore:
        m_platform->credentials.failing = true;
        break;
    case SaveFault::preferences:
        preferences().failWrites = true;
        break;
    case SaveFault::accountStore:
        // Replaces the controller, so fill() has to come after this switch; fields filled in
        // earlier would be lost with the old one.
        m_controller = makeController(std::make_shared<ThrowingAccountStore>());
        break;
    }
    fill(QStringLiteral("demo"));

    login();

    // The local variable hides the method of the same name, hence this->. Only the beginning is
    // compared, so the notice may go on with further detail.
    QVERIFY2(this->notice().startsWith(notice), qPrintable(this->notice()));
    QVERIFY(!m_controller->loading());
    QVERIFY(!preferences().contains(Keys::kSavedPlaylistUsers));
    QVERIFY(!preferences().contains(Keys::kSelectedUserKey));
    QVERIFY(stillOnTheLoginPage());
    QCOMPARE(Navigator::instance().depth(), 1);
}

void LoginControllerTest::closedScreenIsLeftAlone_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("holdPortal");

    QTest::newRow("during the provider lookup") << "demo" << true;
    QTest::newRow("during the sign-in") << kHostMarker << false;
}

void LoginControllerTest::closedScreenIsLeftAlone()
{
    QFETCH(QString, code);
    QFETCH(bool, holdPortal);
    LoopbackHttpServer& server = holdPortal ? m_provider->portal(0) : m_provider->player(0);
    const QByteArray held = holdPortal ? QByteArray("/api/v1/providers/") : QByteArray("/player_api.php");
    server.hold(held);
    fill(withHost(code));

    QCoro::Task<void> signingIn = m_controller->submitLogin();
    // Runs the event loop until the request has reached the server. Destroying the controller
    // before that would test a login that had not yet sent anything.
    QTRY_COMPARE(server.inFlight(), 1);
    QVERIFY(m_controller->loading());
    // The suspended coroutine outlives the controller here. Once the answer comes, it must notice
    // this before it touches a member, stores anything or navigates.
    m_controller.reset();
    server.release(held);
    // Lets the coroutine run to its end first, so a late write, notice or page change would
    // already have happened when the checks below look for it.
    awaitTask(std::move(signingIn), 20s);

    // The answer arrived to no one: nothing stored, nothing shown, nowhere gone.
    if (!holdPortal)
        QTRY_COMPARE(server.inFlight(), 0);
    QCOMPARE(preferences().keys(), QStringList());
    QVERIFY(!NoticeHost::instance().isVisible());
    QVERIFY(stillOnTheLoginPage());
}

void LoginControllerTest::secondLoginWhileSigningInIsIgnored()
{
    m_provider->player(0).hold("/player_api.php");
    fill(host());

    QCoro::Task<void> first = m_controller->submitLogin();
    QTRY_COMPARE(m_provider->player(0).inFlight(), 1);
    // Calls login() while the first attempt is held at the server, so the controller is certainly
    // still signing in. Nothing is awaited for this second call, as it is expected to do nothing.
    m_controller->login();
    m_provider->player(0).release("/player_api.php");
    awaitTask(std::move(first), 20s);

    // One successful login at a direct address sends one player request, so a second attempt that
    // got through would raise the count to 2.
    QCOMPARE(requestsTo(m_provider->player(0)), 1);
    QCOMPARE(notice(), QString::fromLatin1(kLoginSuccess));
}

void LoginControllerTest::backControlClosesOnlyOverAnotherScreen_data()
{
    QTest::addColumn<bool>("overSavedPlaylists");

    QTest::newRow("opened from the saved playlists") << true;
    QTest::newRow("first screen") << false;
}

void LoginControllerTest::backControlClosesOnlyOverAnotherScreen()
{
    QFETCH(bool, overSavedPlaylists);
    if (overSavedPlaylists) {
        Navigator::instance().pushAndRemoveAll(Pages::usersList());
        Navigator::instance().push(Pages::login());
        m_loginPageId = Navigator::instance().pages().last().id;
        // The login page pushed here has a new id, and the controller still carries the one from
        // init(), so it must be told before it is asked to close its page.
        m_controller->setPageId(m_loginPageId);
    }

    m_controller->goBack();

    QCOMPARE(stillOnTheLoginPage(), !overSavedPlaylists);
    // One page remains in both rows, for different reasons: two pages less the closed login page,
    // or a single login page that stays. The check above tells the two cases apart.
    QCOMPARE(Navigator::instance().pages().size(), 1);
}

// Creates a QCoreApplication without any GUI, which is enough for the event loop that the local
// servers and awaited tasks need. The moc include below it is required because the Q_OBJECT class
// is declared in a source file.
QTEST_GUILESS_MAIN(LoginControllerTest)
#include "tst_login_controller.moc"
