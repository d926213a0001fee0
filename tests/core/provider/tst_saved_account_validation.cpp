// Validating a saved account again against the fake's portal and player hosts: each verdict with what it
// may and may not write, the commit check, the legacy code recovery that moves the catalogue to the
// account's new identity, and the rewrite of the saved playlist entries.
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/accounts/AccountContentState.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AuthService.h"
#include "core/network/signin/SavedAccountValidator.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;
namespace Keys = AccountPreferenceKeys;

namespace {

using Json = nlohmann::ordered_json;

// What is wrong in a row of verdictsAndWhatTheyWrite; the switch there turns it into a changed
// item, a fault in the fake or an option.
enum class Setup {
    none,
    refusedAccount,
    portalDown,
    unknownCode,
    blankPassword,
    noCode,
    hostsDown,
    overtaken
};

// Every stored preference as text, to compare before and after.
QMap<QString, QString> snapshot(const PreferencesStore& preferences)
{
    // Sorted by key, so two snapshots compare equal whatever order the store lists its keys in.
    QMap<QString, QString> values;
    for (const QString& key : preferences.keys()) {
        const auto value = *preferences.value(key);
        // A number is noted merely as present, so a changed number does not show in the
        // comparison. The tests that compare snapshots therefore compare writeCount as well.
        if (const auto* text = std::get_if<QString>(&value))
            values.insert(key, *text);
        else if (const auto* list = std::get_if<QStringList>(&value))
            values.insert(key, list->join(QLatin1Char('\n')));
        else if (const auto* flag = std::get_if<bool>(&value))
            values.insert(key, *flag ? QStringLiteral("true") : QStringLiteral("false"));
        else
            values.insert(key, QStringLiteral("<number>"));
    }
    return values;
}

// No indentation, and the ordered JSON type keeps fields as they were inserted, so a stored entry
// can be compared as text.
QString compact(const Json& value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// Lets the enum travel through a test data column, which holds its values as QVariant.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(SavedAccess)

class SavedAccountValidationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so no test sees
    // the preferences, passwords or request logs of another.
    void init();
    void cleanup();

    void verdictsAndWhatTheyWrite_data();
    void verdictsAndWhatTheyWrite();
    void allowedStoresTheFreshSignIn();
    void refusalOvertakenWhileSigningInIsNotDenied();
    void commitCheckTurningFalseWhileSigningInWritesNothing();
    void storeFailureNamesTheStore();
    void passwordTheStoreCouldNotGiveIsAskedAgain();
    void directAddressSkipsThePortal();
    void legacyPortalCodePreferenceIsUsed();
    void legacyRecoveryMovesTheCatalogueToTheNewIdentity();
    void legacyRecoveryWritesNothingWhenThePortalFails();
    void ownershipStaysWithAThirdAccount();
    void emptyCodeWithoutRecoveryIsInvalid();
    void playlistRewriteKeepsOneEntryAndTheSurvivingPassword();
    void unmatchedPlaylistListIsWrittenBackUnchanged();
    void legacyPasswordOfAnotherPlaylistLeavesWithTheRewrite();

private:
    // The defaults are the account the fake accepts; "bob" with "pw" is the one it refuses.
    SaveUserItem savedItem(const QString& user = QStringLiteral("alice"),
                           const QString& password = QStringLiteral("s3cret")) const;
    SavedAccess validate(const SaveUserItem& item, ValidateOptions options = {});
    QString host(int index) const { return m_provider->playerHost(index); }
    FakePreferencesStore& preferences() { return *m_platform->preferences; }
    // Waits until the write is done. Tests that compare writeCount with an earlier value read that
    // value after their last store().
    void store(const QString& key, PreferenceValue value)
    {
        awaitTask(preferences().set(key, std::move(value)));
    }
    // The legacy layout: an item without a usable code whose saved playlist entry names it.
    SaveUserItem legacyItem();

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
    TestClock m_clock;
    // The portal service inside the validator holds a plain pointer to this object, so it has to
    // outlive m_validator.
    std::unique_ptr<BackendDomainService> m_domains;
    std::unique_ptr<SavedAccountValidator> m_validator;
};

// Builds the real chain against the fake: the validator asks the portal through the access service
// and signs in at the player hosts through AuthService. The fake must be running before the rest,
// because its addresses go into the settings.
void SavedAccountValidationTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    // The session object is shared by the whole process, so one left open by an earlier test would
    // show up in this one.
    AccountAccess::instance().endSession();
    const QByteArray secret = throwAwaySecret();
    FakeProviderOptions options;
    // Two player hosts make it visible which one was tried first; a single portal means one fault
    // takes the whole portal away.
    options.playerOrigins = 2;
    options.portalOrigins = 1;
    // The fake seals its answers with this secret and portalOptions gets the same one below. With
    // two different secrets no answer could be opened and no code would resolve.
    options.portalSecret = secret;
    options.portalEncrypted = true;
    FakeAccount refused = FakeAccount::active(QStringLiteral("bob"), QStringLiteral("pw"));
    // The password stays correct, so the refusal comes from the account's status alone.
    refused.status = QStringLiteral("Expired");
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret")), refused};
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));

    m_clock = TestClock();
    m_domains = std::make_unique<BackendDomainService>(
        backendSettings(*m_provider, m_clock, std::make_unique<MemoryBackendDomainStore>()));
    ProviderPortalOptions portalOptions;
    portalOptions.domains = m_domains.get();
    portalOptions.portalBaseUrl = m_provider->portalBaseUrl(0);
    portalOptions.secret = secretOf(QString::fromLatin1(secret));
    auto access = std::make_shared<ProviderAccessService>(
        std::make_shared<ProviderPortalService>(std::move(portalOptions)));
    AuthServiceOptions authOptions;
    // Kept well under the 10 s that validate() waits: two hosts that both use up their time take
    // about 4 s.
    authOptions.loginTimeout = 2s;
    authOptions.clock = m_clock.clock();
    m_validator =
        std::make_unique<SavedAccountValidator>(std::make_shared<AuthService>(nullptr, authOptions), access);
}

