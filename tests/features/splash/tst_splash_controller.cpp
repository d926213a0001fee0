/*
 * Drives a SplashController through its start-up check with stored preferences, a fake platform
 * and a scripted validator, then reads the result from the page on top of the navigator, the panel
 * texts and the account session. A test stores an account and sets the verdict first, then calls
 * makeController, which puts the scripted validator behind the platform's factory, and only then
 * runs startup, start, retry or prepare. An awaited startup has finished before the checks; the
 * other calls are followed by polling, and a held validator lets a test look at the panel in
 * mid-check. Navigator, AccountAccess and the language outlive a single test, so init sets them
 * back each time.
 */
#include "AccountsTestSupport.h"
#include "FakeAccountValidator.h"
#include "SplashController.h"

#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/network/backend/BackendDomainStore.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QDir>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

using namespace AccountsTestSupport;
namespace Keys = AccountPreferenceKeys;

// Who the catalogue in the database belongs to, as `catalog_account_key` records it.
enum class Owner { none, account, other };

// Test data columns travel inside QVariant, so both enums need a metatype before addColumn and
// QFETCH name them. The macro has to stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(SavedAccess)
Q_DECLARE_METATYPE(Owner)

namespace {

// The expected texts are spelled out here instead of being read from AppStrings, so a changed
// wording fails the tests and doesn't pass unnoticed.
const QString kBlockedEnglish = QStringLiteral("Your subscription is not active. Please renew it.");
const QString kInvalidEnglish =
    QStringLiteral("Unable to sign in to any available server. Your account is saved; please retry.");
// Expected for two verdicts: unavailable, and backendUnavailable when the catalogue belongs to
// another account.
const QString kUnverifiedEnglish =
    QStringLiteral("Unable to verify your subscription. Check your connection and retry.");

// Needs at least one page, because constLast has no answer for an empty list. init provides it by
// leaving the splash page in place.
const Navigator::Page& topPage()
{
    return Navigator::instance().pages().constLast();
}

// A subset test: properties beyond the flags don't matter, and an empty set of flags gives true.
bool hasFlags(const QVariantMap& properties, const QVariantMap& flags)
{
    for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
        // A missing key reads as an invalid QVariant, which differs from a flag set to false, so a
        // flag that was left out doesn't count as one that is off.
        if (properties.value(it.key()) != it.value())
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs all functions on one object, so a member keeps its value into the next test or data
// row unless init renews it.
class SplashControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyRouteOfTheFirstCheck_data();
    void everyRouteOfTheFirstCheck();
    void panelTextsFollowTheLanguage_data();
    void panelTextsFollowTheLanguage();
    void retryNeverRefreshesTheDomainListAndReusesTheValidator();
    void retryIsRefusedWhileACheckRuns();
    void startupClearsALeftoverPortalPauseBeforeTheCheck();
    void closedSplashOpensNothingWhenTheValidationEnds();
    void unreadableCatalogueIsSetAsideAndDownloadedAgain_data();
    void unreadableCatalogueIsSetAsideAndDownloadedAgain();
    void loadedCatalogueIsReadWhileThePasswordIsRead_data();
    void loadedCatalogueIsReadWhileThePasswordIsRead();

private:
    SaveUserItem storeAccount(Owner owner, bool loaded);
    std::unique_ptr<SplashController> makeController();

    std::unique_ptr<FakePlatform> m_platform;
    // Shared with the controller through the factory, so a test can change the verdict, hold an
    // answer and read the recorded calls while a check is under way.
    std::shared_ptr<FakeAccountValidator> m_validator;
    // Counts the factory's calls, not the validations: two checks with one reused validator leave
    // it at 1.
    int m_validatorsMade = 0;
    // Counts runs of the begin-startup hook that makeController installs.
    int m_startups = 0;
};

void SplashControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The session is shared by the whole process; without this, an identity or a blocked state
    // from the previous row would reach the next one.
    AccountAccess::instance().endSession();
    appLanguageNotifier().setCode(QStringLiteral("en"));
    // Leaves the splash as the only page. The checks for a depth of 1 build on this: a replaced
    // page keeps the depth at 1, a page pushed on top would make it 2.
    Navigator::instance().pushAndRemoveAll(Pages::splash());
    m_validator = std::make_shared<FakeAccountValidator>();
    m_validatorsMade = 0;
    m_startups = 0;
}

