// Switching to a saved playlist: the validation it asks for, the notice of each refusal, the download
// that takes the screen's place after an allowed switch, one switch at a time, and nothing stored once
// the screen has gone. The real validation signs in against the fake provider (direct-address entries,
// so the portal is not involved); verdicts the fake cannot produce that way come from a scripted one.
#include "FakeProvider.h"
#include "RouteFaults.h"
#include "UsersListTestSupport.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/signin/AuthService.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

#include <FakePlatform.h>

#include <QSignalSpy>
#include <QtTest>

using namespace UsersListTestSupport;
using namespace fakeprovider;
using namespace std::chrono_literals;
namespace Keys = AccountPreferenceKeys;
using Json = nlohmann::ordered_json;

namespace {

// The notices are compared as whole texts, so a changed wording in the application has to be
// changed here too.
const QString kPleaseSubscribe = QStringLiteral("Please subscribe to use this platform");
const QString kErrorLogin = QStringLiteral("Invalid username, password, or server");
const QString kBackendEnglish =
    QStringLiteral("The sign-in service is unavailable. Try switching again shortly.");
const QString kBackendArabic =
    QStringLiteral("تعذّر التحقق من الحساب لأن خدمة تسجيل الدخول غير متاحة. أعد المحاولة.");

// What the scripted validation does: answer with the row's verdict, or throw instead of answering.
enum class Scripted { verdict, failure };

} // namespace

Q_DECLARE_METATYPE(SavedAccess)
Q_DECLARE_METATYPE(Scripted)

class UsersListSwitchingTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well, so every row starts with its own
    // platform, provider and page stack.
    void init();
    void cleanup();

    void allowedSwitchStoresTheAccountAndHandsOverToTheDownload();
    void allowedSwitchStartsANewAccessGeneration();
    void providerRefusalsShowTheirNotice_data();
    void providerRefusalsShowTheirNotice();
    void otherVerdictsShowTheirNotice_data();
    void otherVerdictsShowTheirNotice();
    void entryWithoutCredentialsIsRefusedWithoutAsking_data();
    void entryWithoutCredentialsIsRefusedWithoutAsking();
    void validationGetsTheEntryAsASavedAccount();
    void secondSwitchAndOptionsAreIgnoredWhileOneRuns();
    void commitCheckFailsOnceTheScreenIsGoneOrTheSessionChanged_data();
    void commitCheckFailsOnceTheScreenIsGoneOrTheSessionChanged();
    void closingTheScreenDuringASwitchWritesNothing();

private:
    FakePreferencesStore& preferences() { return *m_platform->preferences; }
    SavedPlaylistUser directEntry(const QString& user, const QString& password) const;
    // A fresh screen over the stored entries, its first load done.
    void openScreen(UsersListController::Validate validate);
    UsersListController::Validate realValidation() const;
    // Returns a copy, so the entry stays usable when the model is reloaded or the controller is
    // destroyed during a switch. The row must exist: the result of the lookup is dereferenced
    // unchecked.
    SavedPlaylistUser entryAt(int row) const { return *m_controller->users()->entryAt(row); }
    QList<QUrl> pageUrls() const;

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<UsersListController> m_controller;
    FakeValidation m_fake;
};

void UsersListSwitchingTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The session, the notice and the language belong to the process and not to the test object,
    // so whatever an earlier row left there is cleared by hand.
    AccountAccess::instance().endSession();
    NoticeHost::instance().hideCurrent();
    appLanguageNotifier().setCode(QStringLiteral("en"));

    FakeProviderOptions options;
    // A single player origin means that one fault on player(0) leaves no other host to answer.
    options.playerOrigins = 1;
    options.portalOrigins = 1;
    FakeAccount refused = FakeAccount::active(QStringLiteral("bob"), QStringLiteral("pw"));
    // bob's password is right and only his status differs, so his refusal comes from the
    // subscription and not from the sign-in data.
    refused.status = QStringLiteral("Expired");
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret")), refused};
    m_provider = std::make_unique<FakeProvider>(options);
    // When this check fails, Qt Test skips the test function and reports the provider's own error
    // text.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));

    // Two pages are stacked so that the tests can tell replacing the top page from pushing
    // another: after an allowed switch Settings must still be there, with the download directly
    // above it.
    m_navigator = std::make_unique<Navigator>(nullptr);
    m_navigator->push(QUrl(QStringLiteral("qrc:/Settings.qml")));
    m_navigator->push(Pages::usersList());

    // m_fake is a plain member that lives through all rows, so each of its settings is put back.
    // Clearing canCommit also drops the check kept from an earlier switch.
    m_fake.verdict = SavedAccess::allowed;
    m_fake.holding = false;
    m_fake.throws = false;
    m_fake.items.clear();
    m_fake.canCommit = nullptr;
}

// Takes things down in reverse order of use. The controller goes before the navigator, of which it
// was given a raw pointer, and the platform goes last because the application's shared services
// point into it.
void UsersListSwitchingTest::cleanup()
{
    m_controller.reset();
    m_navigator.reset();
    m_provider.reset();
    AccountAccess::instance().endSession();
    NoticeHost::instance().hideCurrent();
    appLanguageNotifier().setCode(QStringLiteral("en"));
    m_platform.reset();
}

// Builds an entry whose portal code and active host are both the fake player's address, so the
// sign-in goes straight there. The provider must have been started, as its address is read here.
SavedPlaylistUser UsersListSwitchingTest::directEntry(const QString& user, const QString& password) const
{
    SavedPlaylistUser entry;
    entry.playlistName = QStringLiteral("Living room");
    entry.username = user;
    entry.password = password;
    entry.portalCode = m_provider->playerHost(0);
    entry.activeHost = m_provider->playerHost(0);
    entry.serverName = QStringLiteral("My server");
    entry.serverDetails = Json{{"Name", "My server"}};
    return entry;
}

// Opens the screen as the application would: navigator and validation are set before the first
// load. Entries have to be stored before this call, since the load awaited here is what fills the
// model that entryAt() reads.
void UsersListSwitchingTest::openScreen(UsersListController::Validate validate)
{
    m_controller = std::make_unique<UsersListController>();
    m_controller->setNavigator(m_navigator.get());
    m_controller->setValidate(std::move(validate));
    awaitTask(m_controller->loadUsers());
}

// Wraps the real validator in the function type the controller expects. The lambda shares
// ownership of the validator, so it lives as long as a copy of the function does. The login
// timeout of 2 s lies well below the 10 s the tests wait for a switch, so an unanswered sign-in
// can end as a verdict before the wait gives up.
UsersListController::Validate UsersListSwitchingTest::realValidation() const
{
    AuthServiceOptions options;
    options.loginTimeout = 2s;
    auto validator = std::make_shared<SavedAccountValidator>(std::make_shared<AuthService>(nullptr, options));
    return [validator](SaveUserItem item, ValidateOptions validateOptions) {
        return validator->validate(std::move(item), std::move(validateOptions));
    };
}

// Lists the stack from bottom to top, so last() is the page on show.
QList<QUrl> UsersListSwitchingTest::pageUrls() const
{
    QList<QUrl> urls;
    for (const Navigator::Page& page : m_navigator->pages())
        urls.append(page.url);
    return urls;
}