void SavedAccountValidationTest::cleanup()
{
    // Users go before what they use: the validator points at the domain service, which was set up
    // from the provider. The platform with its stores was made first and goes last.
    m_validator.reset();
    m_domains.reset();
    m_provider.reset();
    AccountAccess::instance().endSession();
    m_platform.reset();
}

// An item that is out of date on purpose. Its name and host list differ from what the portal
// gives, so a test can tell a refreshed value from one merely carried over.
SaveUserItem SavedAccountValidationTest::savedItem(const QString& user, const QString& password) const
{
    SaveUserItem item;
    item.name = QStringLiteral("Living room");
    item.userName = user;
    item.password = password;
    item.serverName = QStringLiteral("Old name");
    // Names under .invalid are reserved and never resolve, so a sign-in that still used this old
    // list could not succeed.
    item.serverDetails = Json{{"Hosts", {{"old", "http://old.invalid"}}}};
    item.dnsUrl = host(1); // tried first
    item.selected = true;
    item.providerCode = QStringLiteral("demo");
    return item;
}

// Runs the validation to its end and returns the verdict; the 10 s are a limit for a hung test,
// not a time being tested.
SavedAccess SavedAccountValidationTest::validate(const SaveUserItem& item, ValidateOptions options)
{
    return awaitTask(m_validator->validate(item, std::move(options)), 10s);
}

void SavedAccountValidationTest::verdictsAndWhatTheyWrite_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<SavedAccess>("expected");

    // A refusal by the provider is the one verdict here that leaves something stored.
    QTest::newRow("refused account") << Setup::refusedAccount << SavedAccess::blocked;
    QTest::newRow("portal unreachable") << Setup::portalDown << SavedAccess::backendUnavailable;
    // The portal answers but does not know the code. That gives the same verdict as an outage,
    // since neither says anything about the account itself.
    QTest::newRow("code unknown to the portal") << Setup::unknownCode << SavedAccess::backendUnavailable;
    QTest::newRow("blank password") << Setup::blankPassword << SavedAccess::invalid;
    QTest::newRow("no code") << Setup::noCode << SavedAccess::invalid;
    // The portal resolves the code and both hosts then fail. No host refused the account, so the
    // verdict is not blocked and no deny may be stored.
    QTest::newRow("no host answers") << Setup::hostsDown << SavedAccess::invalid;
    // The account is good and its hosts answer; the commit check alone decides this row.
    QTest::newRow("overtaken before signing in") << Setup::overtaken << SavedAccess::unavailable;
}

