// A machine with no session bus at all, so no Secret Service: the provider accepts the account, but the
// password cannot be kept. The user reads that the system's password store is unavailable, nothing is
// written in clear text, and a saved account's home does not blame the network.
#include "LoginController.h"
#include "ProviderTestSupport.h"
#include "SavedHomeController.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AuthService.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/KeychainCredentialStore.h"
#include "core/player/StreamLinks.h"
#include "core/session/LocalStorageService.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;

namespace {

// The fake account, the login form and the clear-text search share this constant, so the search
// looks for exactly what was typed. Its unusual wording keeps other stored text from matching by
// accident.
const QString kPassword = QStringLiteral("never-in-clear-text-7");

// The folder is made on the first call, which comes from initMain(), and lives until the process
// ends. Every test therefore shares one home, and initTestCase() checks that it could be created.
QTemporaryDir& home()
{
    static QTemporaryDir folder;
    return folder;
}

// Reads each file below the folder whole and looks for the UTF-8 bytes of the text. Hidden entries
// are included because settings often live in dot files. A file that cannot be opened counts as
// not containing the text, and an encoded or split copy would not be found.
bool foundUnder(const QString& folder, const QString& text)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            return true;
    }
    return false;
}

} // namespace

class SignInWithoutPasswordStoreTest : public QObject {
    Q_OBJECT

public:
    // Before the application object: nothing may find a bus, neither by address nor by the runtime folder.
    static void initMain()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // D-Bus can also find or start a session bus through the X display, so clearing the
        // address alone would not be enough.
        qunsetenv("DISPLAY");
        const QByteArray folder = QFile::encodeName(home().path());
        qputenv("HOME", folder);
        qputenv("XDG_RUNTIME_DIR", folder + "/runtime");
        // Config and data paths lie inside the temporary home, so files written there fall under
        // the search in clearTextAnywhere().
        qputenv("XDG_CONFIG_HOME", folder + "/config");
        qputenv("XDG_DATA_HOME", folder + "/data");
        QDir(home().path()).mkpath(QStringLiteral("runtime"));
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signInNamesThePasswordStoreAndKeepsNothing();
    void savedHomeDoesNotClaimANetworkFailure();
    void playingNamesThePasswordStore();

private:
    // A hidden notice reads as empty text, so a message left over from earlier cannot satisfy a
    // comparison.
    QString notice() const
    {
        return NoticeHost::instance().isVisible() ? NoticeHost::instance().text() : QString();
    }
    bool clearTextAnywhere() const;
    // The account an earlier run saved, on the fake provider; its password is not in the record.
    SaveUserItem savedAccount() const
    {
        SaveUserItem item;
        item.name = QStringLiteral("Living room");
        item.userName = QStringLiteral("alice");
        item.providerCode = m_provider->playerHost(0);
        item.dnsUrl = m_provider->playerHost(0);
        return item;
    }

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<KeychainCredentialStore> m_store;
    std::unique_ptr<FakeProvider> m_provider;
    TestClock m_clock;
    std::unique_ptr<BackendDomainService> m_domains;
};

void SignInWithoutPasswordStoreTest::initTestCase()
{
    QVERIFY(home().isValid());
    // A notice has to outlast the waits of up to 30 seconds, or it could be gone before notice()
    // reads it.
    NoticeHost::instance().setDisplayDuration(std::chrono::minutes(10));
}

void SignInWithoutPasswordStoreTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The real store, over no bus at all.
    m_store = std::make_unique<KeychainCredentialStore>(QStringLiteral("Corvane tests"));
    // The store gives up after 10 seconds, well inside the 30 second limits of the tests, so a
    // silent store ends as a store failure and not as a test timeout.
    m_store->setAnswerTimeout(std::chrono::seconds(10));
    // Code may reach the store through the shared pointer or through the platform's services. Both
    // must lead to the same real store, or part of a test would run on the fake one.
    CredentialStore::setShared(m_store.get());
    m_platform->services->credentials = m_store.get();
    // The session, language and notice singletons outlive a single test, so they are put back to a
    // known state here.
    AccountAccess::instance().endSession();
    AppLanguageNotifier::instance().setCode(QStringLiteral("en"));
    NoticeHost::instance().hideCurrent();

    FakeProviderOptions options;
    options.playerOrigins = 1;
    options.portalOrigins = 1;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), kPassword)};
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_clock = TestClock();
    // Built last, because its settings are made from the started provider and the fresh clock.
    m_domains = std::make_unique<BackendDomainService>(
        backendSettings(*m_provider, m_clock, std::make_unique<MemoryBackendDomainStore>()));
}

void SignInWithoutPasswordStoreTest::cleanup()
{
    // Teardown follows use: the domain service goes before the provider it was set up from. The
    // shared pointer leaves m_store, and the platform whose services point at it is destroyed,
    // before the store itself goes.
    m_domains.reset();
    m_provider.reset();
    AccountAccess::instance().endSession();
    CredentialStore::setShared(&m_platform->credentials);
    m_platform.reset();
    m_store.reset();
}