void UsersListSwitchingTest::allowedSwitchStoresTheAccountAndHandsOverToTheDownload()
{
    const SavedPlaylistUser entry = directEntry(QStringLiteral("alice"), QStringLiteral("s3cret"));
    storeEntries({entry});
    openScreen(realValidation());
    // Nothing is selected at first, so the key checked at the end can only come from the switch.
    QVERIFY(m_controller->selectedKey().isEmpty());

    awaitTask(m_controller->switchTo(entryAt(0)), 10s);

    QVERIFY(m_controller->switchingKey().isEmpty());
    // The download takes the place of the playlists page: two pages remain, and going back would
    // lead to Settings.
    QCOMPARE(pageUrls(), (QList<QUrl>{QUrl(QStringLiteral("qrc:/Settings.qml")), Pages::downloadData()}));
    const QVariantMap properties = m_navigator->pages().last().properties;
    const QVariantMap startup = Pages::downloadStartupMode();
    // Checks that each startup property is present with its value; further properties on the page
    // would not fail the test.
    for (auto it = startup.cbegin(); it != startup.cend(); ++it)
        QCOMPARE(properties.value(it.key()), it.value());
    // The validation made it the current, selected account; the reload before leaving shows that.
    QVERIFY(preferences().contains(Keys::kCurrentUser));
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey), entry.userKey());
    QCOMPARE(m_controller->selectedKey(), entry.userKey());
    QVERIFY(!NoticeHost::instance().isVisible());
}

void UsersListSwitchingTest::allowedSwitchStartsANewAccessGeneration()
{
    const SavedPlaylistUser entry = directEntry(QStringLiteral("alice"), QStringLiteral("s3cret"));
    storeEntries({entry});
    openScreen(realValidation());
    AccountAccess& access = AccountAccess::instance();
    // What the previous sign-in still runs (a saved-home check) holds while its generation is current.
    const int before = access.generation();
    // Imitates such work: it remembers the number it started with and counts as current only while
    // the number is the same.
    const auto previousWork = [&access, before] { return access.generation() == before; };
    QSignalSpy changes(&access, &AccountAccess::stateChanged);

    awaitTask(m_controller->switchTo(entryAt(0)), 10s);

    QVERIFY(!previousWork());
    // One switch must raise the generation by exactly one and announce it once. Signal and counter
    // are checked together, so a second, silent restart of the session would show up as well.
    QCOMPARE(access.generation(), before + 1);
    QCOMPARE(changes.count(), 1);
    // Reads the account back from storage, so the comparison below proves that the running session
    // and the stored account name the same identity.
    const std::optional<SaveUserItem> current = awaitTask(LocalStorageService().getCurrentUser());
    QVERIFY(current);
    QCOMPARE(access.state(), AccountAccessState(accountIdentity(*current), false, false));
    // The switch's own check still held after its approval: the entry was refreshed and selected.
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey), entry.userKey());
    QCOMPARE(pageUrls().last(), Pages::downloadData());
}

// Both rows use correct credentials. bob is turned away for his expired subscription, while alice
// would be let in if her host answered.
void UsersListSwitchingTest::providerRefusalsShowTheirNotice_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("hostsDown");
    QTest::addColumn<QString>("notice");

    QTest::newRow("expired subscription") << "bob"
                                          << "pw" << false << kPleaseSubscribe;
    QTest::newRow("no host answers") << "alice"
                                     << "s3cret" << true << kErrorLogin;
}

void UsersListSwitchingTest::providerRefusalsShowTheirNotice()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, hostsDown);
    QFETCH(QString, notice);
    // The fault has to be in place before the switch. It hits the only player origin, so there is
    // no second host to fall back on.
    if (hostsDown)
        m_provider->player(0).setFault("/player_api.php", faults::status(503));
    storeEntries({directEntry(user, password)});
    openScreen(realValidation());
    // Taken after the first load, so a rewrite of the list by the load itself would not count as a
    // change. The stored list must exist, as the optional is dereferenced.
    const QStringList storedBefore = *preferences().getStringList(Keys::kSavedPlaylistUsers);

    awaitTask(m_controller->switchTo(entryAt(0)), 10s);

    QCOMPARE(NoticeHost::instance().text(), notice);
    QVERIFY(NoticeHost::instance().isVisible());
    QVERIFY(m_controller->switchingKey().isEmpty());
    QCOMPARE(pageUrls().last(), Pages::usersList());
    // A refusal must leave no trace: no current account, and the saved list exactly as it was.
    QVERIFY(!preferences().contains(Keys::kCurrentUser));
    QCOMPARE(preferences().getStringList(Keys::kSavedPlaylistUsers), storedBefore);
}