void SavedAccountValidationTest::verdictsAndWhatTheyWrite()
{
    QFETCH(Setup, setup);
    QFETCH(SavedAccess, expected);
    SaveUserItem item = savedItem();
    ValidateOptions options;
    options.allowConfigRefresh = true;
    switch (setup) {
    case Setup::refusedAccount:
        item = savedItem(QStringLiteral("bob"), QStringLiteral("pw"));
        break;
    case Setup::portalDown:
        // The code is looked up under /api/v1/providers/, so a fault on this prefix hits the
        // lookup.
        m_provider->portal(0).setFault("/api/v1/", faults::closeConnection());
        break;
    case Setup::unknownCode:
        item.providerCode = QStringLiteral("nope");
        break;
    case Setup::blankPassword:
        item.password = QStringLiteral("  ");
        break;
    case Setup::noCode:
        // Present but empty. A code that is absent altogether is the case of
        // legacyPortalCodePreferenceIsUsed.
        item.providerCode = QString();
        break;
    case Setup::hostsDown:
        // Both hosts have to fail: the account is good, so one working host would turn the verdict
        // into allowed.
        for (int i = 0; i < 2; ++i)
            m_provider->player(i).setFault("/player_api.php", faults::status(503));
        break;
    case Setup::overtaken:
        // False from the first call on, unlike the tests below where it turns false during the
        // sign-in.
        options.canCommit = [] { return false; };
        break;
    case Setup::none:
        break;
    }
    // Gives the snapshot an entry that has nothing to do with accounts, so a validation that
    // cleared the store would be noticed.
    store(QStringLiteral("unrelated"), QStringLiteral("kept"));
    // Taken after the setup's own write, so what differs afterwards was done by validate().
    const auto before = snapshot(preferences());
    const auto secretsBefore = m_platform->credentials.secrets;
    const int writesBefore = preferences().writeCount;

    QCOMPARE(validate(item, options), expected);

    // Holds for all rows, the refusal included: a verdict other than allowed must leave the
    // passwords as they were.
    QCOMPARE(m_platform->credentials.secrets, secretsBefore);
    auto after = snapshot(preferences());
    if (expected == SavedAccess::blocked) {
        // The deny is the one thing stored.
        const QString blockedKey = AccessPreferenceKeys::kPlaybackBlockedPrefix + accountIdentity(item);
        // take() also removes the deny from the snapshot, so the comparison at the end covers all
        // the rest. The snapshot gives "true" for a flag and for a text alike.
        QCOMPARE(after.take(blockedKey), QStringLiteral("true"));
        // The count catches what the snapshot cannot, such as a value written again unchanged.
        QCOMPARE(preferences().writeCount, writesBefore + 1);
    } else {
        QCOMPARE(preferences().writeCount, writesBefore);
    }
    QCOMPARE(after, before);
}

// An accepted account is written to three places: the current user record and active host in the
// preferences, the password in the credential store, and the identity in the running session.
void SavedAccountValidationTest::allowedStoresTheFreshSignIn()
{
    const SaveUserItem item = savedItem();
    QCOMPARE(validate(item), SavedAccess::allowed);

    const Json current = Json::parse(preferences().getString(Keys::kCurrentUser)->toStdString());
    QCOMPARE(current.at("dnsUrl").get<std::string>(), host(1).toStdString()); // the saved host first
    QCOMPARE(current.at("providerCode").get<std::string>(), std::string("demo"));
    // The item said "Old name", so this value shows that the record takes the name from the
    // portal's answer.
    QCOMPARE(current.at("serverName").get<std::string>(), std::string("Corvane Test Provider"));
    // The record must not carry the password. It goes to the credential store instead, under the
    // account's identity, as the next check shows.
    QVERIFY(!current.contains("password"));
    QCOMPARE(m_platform->credentials.secrets.value(accountIdentity(item)), QStringLiteral("s3cret"));
    QCOMPARE(preferences().getString(Keys::kActiveHost).value_or(QString()), host(1));
    QCOMPARE(AccountAccess::instance().identity(), accountIdentity(item));
    QVERIFY(!AccountAccess::instance().blocked());
}

