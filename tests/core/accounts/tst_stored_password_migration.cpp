/*
 * Checks that StoredPasswordMigration::migrateAll() takes the passwords out of the preference
 * records, puts them in the credential store and leaves the rest of the records readable. The
 * tests seed records that still hold passwords, run the migration on a new FakePlatform, then
 * search the stored text and compare the secrets by account identity. Other cases cover a failing
 * credential store, a password that belongs to no known account, an empty password and records
 * that need no change.
 */
#include "AccountsTestSupport.h"

#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/SavedPlaylistUsers.h"
#include "core/accounts/StoredPasswordMigration.h"
#include "core/session/LocalStorageService.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>

#include <memory>

using namespace AccountsTestSupport;
using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;

namespace {

QString dump(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// The passwords in these records all start with "pw-", so one search of the stored text finds any
// that was left behind. A new record has to keep that prefix, or the search will miss it.
const Json kCurrent{{"name", "Home"},    {"userName", "user"},     {"password", "pw-current"},
                    {"serverName", "S"}, {"providerCode", "star"}, {"streamType", "m3u_plus"}};
// The user name is the same as in kCurrent but the provider code differs, so this account needs a
// secret of its own.
const Json kOther{
    {"name", "Other"}, {"userName", "user"}, {"password", "pw-other"}, {"providerCode", "moon"}};
// An older copy of the current account in the list of signed-in accounts.
const Json kOlderCurrent{
    {"name", "Home"}, {"userName", "user"}, {"password", "pw-older"}, {"providerCode", "star"}};
const Json kUserData{{"user_info", {{"username", "user"}, {"password", "pw-provider"}, {"auth", "1"}}}};
const Json kPlaylist{{"playlistName", "Home"},
                     {"username", "user"},
                     {"password", "pw-playlist"},
                     {"portalCode", "star"},
                     {"activeHost", "http://host"}};

SaveUserItem itemOf(const Json& record)
{
    return SaveUserItem::fromJson(record);
}

} // namespace

class StoredPasswordMigrationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyRecordLosesItsPasswordToTheCredentialStore();
    void failedMoveKeepsTheRecordsAndIsRetried();
    void providerCopyWithoutCurrentAccountIsDropped();
    void emptyPasswordKeysGoWithoutCredentialWrites();
    void recordsWithoutPasswordsAreNotRewritten();

private:
    void storeLegacyRecords();
    // Usable only between init() and cleanup(), because m_platform is null outside them. The same
    // goes for secrets().
    FakePreferencesStore& preferences() { return *m_platform->preferences; }
    QHash<QString, QString>& secrets() { return m_platform->credentials.secrets; }

    std::unique_ptr<FakePlatform> m_platform;
};

void StoredPasswordMigrationTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
}

void StoredPasswordMigrationTest::cleanup()
{
    m_platform.reset();
}

void StoredPasswordMigrationTest::storeLegacyRecords()
{
    awaitTask(preferences().setString(Keys::kCurrentUser, dump(kCurrent)));
    awaitTask(preferences().setString(Keys::kUserData, dump(kUserData)));
    // The number 5 is not an account record, and neither is "junk" in the playlist list below.
    // Both are there to show that the migration leaves elements it cannot read in their places.
    awaitTask(preferences().setString(Keys::kSavedUsers, dump(Json::array({kOther, kOlderCurrent, 5}))));
    awaitTask(
        preferences().setStringList(Keys::kSavedPlaylistUsers, {dump(kPlaylist), QStringLiteral("junk")}));
}