void UsersListSwitchingTest::otherVerdictsShowTheirNotice_data()
{
    QTest::addColumn<Scripted>("scripted");
    QTest::addColumn<SavedAccess>("verdict");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notice");

    QTest::newRow("portal unavailable")
        << Scripted::verdict << SavedAccess::backendUnavailable << "en" << kBackendEnglish;
    QTest::newRow("portal unavailable, in Arabic")
        << Scripted::verdict << SavedAccess::backendUnavailable << "ar" << kBackendArabic;
    // The backend notice has a text of its own for Arabic; a language without one gets the English
    // text, not an empty notice.
    QTest::newRow("portal unavailable, in German falls back to English")
        << Scripted::verdict << SavedAccess::backendUnavailable << "de" << kBackendEnglish;
    // With the screen still open, even a validation that stopped early has to tell the user
    // something. The closed screen, which stays silent, is covered by the commit check test below.
    QTest::newRow("stopped without a verdict")
        << Scripted::verdict << SavedAccess::unavailable << "en" << kErrorLogin;
    QTest::newRow("cannot sign in") << Scripted::verdict << SavedAccess::invalid << "en" << kErrorLogin;
    QTest::newRow("validation fails") << Scripted::failure << SavedAccess::allowed << "en" << kErrorLogin;
}

void UsersListSwitchingTest::otherVerdictsShowTheirNotice()
{
    QFETCH(Scripted, scripted);
    QFETCH(SavedAccess, verdict);
    QFETCH(QString, language);
    QFETCH(QString, notice);
    // Set before the switch, so the notice is created under the row's language; cleanup() sets
    // English again.
    appLanguageNotifier().setCode(language);
    m_fake.verdict = verdict;
    m_fake.throws = scripted == Scripted::failure;
    storeEntries({directEntry(QStringLiteral("alice"), QStringLiteral("s3cret"))});
    openScreen(m_fake.function());
    // ignoreMessage must come before the switch. It also works as a check: the test fails if
    // exactly this message does not arrive, so an added address or password would be noticed.
    if (m_fake.throws) // only the error's type, never its text with the address and password
        QTest::ignoreMessage(QtDebugMsg, "Saved user login error: Exception");

    awaitTask(m_controller->switchTo(entryAt(0)));

    // The validation is asked once; neither a refusal nor an exception leads to a second try.
    QCOMPARE(m_fake.items.size(), 1);
    QCOMPARE(NoticeHost::instance().text(), notice);
    QVERIFY(m_controller->switchingKey().isEmpty());
    QCOMPARE(pageUrls().last(), Pages::usersList());
}

// Blanks count as missing: a password of two spaces is refused just like an empty one.
void UsersListSwitchingTest::entryWithoutCredentialsIsRefusedWithoutAsking_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("blank password") << "alice"
                                    << "  ";
    QTest::newRow("no stored password") << "alice"
                                        << "";
    QTest::newRow("blank user name") << " "
                                     << "s3cret";
}

void UsersListSwitchingTest::entryWithoutCredentialsIsRefusedWithoutAsking()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    storeEntries({directEntry(user, password)});
    // The scripted verdict is still the "allowed" set by init(), so a switch that did ask would go
    // through and the checks below would fail.
    openScreen(m_fake.function());

    awaitTask(m_controller->switchTo(entryAt(0)));

    QVERIFY(m_fake.items.isEmpty());
    QCOMPARE(NoticeHost::instance().text(), kErrorLogin);
    QVERIFY(m_controller->switchingKey().isEmpty());
}

