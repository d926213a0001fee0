/*
 * Runs the controller of the saved home screen against a fake validator and checks what each
 * verdict does to the banner, the session, the stored preferences and the page stack. init()
 * recreates the state at app start; a test then sets the fake's outcome, makes a controller and
 * begins a check with start(), check() or retry(). Results are read from the controller and from
 * the AccountAccess, Navigator and NoticeHost singletons, which outlive a single test. A check
 * ends asynchronously, so tests await its task or poll with QTRY macros. Setting holding on the
 * fake keeps a check open until release(), which lets a test act in the middle of it.
 */
#include "AccountsTestSupport.h"
#include "FakeAccountValidator.h"
#include "SavedHomeController.h"

#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace AccountsTestSupport;

// Lets the enum travel through the test tables. It has to stand at global scope and ahead of the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(SavedAccess)

namespace {

// The English texts are spelled out instead of being read from AppStrings, so a changed
// translation table shows up as a failure.
const QString kBlockedEnglish =
    QStringLiteral("Subscription inactive. Playback is blocked; your saved library is available.");
const QString kOfflineEnglish = QStringLiteral("Unable to connect. Your library and account are retained.");

// Reduces the stack to its addresses, so that one comparison checks the number of pages, their
// order and what they are.
QList<QUrl> pageUrls()
{
    QList<QUrl> urls;
    for (const Navigator::Page& page : Navigator::instance().pages())
        urls.append(page.url);
    return urls;
}

// The flag is kept per account: the identity follows the prefix, so blocking one account leaves
// the key of another untouched.
QString blockedKey(const SaveUserItem& item)
{
    return QString(AccessPreferenceKeys::kPlaybackBlockedPrefix) + accountIdentity(item);
}

} // namespace

class SavedHomeControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingCheckFollowsTheOpener_data();
    void openingCheckFollowsTheOpener();
    void outcomeDecidesTheBanner_data();
    void outcomeDecidesTheBanner();
    void storageFailuresAreToldWithoutTheOfflineBanner_data();
    void storageFailuresAreToldWithoutTheOfflineBanner();
    void allowedOnAnotherHostReplacesTheWholeStack();
    void allowedWithoutALoadedCatalogueStartsTheDownload_data();
    void allowedWithoutALoadedCatalogueStartsTheDownload();
    void retryTwiceQuicklyStartsOneCheck();
    void overtakenCheckDoesNothing_data();
    void overtakenCheckDoesNothing();
    void bannerTextsFollowTheLanguage_data();
    void bannerTextsFollowTheLanguage();

private:
    static void verifyOnlyTheStartupDownloadIsLeft();
    // Both settings are handed on as they are. allowConfigRefresh defaults to false, so a test
    // that cares about it has to ask for it.
    std::unique_ptr<SavedHomeController> makeController(bool checkOnOpen, bool allowConfigRefresh = false);

    std::unique_ptr<FakePlatform> m_platform;
    // Shared with the controller, so the test can still change the outcome and read the recorded
    // calls while a check is running.
    std::shared_ptr<FakeAccountValidator> m_validator;
    SaveUserItem m_item;
};

// Runs before every row, not just once per test function. The platform is replaced, while the
// singletons survive; their session, language and page stack are therefore put back by hand, or
// one row would see what the last one left behind.
void SavedHomeControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    AccountAccess::instance().endSession();
    appLanguageNotifier().setCode(QStringLiteral("en"));
    m_validator = std::make_shared<FakeAccountValidator>();
    m_item = providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    // As the splash leaves things: the account stored and bound, the saved home the only page.
    awaitTask(LocalStorageService().saveLoginResult(success(m_item)));
    awaitTask(AccountAccess::instance().bind(m_item));
    // Without this mark an allowed check leads to the download page even on the same host, as
    // allowedWithoutALoadedCatalogueStartsTheDownload shows.
    awaitTask(LocalStorageService().markInitialDataLoaded());
    Navigator::instance().pushAndRemoveAll(Pages::savedHome());
}