// A test's controller is a local variable and is gone by now, so no controller outlives the
// platform it was started on.
void SplashControllerTest::cleanup()
{
    m_validator.reset();
    m_platform.reset();
}

// Puts a signed-in account into storage and returns it for later identity checks. The writes are
// awaited, so a controller made afterwards finds them finished. Owner::none writes no catalogue
// key here, and loaded = false leaves out the mark for finished initial data.
SaveUserItem SplashControllerTest::storeAccount(Owner owner, bool loaded)
{
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    awaitTask(LocalStorageService().saveLoginResult(success(item)));
    PreferencesStore& preferences = *m_platform->preferences;
    if (owner == Owner::account)
        awaitTask(preferences.setString(Keys::kCatalogAccountKey, accountIdentity(item)));
    // Needs only to differ from accountIdentity(item); that alone makes the catalogue someone
    // else's.
    if (owner == Owner::other)
        awaitTask(preferences.setString(Keys::kCatalogAccountKey, QString(64, QLatin1Char('f'))));
    if (loaded)
        awaitTask(LocalStorageService().markInitialDataLoaded());
    return item;
}

// Has to run before the check starts, since the factory is installed here. The controller is
// returned without having been started, so the caller picks the entry point.
std::unique_ptr<SplashController> SplashControllerTest::makeController()
{
    // Every call hands out the same m_validator. Calls from a first check and from its retries
    // therefore land in one list, in order, even if the controller were to ask for a validator
    // again.
    m_platform->services->makeValidator = [this] {
        ++m_validatorsMade;
        return std::shared_ptr<AccountValidator>(m_validator);
    };
    auto controller = std::make_unique<SplashController>();
    // Only counts, so these tests don't depend on the backend domain work. The co_return makes the
    // lambda a coroutine, and as it never waits, its task is finished on return.
    controller->setBeginStartup([this]() -> QCoro::Task<void> {
        ++m_startups;
        co_return;
    });
    return controller;
}

// A row pairs a stored state with the verdict the validator would give. `validations` counts the
// calls made from the splash itself, `checkOnOpen` is compared only where saved home opens, and
// `message` only where the splash stays.
void SplashControllerTest::everyRouteOfTheFirstCheck_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<SavedAccess>("outcome");
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<int>("validations");
    QTest::addColumn<bool>("checkOnOpen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("offline");

    const auto allowed = SavedAccess::allowed;
    const auto backendDown = SavedAccess::backendUnavailable;
    QTest::newRow("no account: login, nothing validated")
        << false << Owner::none << false << allowed << Pages::login() << 0 << false << QString() << false
        << false;
    // No validation happens on the splash; the saved home page is told through checkOnOpen to make
    // it. The verdict in this row is never asked for.
    QTest::newRow("own loaded catalogue: saved home at once, validated there")
        << true << Owner::account << true << allowed << Pages::savedHome() << 0 << true << QString() << false
        << false;
    // The verdict is a failure on purpose: saved home must still open with 0 validations and
    // without the offline state, which shows that nothing was asked.
    QTest::newRow("loaded catalogue without a recorded owner counts as own")
        << true << Owner::none << true << backendDown << Pages::savedHome() << 0 << true << QString() << false
        << false;
    QTest::newRow("own catalogue not loaded, allowed: start-up download")
        << true << Owner::account << false << allowed << Pages::downloadData() << 1 << false << QString()
        << false << false;
    // The loaded mark doesn't help when the catalogue belongs to another account: the check runs
    // first, and its success leads to a new download.
    QTest::newRow("foreign catalogue, allowed: start-up download")
        << true << Owner::other << true << allowed << Pages::downloadData() << 1 << false << QString()
        << false << false;
    // Read this with the next row. The verdict is the same, but the recorded foreign owner keeps
    // the user on the splash with a message, while a catalogue without an owner opens in saved
    // home with offline set.
    QTest::newRow("foreign catalogue, portal down: message, never the foreign library offline")
        << true << Owner::other << true << backendDown << Pages::splash() << 1 << false << kUnverifiedEnglish
        << false << false;
    // The one validation has already been spent on the splash, so saved home is opened with
    // checkOnOpen false and doesn't repeat it.
    QTest::newRow("no owner, not loaded, portal down: saved home offline without a check")
        << true << Owner::none << false << backendDown << Pages::savedHome() << 1 << false << QString()
        << false << true;
    QTest::newRow("blocked: playback denied and the blocked message")
        << true << Owner::other << false << SavedAccess::blocked << Pages::splash() << 1 << false
        << kBlockedEnglish << true << false;
    QTest::newRow("invalid: the sign-in message")
        << true << Owner::account << false << SavedAccess::invalid << Pages::splash() << 1 << false
        << kInvalidEnglish << false << false;
    QTest::newRow("unavailable: the verification message")
        << true << Owner::account << false << SavedAccess::unavailable << Pages::splash() << 1 << false
        << kUnverifiedEnglish << false << false;
}