void StoredPasswordMigrationTest::everyRecordLosesItsPasswordToTheCredentialStore()
{
    storeLegacyRecords();
    awaitTask(StoredPasswordMigration::migrateAll());

    QVERIFY(!everyStoredText(preferences()).contains(QStringLiteral("pw-")));
    // Searching for the values alone would miss a record that kept the key with an empty text, so
    // the key itself must be gone too.
    QVERIFY(!everyStoredText(preferences()).contains(QStringLiteral("\"password\"")));
    // The current record's password wins over the older list copy and the provider's echo.
    QCOMPARE(secrets().value(accountIdentity(itemOf(kCurrent))), QStringLiteral("pw-current"));
    QCOMPARE(secrets().value(accountIdentity(itemOf(kOther))), QStringLiteral("pw-other"));
    QCOMPARE(secrets().value(QStringLiteral("star|user|http://host")), QStringLiteral("pw-playlist"));
    // Five passwords end up as three secrets: the current record, its older copy and the
    // provider's data share one account, and the other account and the playlist have one each.
    QCOMPARE(secrets().size(), 3);

    // Everything else of the records stays readable.
    LocalStorageService service;
    const auto current = awaitTask(service.getCurrentUser());
    QVERIFY(current);
    QCOMPARE(current->name, QStringLiteral("Home"));
    // The record no longer holds the password, so the service must have joined it again from the
    // credential store.
    QCOMPARE(current->password, QStringLiteral("pw-current"));
    QCOMPARE(awaitTask(service.getUserData())->userInfo.auth, QStringLiteral("1"));
    const Json saved = Json::parse(preferences().getString(Keys::kSavedUsers)->toStdString());
    QCOMPARE(saved.size(), 3u);
    QCOMPARE(saved[2], Json(5));
    const QStringList playlists = SavedPlaylistUsers::readTexts(preferences());
    QCOMPARE(playlists.size(), 2);
    QCOMPARE(playlists[1], QStringLiteral("junk"));
    QCOMPARE(awaitTask(SavedPlaylistUsers::load()).value(0).password, QStringLiteral("pw-playlist"));
}

void StoredPasswordMigrationTest::failedMoveKeepsTheRecordsAndIsRetried()
{
    storeLegacyRecords();
    const QString before = everyStoredText(preferences());
    m_platform->credentials.failing = true;
    awaitTask(StoredPasswordMigration::migrateAll());
    // If the secrets cannot be written, the records hold the last copy of the passwords, so they
    // must stay exactly as they were.
    QCOMPARE(everyStoredText(preferences()), before);

    m_platform->credentials.failing = false;
    // The second run has to find the same work again, so a failed run must not count as done.
    awaitTask(StoredPasswordMigration::migrateAll());
    QVERIFY(!everyStoredText(preferences()).contains(QStringLiteral("pw-")));
    QCOMPARE(secrets().size(), 3);
}

void StoredPasswordMigrationTest::providerCopyWithoutCurrentAccountIsDropped()
{
    // No current user is stored, so there is no account under which this password could be kept.
    // It is removed from the record, and no secret is written.
    awaitTask(preferences().setString(Keys::kUserData, dump(kUserData)));
    awaitTask(StoredPasswordMigration::migrateAll());
    QVERIFY(!preferences().getString(Keys::kUserData)->contains(QStringLiteral("password")));
    QVERIFY(secrets().isEmpty());
}

void StoredPasswordMigrationTest::emptyPasswordKeysGoWithoutCredentialWrites()
{
    Json current = kCurrent;
    current["password"] = "";
    awaitTask(preferences().setString(Keys::kCurrentUser, dump(current)));
    // The secret exists before the migration runs. Moving the empty password of the record would
    // overwrite it with "", so the key has to go without a credential write.
    secrets().insert(accountIdentity(itemOf(current)), QStringLiteral("stored"));
    awaitTask(StoredPasswordMigration::migrateAll());
    QVERIFY(!preferences().getString(Keys::kCurrentUser)->contains(QStringLiteral("password")));
    QCOMPARE(secrets().value(accountIdentity(itemOf(current))), QStringLiteral("stored"));
}

void StoredPasswordMigrationTest::recordsWithoutPasswordsAreNotRewritten()
{
    LocalStorageService service;
    awaitTask(service.saveLoginResult(
        success(providerItem(QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("p")))));
    // Read after the login was saved, so the comparison below counts only what the migration
    // writes. Records that are already free of passwords must cause no write at all.
    const int writes = preferences().writeCount;
    awaitTask(StoredPasswordMigration::migrateAll());
    QCOMPARE(preferences().writeCount, writes);
}

QTEST_GUILESS_MAIN(StoredPasswordMigrationTest)
#include "tst_stored_password_migration.moc"