void SavedHomeControllerTest::cleanup()
{
    m_validator.reset();
    m_platform.reset();
}

// Prepares a controller without starting it: no check runs until the test calls start(), check()
// or retry(). The user comes from storage, so init() must have saved one; value() throws when
// there is none.
std::unique_ptr<SavedHomeController> SavedHomeControllerTest::makeController(bool checkOnOpen,
                                                                             bool allowConfigRefresh)
{
    auto controller = std::make_unique<SavedHomeController>();
    controller->setUser(awaitTask(LocalStorageService().getCurrentUser()).value());
    controller->setValidator(m_validator);
    controller->setCheckOnOpen(checkOnOpen);
    controller->setAllowConfigRefresh(allowConfigRefresh);
    return controller;
}

// Expects the download page alone on the stack, opened in startup mode. Each startup property must
// be present with its value, while further properties on the page are accepted. A failed QCOMPARE
// returns from this helper only, but the test is still marked as failed.
void SavedHomeControllerTest::verifyOnlyTheStartupDownloadIsLeft()
{
    QCOMPARE(pageUrls(), QList<QUrl>{Pages::downloadData()});
    const QVariantMap& properties = Navigator::instance().pages().constFirst().properties;
    const QVariantMap startupMode = Pages::downloadStartupMode();
    for (auto it = startupMode.cbegin(); it != startupMode.cend(); ++it)
        QCOMPARE(properties.value(it.key()), it.value());
}

void SavedHomeControllerTest::openingCheckFollowsTheOpener_data()
{
    QTest::addColumn<bool>("checkOnOpen");
    QTest::addColumn<bool>("allowConfigRefresh");

    QTest::newRow("first check of the start may refresh the domain list") << true << true;
    QTest::newRow("later opening check may not") << true << false;
    QTest::newRow("portal was down: no check until Retry") << false << true;
}

// Counts the checks in three steps: start(), an awaited check(), then retry(). With checkOnOpen
// the validator sees 1, 2 and 3 calls; without it start() adds none, so the totals are 0, 1 and 2.
void SavedHomeControllerTest::openingCheckFollowsTheOpener()
{
    QFETCH(bool, checkOnOpen);
    QFETCH(bool, allowConfigRefresh);
    // This outcome leaves the saved home on the stack, so the same controller can be checked
    // again.
    m_validator->outcome = SavedAccess::backendUnavailable;
    const auto controller = makeController(checkOnOpen, allowConfigRefresh);

    controller->start();
    // Gives start() a turn of the event loop, so that a check it had queued would be counted, in
    // the row that expects none as well.
    QCoreApplication::processEvents();
    QCOMPARE(m_validator->calls.size(), checkOnOpen ? 1 : 0);
    if (checkOnOpen)
        QCOMPARE(m_validator->calls.first().options.allowConfigRefresh, allowConfigRefresh);

    // Awaited to its end, because a retry during a running check starts nothing and the count
    // would come out one short.
    awaitTask(controller->check());
    controller->retry();
    QTRY_VERIFY(!controller->checking());
    const int checks = checkOnOpen ? 3 : 2;
    QCOMPARE(m_validator->calls.size(), checks);
    // Skips the opening call where there was one, since that call may carry the permission. All
    // later ones must not, even in rows where allowConfigRefresh is true.
    for (qsizetype i = checkOnOpen ? 1 : 0; i < checks; ++i)
        QVERIFY2(!m_validator->calls.at(i).options.allowConfigRefresh,
                 "Retry never refreshes the domain list");
    // These options hold for opening checks and retries alike. canCommit is tested for being set
    // before it is called; it answers true here because the session is unchanged and the
    // controller still exists.
    for (const FakeAccountValidator::Call& call : std::as_const(m_validator->calls)) {
        QVERIFY(call.options.recoverLegacyCode);
        QVERIFY(call.options.canCommit);
        QVERIFY(call.options.canCommit());
        QCOMPARE(accountIdentity(call.item), accountIdentity(m_item));
    }
}