void SplashControllerTest::everyRouteOfTheFirstCheck()
{
    QFETCH(bool, stored);
    QFETCH(Owner, owner);
    QFETCH(bool, loaded);
    QFETCH(SavedAccess, outcome);
    QFETCH(QUrl, page);
    QFETCH(int, validations);
    QFETCH(bool, checkOnOpen);
    QFETCH(QString, message);
    QFETCH(bool, blocked);
    QFETCH(bool, offline);

    // Stays empty in the row without an account. Reading *item below is valid only because the
    // rows that validate or open saved home all have `stored` set.
    std::optional<SaveUserItem> item;
    if (stored)
        item = storeAccount(owner, loaded);
    m_validator->outcome = outcome;
    const auto controller = makeController();

    // Returns when the whole first check has ended, so the comparisons below need no polling.
    awaitTask(controller->startup());

    QCOMPARE(m_startups, 1);
    QCOMPARE(Navigator::instance().depth(), 1);
    QCOMPARE(topPage().url, page);
    QCOMPARE(m_validator->calls.size(), validations);
    if (validations > 0) {
        const ValidateOptions& options = m_validator->calls.first().options;
        QVERIFY2(options.allowConfigRefresh, "the first check of a start may refresh the domain list");
        QVERIFY(options.recoverLegacyCode);
        // canCommit is an optional callback, and the splash is expected to leave it empty.
        QVERIFY(!options.canCommit);
        QCOMPARE(accountIdentity(m_validator->calls.first().item), accountIdentity(*item));
    }
    if (page == Pages::savedHome()) {
        const QVariantMap& properties = topPage().properties;
        QCOMPARE(properties.value(QStringLiteral("checkOnOpen")).toBool(), checkOnOpen);
        // Only an opening check may still use the first check's right to refresh the domain list.
        QCOMPARE(properties.value(QStringLiteral("allowConfigRefresh")).toBool(), checkOnOpen);
        // The account travels as a QVariant property. The password is compared by itself, so a
        // page opened with the right account but without its password fails here.
        const auto user = properties.value(QStringLiteral("user")).value<SaveUserItem>();
        QCOMPARE(accountIdentity(user), accountIdentity(*item));
        QCOMPARE(user.password, QStringLiteral("pw"));
        const auto validator =
            properties.value(QStringLiteral("validator")).value<std::shared_ptr<AccountValidator>>();
        // Compares addresses: saved home has to receive the very validator the splash got from the
        // factory, not a new one. The cast gives both sides the same pointer type for QCOMPARE.
        QCOMPARE(validator.get(), static_cast<AccountValidator*>(m_validator.get()));
    }
    if (page == Pages::downloadData())
        QVERIFY(hasFlags(topPage().properties, Pages::downloadStartupMode()));
    // A check that opens no page must end with loading off, the panel visible and Retry on offer;
    // otherwise the user would be stuck here.
    if (page == Pages::splash()) {
        QVERIFY(!controller->loading());
        QVERIFY(controller->panelShown());
        QVERIFY(controller->retryOffered());
        // lastAccess keeps the raw verdict even where the texts coincide: backendUnavailable and
        // unavailable show the same message but are still told apart here.
        QCOMPARE(controller->lastAccess(), std::optional(outcome));
        QCOMPARE(controller->message(), message);
    }
    // The session knows the account on every route, including those where the check was refused,
    // so the blocked state has an account to belong to.
    if (stored)
        QCOMPARE(AccountAccess::instance().identity(), accountIdentity(*item));
    QCOMPARE(AccountAccess::instance().blocked(), blocked);
    QCOMPARE(AccountAccess::instance().isOffline(), offline);
    // Any stored account uses up the first check, even on the routes with 0 validations. Without
    // an account it stays unused.
    QCOMPARE(controller->firstCheck(), !stored);
}