void UsersListSwitchingTest::validationGetsTheEntryAsASavedAccount()
{
    SavedPlaylistUser entry =
        providerEntry(QStringLiteral("Living room"), QStringLiteral("alice"), QStringLiteral("s3cret"));
    // Emptied to show the default: the item handed to the validation must then carry "m3u_plus".
    entry.streamType = QString();
    storeEntries({entry});
    openScreen(m_fake.function());
    // A refusal ends the switch with the screen still open, so entryAt(0) can be read afterwards
    // for the comparison.
    m_fake.verdict = SavedAccess::invalid;

    awaitTask(m_controller->switchTo(entryAt(0)));

    QCOMPARE(m_fake.items.size(), 1);
    const SaveUserItem& item = m_fake.items.first();
    QCOMPARE(item.name, entry.playlistName);
    QCOMPARE(item.userName, entry.username);
    QCOMPARE(item.password, entry.password);
    QCOMPARE(item.serverName, entry.serverName);
    // Compared with the loaded entry and not the local one, because the loaded entry is what the
    // switch was given.
    QCOMPARE(item.serverDetails, std::optional<Json>(entryAt(0).serverDetails));
    // The names differ between the two types: activeHost becomes dnsUrl, and portalCode becomes
    // providerCode.
    QCOMPARE(item.dnsUrl, std::optional<QString>(entry.activeHost));
    QCOMPARE(item.providerCode, std::optional<QString>(entry.portalCode));
    QCOMPARE(item.streamType, QStringLiteral("m3u_plus"));
    // These three are not taken from the entry. They stay at "not selected", empty and unset.
    QVERIFY(!item.selected);
    QVERIFY(item.expiration.isEmpty());
    QVERIFY(!item.accountType);
}

void UsersListSwitchingTest::secondSwitchAndOptionsAreIgnoredWhileOneRuns()
{
    storeEntries({directEntry(QStringLiteral("alice"), QStringLiteral("s3cret")),
                  directEntry(QStringLiteral("bob"), QStringLiteral("pw"))});
    openScreen(m_fake.function());
    // Keeps the validation unanswered until release(), so the calls below meet a switch that is
    // still running.
    m_fake.holding = true;
    // An allowed verdict would replace the page with the download; a refusal leaves the list in
    // place for the last checks.
    m_fake.verdict = SavedAccess::invalid;
    QSignalSpy options(m_controller.get(), &UsersListController::userOptionsRequested);

    m_controller->selectUser(0);
    m_controller->selectUser(1);
    m_controller->showUserOptions(1);

    // Only alice reached the validation. The call for row 1 is dropped and not queued, as the
    // later checks find no switch running after the release.
    QCOMPARE(m_fake.items.size(), 1);
    QCOMPARE(m_fake.items.first().userName, QStringLiteral("alice"));
    QCOMPARE(m_controller->switchingKey(), entryAt(0).userKey());
    SavedPlaylistsModel* users = m_controller->users();
    // The busy mark belongs to one row: it is set on the row being switched and not on the one
    // selected in vain.
    QVERIFY(users->data(users->index(0), SavedPlaylistsModel::IsSwitchingRole).toBool());
    QVERIFY(!users->data(users->index(1), SavedPlaylistsModel::IsSwitchingRole).toBool());
    QCOMPARE(options.count(), 0);

    m_fake.release();
    // The switch may need further turns of the event loop after the release, so the test polls
    // here instead of checking once.
    QTRY_VERIFY(m_controller->switchingKey().isEmpty());
    QVERIFY(!users->data(users->index(0), SavedPlaylistsModel::IsSwitchingRole).toBool());
    // The same call that was ignored above now emits the signal, so the block ends together with
    // the switch, even a refused one.
    m_controller->showUserOptions(1);
    QCOMPARE(options.count(), 1);
    QCOMPARE(options.first().at(1).toString(), QStringLiteral("Living room"));
}