// Only the last row starts offline: an allowed check on a known host shows no banner, so there
// must be one beforehand for its removal to be seen.
void SavedHomeControllerTest::outcomeDecidesTheBanner_data()
{
    QTest::addColumn<SavedAccess>("outcome");
    QTest::addColumn<bool>("startOffline");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("offline");

    QTest::newRow("blocked: denied, lock banner") << SavedAccess::blocked << false << true << false;
    QTest::newRow("portal down: offline banner") << SavedAccess::backendUnavailable << false << false << true;
    QTest::newRow("no verdict: offline banner") << SavedAccess::unavailable << false << false << true;
    QTest::newRow("invalid: offline banner") << SavedAccess::invalid << false << false << true;
    QTest::newRow("allowed on the same host: banner goes") << SavedAccess::allowed << true << false << false;
}

void SavedHomeControllerTest::outcomeDecidesTheBanner()
{
    QFETCH(SavedAccess, outcome);
    QFETCH(bool, startOffline);
    QFETCH(bool, blocked);
    QFETCH(bool, offline);
    if (startOffline)
        AccountAccess::instance().offline(m_item);
    m_validator->outcome = outcome;
    // The account to be stored has the same host as the bound one, which is why even the allowed
    // row stays on the saved home.
    m_validator->storeOnAllowed = success(m_item);
    const auto controller = makeController(false);
    QCOMPARE(controller->bannerShown(), startOffline);
    // Attached after the offline state was set, so the signals counted come from the check alone.
    QSignalSpy bannerChanges(controller.get(), &SavedHomeController::bannerChanged);

    awaitTask(controller->check());

    QCOMPARE(AccountAccess::instance().blocked(), blocked);
    QCOMPARE(AccountAccess::instance().isOffline(), offline);
    // The block has to reach the preferences too, not just the session. An absent key counts as
    // not blocked.
    QCOMPARE(m_platform->preferences->getBool(blockedKey(m_item)).value_or(false), blocked);
    QCOMPARE(controller->bannerShown(), blocked || offline);
    QCOMPARE(controller->bannerBlocked(), blocked);
    // True for every row, because each one ends with a different banner state from the one it
    // began with.
    QVERIFY(!bannerChanges.isEmpty());
    QVERIFY(controller->active());
    QVERIFY(!controller->checking());
    QVERIFY(controller->retryEnabled());
    QCOMPARE(pageUrls(), QList<QUrl>{Pages::savedHome()});
}

// These two outcomes are failures on the device. They are told by a passing notice and must not be
// mistaken for a lost connection.
void SavedHomeControllerTest::storageFailuresAreToldWithoutTheOfflineBanner_data()
{
    QTest::addColumn<SavedAccess>("outcome");
    QTest::addColumn<QString>("notice");

    QTest::newRow("no password store")
        << SavedAccess::passwordStoreUnavailable << AppStrings::of().passwordStoreUnavailable();
    QTest::newRow("read-only preferences") << SavedAccess::notSaved << AppStrings::of().deviceStorageFailed();
}

void SavedHomeControllerTest::storageFailuresAreToldWithoutTheOfflineBanner()
{
    QFETCH(SavedAccess, outcome);
    QFETCH(QString, notice);
    // The notice host is shared between tests. Clearing it first means that a visible notice
    // afterwards was raised by this check.
    NoticeHost::instance().hideCurrent();
    m_validator->outcome = outcome;
    const auto controller = makeController(false);

    awaitTask(controller->check());

    // The provider answered: nothing says the connection failed.
    QVERIFY(!AccountAccess::instance().isOffline());
    QVERIFY(!controller->bannerShown());
    QVERIFY(NoticeHost::instance().isVisible());
    QCOMPARE(NoticeHost::instance().text(), notice);
    QVERIFY(!controller->checking());
    QCOMPARE(pageUrls(), QList<QUrl>{Pages::savedHome()});
}