void SplashControllerTest::panelTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<SavedAccess>("outcome");
    QTest::addColumn<QString>("checking");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("retry");

    const QString checkingEnglish = QStringLiteral("Checking account and subscription…");
    const QString checkingArabic = QStringLiteral("جاري التحقق من الحساب والاشتراك…");
    const QString retryArabic = QStringLiteral("إعادة المحاولة");
    const QString retryEnglish = QStringLiteral("Retry");
    QTest::newRow("en blocked") << "en" << SavedAccess::blocked << checkingEnglish << kBlockedEnglish
                                << retryEnglish;
    // German has no panel texts of its own here, so the English ones are expected.
    QTest::newRow("de reads English")
        << "de" << SavedAccess::invalid << checkingEnglish << kInvalidEnglish << retryEnglish;
    QTest::newRow("ar blocked") << "ar" << SavedAccess::blocked << checkingArabic
                                << QStringLiteral("الاشتراك غير نشط. يرجى تجديده.") << retryArabic;
    QTest::newRow("ar invalid")
        << "ar" << SavedAccess::invalid << checkingArabic
        << QStringLiteral("تعذّر الاتصال بجميع السيرفرات المتاحة. بيانات حسابك محفوظة؛ أعد المحاولة.")
        << retryArabic;
    QTest::newRow("ar unavailable") << "ar" << SavedAccess::unavailable << checkingArabic
                                    << QStringLiteral(
                                           "تعذّر التحقق من الاشتراك. تأكد من الاتصال وأعد المحاولة.")
                                    << retryArabic;
}

void SplashControllerTest::panelTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(SavedAccess, outcome);
    QFETCH(QString, checking);
    QFETCH(QString, message);
    QFETCH(QString, retry);

    appLanguageNotifier().setCode(language);
    // A foreign catalogue is needed to see the panel: with the account's own loaded one, the
    // splash would go to saved home without validating.
    storeAccount(Owner::other, true);
    m_validator->outcome = outcome;
    // Must be set before start, or the verdict could arrive before the checking text has been
    // compared.
    m_validator->holding = true;
    const auto controller = makeController();

    controller->start();
    // start doesn't wait for the check, so the recorded call is the sign that the validator has
    // been reached and is now being held.
    QTRY_COMPARE(m_validator->calls.size(), 1);
    QVERIFY(controller->panelShown());
    QVERIFY(!controller->retryOffered());
    QCOMPARE(controller->message(), checking);

    m_validator->release();
    // The held coroutine may resume only in a later turn of the event loop, hence polling for the
    // end of loading.
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(controller->message(), message);
    QCOMPARE(controller->retryText(), retry);
}