// The check still holds when the sign-in starts and turns false once the host has the request. The
// verdict stays blocked, because the provider did refuse, but the deny is not stored for an
// account that is no longer current.
void SavedAccountValidationTest::refusalOvertakenWhileSigningInIsNotDenied()
{
    bool current = true;
    // Player 1 is the host in the item's dnsUrl and so the first to be asked.
    connect(&m_provider->player(1), &LoopbackHttpServer::requestReceived, this,
            [&current] { current = false; });
    ValidateOptions options;
    options.canCommit = [&current] { return current; };

    QCOMPARE(validate(savedItem(QStringLiteral("bob"), QStringLiteral("pw")), options), SavedAccess::blocked);
    // Counted from zero: init made a new store and this test writes nothing itself.
    QCOMPARE(preferences().writeCount, 0);
}

// The same moment as above with an accepted account. Success must not be written either once the
// check fails, so the verdict becomes unavailable and both stores stay empty.
void SavedAccountValidationTest::commitCheckTurningFalseWhileSigningInWritesNothing()
{
    bool current = true;
    connect(&m_provider->player(1), &LoopbackHttpServer::requestReceived, this,
            [&current] { current = false; });
    ValidateOptions options;
    options.canCommit = [&current] { return current; };
    // Switched on so that the code recovery, too, is held to writing nothing.
    options.recoverLegacyCode = true;

    QCOMPARE(validate(savedItem(), options), SavedAccess::unavailable);
    QCOMPARE(preferences().writeCount, 0);
    QVERIFY(m_platform->credentials.secrets.isEmpty());
}

void SavedAccountValidationTest::storeFailureNamesTheStore()
{
    // The provider accepted both times: the outcome says which of this machine's stores failed.
    preferences().failWrites = true;
    QCOMPARE(validate(savedItem()), SavedAccess::notSaved);
    // The first fault is lifted before the second is set. Otherwise the second run could fail on
    // the preferences and say nothing about the password store.
    preferences().failWrites = false;
    m_platform->credentials.failing = true;
    QCOMPARE(validate(savedItem()), SavedAccess::passwordStoreUnavailable);
}

void SavedAccountValidationTest::passwordTheStoreCouldNotGiveIsAskedAgain()
{
    // The splash read the password as empty because the store did not answer.
    SaveUserItem item = savedItem();
    // Kept aside because the item loses it on the next line; further down it is what the store
    // gives back.
    const QString password = item.password;
    item.password.clear();
    m_platform->credentials.failing = true;
    // The blank password row expects invalid. Here the store is failing as well, so the empty
    // password must not be taken as the user's own.
    QCOMPARE(validate(item), SavedAccess::passwordStoreUnavailable);
    // A store that answers now gives it back, and the account is validated.
    m_platform->credentials.failing = false;
    m_platform->credentials.secrets.insert(accountIdentity(item), password);
    // The item's password is still empty, so the sign-in can succeed only with the one read from
    // the store.
    QCOMPARE(validate(item), SavedAccess::allowed);
}

void SavedAccountValidationTest::directAddressSkipsThePortal()
{
    SaveUserItem item = savedItem();
    // The code is itself an address, API path included. It points at host 0 while the saved dnsUrl
    // is host 1, so the two can be told apart in the result.
    item.providerCode = host(0) + QStringLiteral("/player_api.php");
    item.serverDetails = Json{{"Name", "My server"}};

    // Refresh and recovery are both switched on, and the portal must still get no request.
    // Designated initializers have to follow the order in which the fields are declared, so
    // canCommit is named in between.
    QCOMPARE(validate(item, {.allowConfigRefresh = true, .canCommit = {}, .recoverLegacyCode = true}),
             SavedAccess::allowed);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 0);
    const Json current = Json::parse(preferences().getString(Keys::kCurrentUser)->toStdString());
    // Saved without the API path: "<host>/player_api.php" becomes "<host>".
    QCOMPARE(current.at("providerCode").get<std::string>(), host(0).toStdString());
    // Taken from the server details; the item's own serverName was "Old name".
    QCOMPARE(current.at("serverName").get<std::string>(), std::string("My server"));
    QVERIFY(!preferences().contains(Keys::kCatalogAccountKey)); // no ownership move for a direct account
}