// Two pages are on the stack at the start, the saved home and the account page above it. Ending
// with the download page alone shows that the whole stack was replaced, not just its top.
void SavedHomeControllerTest::allowedOnAnotherHostReplacesTheWholeStack()
{
    Navigator::instance().push(Pages::account());
    // Differs from the bound account in its host only, so the host is what sends the user to the
    // download.
    SaveUserItem moved = m_item;
    moved.dnsUrl = QStringLiteral("http://other-host:9090");
    m_validator->outcome = SavedAccess::allowed;
    m_validator->storeOnAllowed = success(moved);
    const auto controller = makeController(true);

    controller->start();
    QTRY_COMPARE(pageUrls(), QList<QUrl>{Pages::downloadData()});

    verifyOnlyTheStartupDownloadIsLeft();
    // The controller must have taken over the new address and not kept the user it was made with.
    QCOMPARE(controller->user().dnsUrl, std::optional(QStringLiteral("http://other-host:9090")));
}

void SavedHomeControllerTest::allowedWithoutALoadedCatalogueStartsTheDownload_data()
{
    QTest::addColumn<bool>("checkOnOpen");

    QTest::newRow("opening check") << true;
    QTest::newRow("opened offline, then Retry") << false;
}

// The host stays the same here, which would normally leave the page alone; the missing mark is
// what starts the download. Both ways into a check are tried, the opening one and Retry.
void SavedHomeControllerTest::allowedWithoutALoadedCatalogueStartsTheDownload()
{
    QFETCH(bool, checkOnOpen);
    // As the splash leaves a portal that was down at start: no catalogue was ever loaded.
    awaitTask(m_platform->preferences->remove(AccountPreferenceKeys::kInitialDataLoaded));
    // Starting offline lets the last line prove that an allowed check also clears that state.
    AccountAccess::instance().offline(m_item);
    m_validator->outcome = SavedAccess::allowed;
    m_validator->storeOnAllowed = success(m_item);
    const auto controller = makeController(checkOnOpen);

    if (checkOnOpen)
        controller->start();
    else
        controller->retry();
    QTRY_COMPARE(pageUrls(), QList<QUrl>{Pages::downloadData()});

    verifyOnlyTheStartupDownloadIsLeft();
    QCOMPARE(m_validator->calls.size(), 1);
    QVERIFY(!AccountAccess::instance().isOffline());
}

void SavedHomeControllerTest::retryTwiceQuicklyStartsOneCheck()
{
    m_validator->outcome = SavedAccess::unavailable;
    // Keeps the first check unanswered, so the second retry() is certain to arrive while it is
    // running.
    m_validator->holding = true;
    const auto controller = makeController(false);

    controller->retry();
    // Read without waiting: retry() has to raise the flag before it returns, since that flag is
    // what turns a quick second press away.
    QVERIFY(controller->checking());
    QVERIFY(!controller->retryEnabled());
    controller->retry();
    m_validator->release();
    QTRY_VERIFY(!controller->checking());

    // Counted after the first check has ended, so a second one held back until then would have a
    // chance to appear.
    QCOMPARE(m_validator->calls.size(), 1);
}

// A check can be overtaken in two ways: another account is bound, or the screen and its controller
// go away. Verdicts that would otherwise set a banner, store a block or move to the download are
// tried against these.
void SavedHomeControllerTest::overtakenCheckDoesNothing_data()
{
    QTest::addColumn<SavedAccess>("outcome");
    QTest::addColumn<bool>("closeScreen");

    QTest::newRow("blocked after a new sign-in") << SavedAccess::blocked << false;
    QTest::newRow("portal down after a new sign-in") << SavedAccess::backendUnavailable << false;
    QTest::newRow("new host after a new sign-in") << SavedAccess::allowed << false;
    QTest::newRow("blocked after the screen closed") << SavedAccess::blocked << true;
    QTest::newRow("new host after the screen closed") << SavedAccess::allowed << true;
}