// Looks in two places: the preferences held by the fake platform, and the files under the
// temporary home. A key without a string value counts as empty text.
bool SignInWithoutPasswordStoreTest::clearTextAnywhere() const
{
    const FakePreferencesStore& preferences = *m_platform->preferences;
    for (const QString& key : preferences.keys()) {
        if (preferences.getString(key).value_or(QString()).contains(kPassword))
            return true;
    }
    return foundUnder(home().path(), kPassword);
}

void SignInWithoutPasswordStoreTest::signInNamesThePasswordStoreAndKeepsNothing()
{
    // The login page must be on the stack first, because the controller below takes its page id
    // from the last page.
    Navigator::instance().pushAndRemoveAll(Pages::login());
    AppServices& services = *m_platform->services;
    ProviderPortalOptions portalOptions;
    portalOptions.domains = m_domains.get();
    portalOptions.portalBaseUrl = m_provider->portalBaseUrl(0);
    services.portal = std::make_shared<ProviderPortalService>(std::move(portalOptions));
    auto controller = std::make_unique<LoginController>();
    controller->setPageId(Navigator::instance().pages().last().id);
    controller->setPlaylistName(QStringLiteral("Living room"));
    controller->setCode(m_provider->playerHost(0));
    controller->setUsername(QStringLiteral("alice"));
    controller->setPassword(kPassword);

    // QTest fails the test if an announced message never arrives, so this line also demands that
    // the store failure is logged. It must stand before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store could not")));
    awaitTask(controller->submitLogin(), std::chrono::seconds(30));

    // The provider accepted the account.
    QVERIFY(!m_provider->player().requestLog().isEmpty());
    QCOMPARE(notice(), AppStrings::of().passwordStoreUnavailable());
    QVERIFY(!controller->loading());
    // The user stays on the login page and no current account is recorded, so a failed save leaves
    // no half-made sign-in behind.
    QCOMPARE(Navigator::instance().pages().last().url, Pages::login());
    QVERIFY(!m_platform->preferences->contains(AccountPreferenceKeys::kCurrentUser));
    QVERIFY(!clearTextAnywhere());
}

void SignInWithoutPasswordStoreTest::savedHomeDoesNotClaimANetworkFailure()
{
    // A saved account whose password the store held: the splash read it as empty.
    const SaveUserItem item = savedAccount();
    awaitTask(AccountAccess::instance().bind(item));
    Navigator::instance().pushAndRemoveAll(Pages::savedHome());
    auto controller = std::make_unique<SavedHomeController>();
    controller->setUser(item);
    controller->setCheckOnOpen(true);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store could not")));
    controller->start();
    // This relies on checking() being true once start() returns; otherwise the wait would end
    // before the check had begun.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->checking(), 30000);

    QCOMPARE(notice(), AppStrings::of().passwordStoreUnavailable());
    QVERIFY2(!controller->bannerShown(), "the banner would say the connection failed");
    QCOMPARE(Navigator::instance().pages().last().url, Pages::savedHome());
}

void SignInWithoutPasswordStoreTest::playingNamesThePasswordStore()
{
    // A saved account as an earlier run left it: the record without the password, the password kept by
    // a store that cannot be reached now.
    const SaveUserItem item = savedAccount();
    PreferencesStore& preferences = *m_platform->preferences;
    // The record goes in as the JSON text of an account whose password was never set, so the
    // password can only come from the store.
    awaitTask(preferences.set(AccountPreferenceKeys::kCurrentUser,
                              QString::fromStdString(item.toStoredJson().dump())));
    awaitTask(preferences.set(AccountPreferenceKeys::kActiveHost, m_provider->playerHost(0)));

    const StreamLinks links(std::make_shared<LocalStorageService>());
    // Finding the host also touches the store and logs its failure, yet it must still return a
    // host.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store could not")));
    const QString host = awaitTask(links.playerHost());
    QVERIFY(!host.isEmpty());
    // One ignoreMessage() call covers one message, so readiness() has to report the store failure
    // twice. With a single warning the second expectation would stay open and fail the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store could not")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("credential store could not")));
    const StreamLinks::Readiness readiness = awaitTask(links.readiness(host), std::chrono::seconds(30));

    QCOMPARE(readiness, StreamLinks::Readiness::passwordStoreUnavailable);
    // The refusal shown to the user must be the same text that the sign-in and the saved home
    // give.
    QCOMPARE(StreamLinks::refusalText(readiness), AppStrings::of().passwordStoreUnavailable());
    QVERIFY(!clearTextAnywhere());
}

QTEST_GUILESS_MAIN(SignInWithoutPasswordStoreTest)
#include "tst_sign_in_without_password_store.moc"