void SavedAccountValidationTest::legacyPortalCodePreferenceIsUsed()
{
    SaveUserItem item = savedItem();
    // Absent, not empty: with no code at all the preference stored below is used.
    item.providerCode.reset();
    store(Keys::kLegacyPortalCode, QStringLiteral(" demo "));

    QCOMPARE(validate(item), SavedAccess::allowed);
    // The blanks around " demo " are gone from the path. value(0) gives an empty request when the
    // log is empty, so a missing request fails the comparison instead of reading past the end.
    QCOMPARE(m_provider->portal(0).requestLog().value(0).path, QByteArray("/api/v1/providers/demo"));
}

SaveUserItem SavedAccountValidationTest::legacyItem()
{
    SaveUserItem item = savedItem();
    item.providerCode = QString();
    // The slash differs on purpose from the activeHost of the entry below, and the entry pads its
    // user and code with blanks. Finding the match needs both sides normalised.
    item.dnsUrl = host(1) + QStringLiteral("/");
    const Json entry = {{"playlistName", "Living room"},
                        {"username", " alice "},
                        {"portalCode", " demo "},
                        {"activeHost", host(1).toStdString()}};
    // Built as code|user|host from the raw texts, so the blanks of the entry stay in the key.
    const QString key = QStringLiteral(" demo | alice |") + host(1);
    store(Keys::kSavedPlaylistUsers, QStringList{compact(entry)});
    store(Keys::kSelectedUserKey, key);
    return item;
}

// The code is part of what accountIdentity() is made from, so recovering it gives the account a
// new identity. What the catalogue holds under the old one has to follow, or the favourites would
// seem lost.
void SavedAccountValidationTest::legacyRecoveryMovesTheCatalogueToTheNewIdentity()
{
    const SaveUserItem item = legacyItem();
    // Worked out while the code is still empty; this is the identity that owns the catalogue
    // before the recovery.
    const QString oldIdentity = accountIdentity(item);
    store(Keys::kCatalogAccountKey, oldIdentity);
    store(AccountContentState::key(oldIdentity), QStringLiteral(R"({"favourites":{"live":["7"]}})"));

    QCOMPARE(validate(item, {.allowConfigRefresh = false, .canCommit = {}, .recoverLegacyCode = true}),
             SavedAccess::allowed);
    SaveUserItem recovered = item;
    recovered.providerCode = QStringLiteral("demo");
    const QString newIdentity = accountIdentity(recovered);
    // Were the two identities equal, the checks below would pass without anything having been
    // moved.
    QVERIFY(newIdentity != oldIdentity);
    QCOMPARE(preferences().getString(Keys::kCatalogAccountKey).value_or(QString()), newIdentity);
    // The content arrives unchanged, character for character.
    QCOMPARE(preferences().getString(AccountContentState::key(newIdentity)).value_or(QString()),
             QStringLiteral(R"({"favourites":{"live":["7"]}})"));
    // The state is copied and not moved: the one under the old identity stays.
    QVERIFY(preferences().contains(AccountContentState::key(oldIdentity)));
    QCOMPARE(m_provider->portal(0).requestLog().value(0).path, QByteArray("/api/v1/providers/demo"));
}

// The code can be read from the playlist entry, but the portal does not confirm it. Ownership and
// content must then stay with the old identity.
void SavedAccountValidationTest::legacyRecoveryWritesNothingWhenThePortalFails()
{
    const SaveUserItem item = legacyItem();
    store(Keys::kCatalogAccountKey, accountIdentity(item));
    m_provider->portal(0).setFault("/api/v1/", faults::status(503));
    // After legacyItem() and the owner are stored, so that the test's own writes do not count.
    const auto before = snapshot(preferences());
    const int writes = preferences().writeCount;

    QCOMPARE(validate(item, {.allowConfigRefresh = true, .canCommit = {}, .recoverLegacyCode = true}),
             SavedAccess::backendUnavailable);
    QCOMPARE(preferences().writeCount, writes);
    QCOMPARE(snapshot(preferences()), before);
}