// Holds a check open, changes the world under it and then releases the answer. No trace of the
// verdict may remain in the preferences, the session, the stored account or the page stack.
void SavedHomeControllerTest::overtakenCheckDoesNothing()
{
    QFETCH(SavedAccess, outcome);
    QFETCH(bool, closeScreen);
    SaveUserItem moved = m_item;
    moved.dnsUrl = QStringLiteral("http://other-host:9090");
    m_validator->outcome = outcome;
    m_validator->storeOnAllowed = success(moved);
    m_validator->holding = true;
    auto controller = makeController(false);
    controller->retry();
    QCOMPARE(m_validator->calls.size(), 1);
    // Copied, because canCommit is called again after the controller may have been destroyed. The
    // callback must therefore work without its controller and answer false.
    const ValidateOptions options = m_validator->calls.first().options;
    QVERIFY(options.canCommit());

    const SaveUserItem other =
        providerItem(QStringLiteral("moon"), QStringLiteral("other"), QStringLiteral("pw"));
    if (closeScreen)
        controller.reset();
    else
        awaitTask(AccountAccess::instance().bind(other));
    QVERIFY2(!options.canCommit(), "the commit check voids the validation's writes");
    if (controller)
        QVERIFY(!controller->active());

    m_validator->release();
    // No condition can be waited for, since nothing is supposed to happen; the late answer just
    // gets its turn to run before the state is read.
    QCoreApplication::processEvents();

    QVERIFY(!m_platform->preferences->getBool(blockedKey(m_item)).value_or(false));
    QVERIFY(!AccountAccess::instance().blocked());
    QVERIFY(!AccountAccess::instance().isOffline());
    // The fake was given an account on another host, so finding the old host in storage shows that
    // the account was not overwritten.
    QCOMPARE(awaitTask(LocalStorageService().getCurrentUser())->dnsUrl, m_item.dnsUrl);
    QCOMPARE(pageUrls(), QList<QUrl>{Pages::savedHome()});
    // Resetting the flag would be an act of the overtaken check as well, so it stays raised.
    if (controller)
        QVERIFY2(controller->checking(), "a screen that no longer acts keeps its flag");
}

// French stands for a language without banner texts of its own, which falls back to English.
void SavedHomeControllerTest::bannerTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("retry");

    const QString retryArabic = QStringLiteral("إعادة المحاولة");
    QTest::newRow("en blocked") << "en" << true << kBlockedEnglish << "Retry";
    QTest::newRow("en offline") << "en" << false << kOfflineEnglish << "Retry";
    QTest::newRow("fr reads English") << "fr" << false << kOfflineEnglish << "Retry";
    QTest::newRow("ar blocked") << "ar" << true
                                << QStringLiteral(
                                       "الاشتراك غير نشط. التشغيل متوقف، والمحتوى المحفوظ متاح للتصفح.")
                                << retryArabic;
    QTest::newRow("ar offline") << "ar" << false
                                << QStringLiteral("تعذّر الاتصال بالسيرفر. محتواك وبيانات حسابك محفوظة.")
                                << retryArabic;
}

// The banner follows the session directly: no check is started, the state is set through
// AccountAccess.
void SavedHomeControllerTest::bannerTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, blocked);
    QFETCH(QString, text);
    QFETCH(QString, retry);
    const auto controller = makeController(false);
    QSignalSpy bannerChanges(controller.get(), &SavedHomeController::bannerChanged);

    if (blocked)
        awaitTask(AccountAccess::instance().deny(m_item));
    else
        AccountAccess::instance().offline(m_item);
    // Changed after the banner is up, so the controller has to give new texts for a banner already
    // shown, not just for the next one.
    appLanguageNotifier().setCode(language);

    // A lower bound, as the state change and the language change may each send a signal.
    QVERIFY(bannerChanges.size() >= 1);
    QVERIFY(controller->bannerShown());
    QCOMPARE(controller->bannerBlocked(), blocked);
    QCOMPARE(controller->bannerText(), text);
    QCOMPARE(controller->retryText(), retry);
}

QTEST_MAIN(SavedHomeControllerTest)
#include "tst_saved_home_controller.moc"