// Three checks in a row on one controller: a first one that fails, a retry that fails again, and a
// retry after the stored owner has changed.
void SplashControllerTest::retryNeverRefreshesTheDomainListAndReusesTheValidator()
{
    const SaveUserItem item = storeAccount(Owner::other, true);
    m_validator->outcome = SavedAccess::backendUnavailable;
    const auto controller = makeController();
    awaitTask(controller->startup());
    QVERIFY(controller->retryOffered());

    controller->retry();
    QTRY_COMPARE(m_validator->calls.size(), 2);
    QTRY_VERIFY(!controller->loading());
    // Index 1 is the retry's call. The first call had the right to refresh the domain list, and a
    // retry must not get it back.
    QVERIFY(!m_validator->calls.at(1).options.allowConfigRefresh);
    QCOMPARE(topPage().url, Pages::splash());

    // The stored state changed meanwhile: Retry takes the fast road, still without the refresh right.
    awaitTask(m_platform->preferences->setString(Keys::kCatalogAccountKey, accountIdentity(item)));
    controller->retry();
    // The page is polled this time, not the calls: with an owned, loaded catalogue the splash
    // validates nothing, so the new page is the only sign of the end.
    QTRY_COMPARE(topPage().url, Pages::savedHome());
    // In a first check this flag goes along with checkOnOpen. Here they part: saved home still
    // checks, but the right to refresh was spent by the first check.
    QCOMPARE(topPage().properties.value(QStringLiteral("allowConfigRefresh")).toBool(), false);
    QCOMPARE(topPage().properties.value(QStringLiteral("checkOnOpen")).toBool(), true);
    // One validator and one run of the start-up hook served all three checks.
    QCOMPARE(m_validatorsMade, 1);
    QCOMPARE(m_startups, 1);
}

void SplashControllerTest::retryIsRefusedWhileACheckRuns()
{
    storeAccount(Owner::other, true);
    m_validator->outcome = SavedAccess::unavailable;
    const auto controller = makeController();
    controller->retry(); // before the first check: nothing to retry yet
    QCOMPARE(m_validator->calls.size(), 0);

    awaitTask(controller->startup());
    // Set only after startup has ended. Holding any earlier would leave awaitTask waiting for an
    // answer that is released further down.
    m_validator->holding = true;
    controller->retry();
    QTRY_COMPARE(m_validator->calls.size(), 2);
    QVERIFY(!controller->retryOffered());
    // Pressed while the second validation is held. If it were accepted or queued, a third call
    // would show up after the release, and the final count of 2 would fail.
    controller->retry();
    m_validator->release();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(m_validator->calls.size(), 2);
}

// Runs the real domain service as the start-up hook, over a pause stored beforehand.
// makeController isn't used, because its hook only counts, and without an account no validator is
// needed.
void SplashControllerTest::startupClearsALeftoverPortalPauseBeforeTheCheck()
{
    BackendDomainService service(BackendDomainSettings::fromBuild());
    BackendDomainState paused = BackendDomainState::defaults(QStringLiteral("https://portal.example"),
                                                             QStringLiteral("https://www.example"));
    // Milliseconds since the epoch plus 3600 * 1000 = 3,600,000, so the pause would run for
    // another hour and can't end by itself during the test.
    paused.retryAfter = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    const QString key = QString::fromLatin1(SharedPreferencesBackendDomainStore::kKey);
    awaitTask(m_platform->preferences->setString(key, QString::fromStdString(paused.toJson().dump())));
    auto controller = std::make_unique<SplashController>();
    // The service is captured by reference. It is declared before the controller and so outlives
    // it.
    controller->setBeginStartup([&service] { return service.beginStartup(); });

    awaitTask(controller->startup());

    // Read back from the preferences, not from the service, so this also shows that the cleared
    // pause was saved. A missing key would throw in value().
    const auto stored = BackendDomainState::fromStoredText(m_platform->preferences->getString(key).value());
    QVERIFY(stored);
    QCOMPARE(stored->retryAfter, 0);
    QCOMPARE(topPage().url, Pages::login());
}

// Destroys the controller while its check is still waiting for the validator, then lets the answer
// arrive.
void SplashControllerTest::closedSplashOpensNothingWhenTheValidationEnds()
{
    storeAccount(Owner::other, true);
    // With a foreign catalogue an allowed verdict would open the download page, so a check that
    // went on after the controller's end would show as a changed page.
    m_validator->outcome = SavedAccess::allowed;
    m_validator->holding = true;
    auto controller = makeController();
    controller->start();
    QTRY_COMPARE(m_validator->calls.size(), 1);

    controller.reset();
    m_validator->release();
    // Gives a resumption that was merely queued its chance to run. Without it the checks could
    // pass simply because nothing had happened yet.
    QCoreApplication::processEvents();

    QCOMPARE(Navigator::instance().depth(), 1);
    QCOMPARE(topPage().url, Pages::splash());
}