void UsersListSwitchingTest::commitCheckFailsOnceTheScreenIsGoneOrTheSessionChanged_data()
{
    QTest::addColumn<bool>("closeScreen");
    QTest::newRow("screen closed") << true;
    QTest::newRow("signed out elsewhere") << false;
}

void UsersListSwitchingTest::commitCheckFailsOnceTheScreenIsGoneOrTheSessionChanged()
{
    QFETCH(bool, closeScreen);
    storeEntries({directEntry(QStringLiteral("alice"), QStringLiteral("s3cret"))});
    openScreen(m_fake.function());
    m_fake.holding = true;
    m_fake.verdict = SavedAccess::unavailable; // what the real validator answers once its check fails
    // The task starts running at once and stops at the held validation, so canCommit is already
    // set on the next line. It is kept in a variable because the test has to act while the switch
    // is suspended.
    QCoro::Task<void> switching = m_controller->switchTo(entryAt(0));
    QVERIFY(m_fake.canCommit);
    // The check must hold first; otherwise its failure below would prove nothing about closing the
    // screen or signing out.
    QVERIFY(m_fake.canCommit());

    // reset() destroys the controller while its switch is suspended. The check called afterwards
    // must therefore give its answer without using the destroyed object.
    if (closeScreen)
        m_controller.reset();
    else
        AccountAccess::instance().endSession();

    QVERIFY(!m_fake.canCommit());
    // Lets the suspended switch run to its end, which it has to reach even with the controller
    // gone.
    m_fake.release();
    awaitTask(std::move(switching));
    QCOMPARE(pageUrls().last(), Pages::usersList());
    // A screen that has gone shows nothing.
    QCOMPARE(NoticeHost::instance().isVisible(), !closeScreen);
}

void UsersListSwitchingTest::closingTheScreenDuringASwitchWritesNothing()
{
    storeEntries({directEntry(QStringLiteral("alice"), QStringLiteral("s3cret"))});
    // A selection other than alice's key, so that both overwriting and removing it would be seen.
    const auto previousSelection = QStringLiteral("demo|carol|http://old.example");
    // Stored before the counters below are read, so this write is not taken for one of the switch.
    awaitTask(preferences().setString(Keys::kSelectedUserKey, previousSelection));
    openScreen(realValidation());
    // Both snapshots are taken after the first load and before the switch. The count also catches
    // a write that stores an equal value, which comparing contents would miss.
    const int writesBefore = preferences().writeCount;
    const auto secretsBefore = m_platform->credentials.secrets;
    // The user leaves while the provider is still answering the sign-in.
    connect(&m_provider->player(0), &LoopbackHttpServer::requestReceived, this,
            [this] { m_controller.reset(); });

    // The controller is destroyed by the handler above while this call is waiting, so the task has
    // to finish without it. Hanging instead would end in AwaitTimeout after 10 s.
    awaitTask(m_controller->switchTo(entryAt(0)), 10s);

    QVERIFY(!m_controller);
    // One request proves that the sign-in had really reached the provider when the screen closed,
    // and that none followed it.
    QCOMPARE(m_provider->player(0).requestLog().size(), 1);
    QCOMPARE(preferences().writeCount, writesBefore);
    QVERIFY(!preferences().contains(Keys::kCurrentUser));
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey), previousSelection);
    // Passwords go to the credential store and not through the preferences counter, so they are
    // compared separately.
    QCOMPARE(m_platform->credentials.secrets, secretsBefore);
    // No session may start either: the sign-in was answered for a screen that no longer exists.
    QVERIFY(AccountAccess::instance().identity().isEmpty());
    QCOMPARE(pageUrls().last(), Pages::usersList());
    QVERIFY(!NoticeHost::instance().isVisible());
}

QTEST_MAIN(UsersListSwitchingTest)
#include "tst_users_list_switching.moc"