// The catalogue belongs to neither the old nor the new identity of this account. The sign-in is
// allowed, but recovery must not take over another account's catalogue.
void SavedAccountValidationTest::ownershipStaysWithAThirdAccount()
{
    const SaveUserItem item = legacyItem();
    store(Keys::kCatalogAccountKey, QStringLiteral("third-account"));
    // Gives the old identity content that could be copied, so the last check means that the
    // copying was held back and not that there was nothing to copy.
    store(AccountContentState::key(accountIdentity(item)), QStringLiteral("{}"));

    QCOMPARE(validate(item, {.allowConfigRefresh = false, .canCommit = {}, .recoverLegacyCode = true}),
             SavedAccess::allowed);
    QCOMPARE(preferences().getString(Keys::kCatalogAccountKey).value_or(QString()),
             QStringLiteral("third-account"));
    SaveUserItem recovered = item;
    recovered.providerCode = QStringLiteral("demo");
    QVERIFY(!preferences().contains(AccountContentState::key(accountIdentity(recovered))));
}

// The playlist entry that names the code is stored here too, yet without recoverLegacyCode it is
// not used and the portal is not asked.
void SavedAccountValidationTest::emptyCodeWithoutRecoveryIsInvalid()
{
    QCOMPARE(validate(legacyItem()), SavedAccess::invalid);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 0);
}

// Four stored elements become two: alice's two entries merge into one, the unreadable text is
// dropped and bob's entry stays as it was.
void SavedAccountValidationTest::playlistRewriteKeepsOneEntryAndTheSurvivingPassword()
{
    // Saved playlist passwords are kept under code|user|host, so alice has one key for each host
    // she was saved with.
    const QString first = QStringLiteral("demo|alice|") + host(0);
    const QString second = QStringLiteral("demo|alice|") + host(1);
    const QString other = QStringLiteral("demo|bob|") + host(0);
    // Holds what the merge has to sort out: an old name to replace, an embedded password to remove
    // and an unknown field to keep.
    const Json older = {{"playlistName", "Old"},      {"username", "alice"},
                        {"portalCode", "demo"},       {"activeHost", host(0).toStdString()},
                        {"password", "in-the-entry"}, {"custom", 7}};
    const Json sameAccount = {
        {"username", " alice "}, {"portalCode", "demo"}, {"activeHost", host(1).toStdString()}};
    const Json bobs = {{"username", "bob"},
                       {"portalCode", "demo"},
                       {"activeHost", host(0).toStdString()},
                       {"custom", "keep"}};
    // One text holding the JSON array, as the login screen stores it; an unreadable element among them.
    const Json stored = Json::array({compact(older).toStdString(), compact(sameAccount).toStdString(),
                                     "not json", compact(bobs).toStdString()});
    // Stored as one text but read back below as a list: the rewrite changes the form as well as
    // the content.
    store(Keys::kSavedPlaylistUsers, compact(stored));
    m_platform->credentials.secrets = {{first, "old-0"}, {second, "old-1"}, {other, "bobs"}};

    QCOMPARE(validate(savedItem()), SavedAccess::allowed);

    const QStringList texts = preferences().getStringList(Keys::kSavedPlaylistUsers).value_or(QStringList());
    QCOMPARE(texts.size(), 2);
    // Compared as text, so even the field order and the unknown field of bob's entry must survive.
    QCOMPARE(texts[1], compact(bobs));
    const Json refreshed = Json::parse(texts[0].toStdString());
    QCOMPARE(refreshed.at("activeHost").get<std::string>(), host(1).toStdString());
    QCOMPARE(refreshed.at("playlistName").get<std::string>(), std::string("Living room"));
    QCOMPARE(refreshed.at("username").get<std::string>(), std::string("alice"));
    QCOMPARE(refreshed.at("portalCode").get<std::string>(), std::string("demo"));
    QCOMPARE(refreshed.at("serverName").get<std::string>(), std::string("Corvane Test Provider"));
    // The icon is on host 0 although host 1 took the sign-in, so its address is not built from the
    // active host.
    QCOMPARE(refreshed.at("serverIcon").get<std::string>(),
             host(0).toStdString() + "/images/provider-icon.png");
    QCOMPARE(refreshed.at("themeColorHex").get<std::string>(), std::string("#F2AA4C"));
    QCOMPARE(refreshed.at("darkColorHex").get<std::string>(), std::string("#101820"));
    // at() throws for a missing field, so the entry must have this field even with nothing in it.
    QCOMPARE(refreshed.at("expireDate").get<std::string>(), std::string(""));
    QCOMPARE(refreshed.at("accountType").get<std::string>(), std::string("providerCode"));
    QCOMPARE(refreshed.at("streamType").get<std::string>(), std::string("m3u_plus"));
    QCOMPARE(refreshed.at("serverDetails").at("code").get<std::string>(), std::string("demo"));
    // Comes from the older of the two merged entries; a rewrite from known fields alone would lose
    // it.
    QCOMPARE(refreshed.at("custom"), Json(7));
    QVERIFY(!refreshed.contains("password"));

    // The entry that remains shares its key with the one dropped: its new password must survive.
    QCOMPARE(m_platform->credentials.secrets.value(second), QStringLiteral("s3cret"));
    // No entry with host 0 is left for alice, so the password under that key goes too. Bob's key
    // names the same host and must not be caught by this.
    QVERIFY(!m_platform->credentials.secrets.contains(first));
    QCOMPARE(m_platform->credentials.secrets.value(other), QStringLiteral("bobs"));
    // The selection follows the refreshed entry and its key.
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey).value_or(QString()), second);
}