void SplashControllerTest::unreadableCatalogueIsSetAsideAndDownloadedAgain_data()
{
    QTest::addColumn<QByteArray>("content");

    // SQLite accepts a file of zero bytes as a new, empty database, so a failed opening can't be
    // what reveals this case.
    QTest::newRow("an empty file, which would open as an empty library") << QByteArray();
    // 40 bytes repeated 200 times give 8,000 bytes of text that don't begin with the SQLite
    // header.
    QTest::newRow("not a database") << QByteArray("These are the notes of another program.\n").repeated(200);
}

void SplashControllerTest::unreadableCatalogueIsSetAsideAndDownloadedAgain()
{
    QFETCH(QByteArray, content);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("velnor.sqlite"));
    QFile file(path);
    // Opening for writing creates the file even when the content is empty, which the first row
    // relies on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Replaces the platform's catalogue before a controller is made, so the check meets the
    // damaged file.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(path);
    // The notice host is shared by the process; a notice left from the previous row could satisfy
    // the text comparison below.
    NoticeHost::instance().hideCurrent();
    // An owned, loaded catalogue would normally go to saved home without a validation. The file's
    // condition is thus the only reason for the other route.
    storeAccount(Owner::account, true);
    m_validator->outcome = SavedAccess::allowed;
    const auto controller = makeController();

    // ignoreMessage also fails the test when the message never comes, so it is set up only for the
    // row that expects this warning.
    if (!content.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("could not be read as a database")));
    awaitTask(controller->startup());

    // Validated as after a first sign-in, then downloaded in start-up mode.
    QCOMPARE(m_validator->calls.size(), 1);
    QCOMPARE(topPage().url, Pages::downloadData());
    QVERIFY(hasFlags(topPage().properties, Pages::downloadStartupMode()));
    QCOMPARE(NoticeHost::instance().text(), AppStrings::of().catalogueDamagedRestarted());
    // The loaded mark has to go together with the file; if it stayed, the next start would treat a
    // missing library as complete.
    QVERIFY(!m_platform->preferences->contains(Keys::kInitialDataLoaded));
    QVERIFY(!QFile::exists(path));
    // The damaged file is renamed within its folder, not deleted. Exactly one copy must exist, and
    // its bytes are compared below.
    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("velnor.sqlite.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(folder.filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
}

void SplashControllerTest::loadedCatalogueIsReadWhileThePasswordIsRead_data()
{
    QTest::addColumn<bool>("prepared");

    QTest::newRow("by the first check") << false;
    QTest::newRow("from the page's making, before its first frame") << true;
}

// Shows that the catalogue file is opened without waiting for the password. The keyring gives no
// answer, so the order can be seen from the file being opened at all.
void SplashControllerTest::loadedCatalogueIsReadWhileThePasswordIsRead()
{
    QFETCH(bool, prepared);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("velnor.sqlite"));
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(path);
    // The query makes the database file exist. inotify can only watch an existing path, and
    // opening it here keeps this access out of what is watched later.
    awaitTask(m_platform->services->catalogue->open()->getCategoriesByType(CategoryType::live));
    QVERIFY(QFile::exists(path));
    // Stored before the keyring goes silent, so that saving the password isn't affected by it.
    storeAccount(Owner::account, true);
    // A keyring that takes its time, as a locked one or a slow session does.
    m_platform->credentials.silent = true;
    // The file's first opening from here on, as the kernel reports it.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN) >= 0);
    bool opened = false;
    // The notifier fires only while an event loop runs; the polling below provides one. `opened`
    // is declared earlier and so outlives the lambda that refers to it.
    QSocketNotifier notifier(watch, QSocketNotifier::Read);
    connect(&notifier, &QSocketNotifier::activated, this, [&opened] { opened = true; });
    const auto controller = makeController();

    if (prepared)
        controller->prepare();
    else
        controller->start();

    // Were the file opened only after the password, this would stay false until the time limit,
    // since the password never comes.
    QTRY_VERIFY2(opened, "the catalogue's check waits for the password");
    // Reading early must not mean going on early: without the password no page may open yet.
    QCOMPARE(topPage().url, Pages::splash());
    ::close(watch);
}

QTEST_MAIN(SplashControllerTest)
#include "tst_splash_controller.moc"