// One entry shares the code and the other the user, but neither shares both. No entry is then
// added for the account, and list, selection and passwords stay as they were.
void SavedAccountValidationTest::unmatchedPlaylistListIsWrittenBackUnchanged()
{
    const Json bobs = {{"username", "bob"}, {"portalCode", "demo"}, {"activeHost", host(0).toStdString()}};
    const Json elsewhere = {
        {"username", "alice"}, {"portalCode", "other"}, {"activeHost", host(0).toStdString()}};
    const QStringList texts{compact(bobs), compact(elsewhere)};
    store(Keys::kSavedPlaylistUsers, texts);
    store(Keys::kSelectedUserKey, QStringLiteral("kept|as|is"));
    m_platform->credentials.secrets = {{QStringLiteral("demo|bob|") + host(0), "bobs"}};

    QCOMPARE(validate(savedItem()), SavedAccess::allowed);
    QCOMPARE(preferences().getStringList(Keys::kSavedPlaylistUsers).value_or(QStringList()), texts);
    QCOMPARE(preferences().getString(Keys::kSelectedUserKey).value_or(QString()),
             QStringLiteral("kept|as|is"));
    QCOMPARE(m_platform->credentials.secrets.value(QStringLiteral("demo|bob|") + host(0)),
             QStringLiteral("bobs"));
}

// The account being validated is alice, but the rewrite covers the whole list. Bob's embedded
// password must reach the credential store when it leaves his entry, or it would be lost.
void SavedAccountValidationTest::legacyPasswordOfAnotherPlaylistLeavesWithTheRewrite()
{
    const Json bobs = {{"username", "bob"},
                       {"portalCode", "demo"},
                       {"activeHost", host(0).toStdString()},
                       {"password", "bobs old"}};
    const Json alices = {
        {"username", "alice"}, {"portalCode", "demo"}, {"activeHost", host(0).toStdString()}};
    store(Keys::kSavedPlaylistUsers, QStringList{compact(bobs), compact(alices)});

    QCOMPARE(validate(savedItem()), SavedAccess::allowed);

    const QStringList texts = preferences().getStringList(Keys::kSavedPlaylistUsers).value_or(QStringList());
    QCOMPARE(texts.size(), 2);
    for (const QString& text : texts)
        QVERIFY2(!Json::parse(text.toStdString()).contains("password"), qPrintable(text));
    // Bob's entry keeps its place in front of alice's.
    QCOMPARE(Json::parse(texts[0].toStdString()).at("username").get<std::string>(), std::string("bob"));
    // Filed under bob's own code|user|host key, not under that of the account signing in.
    QCOMPARE(m_platform->credentials.secrets.value(QStringLiteral("demo|bob|") + host(0)),
             QStringLiteral("bobs old"));
}

QTEST_GUILESS_MAIN(SavedAccountValidationTest)
#include "tst_saved_account_validation.moc"
