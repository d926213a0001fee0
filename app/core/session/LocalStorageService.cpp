/*
 * Keeps the signed-in account as JSON records in the preferences store and its password in the
 * credential store, tied together by the account identity. Both save methods run one routine that
 * holds the account write lock from its first check through the approval, and clearing takes the
 * same lock, so their writes do not interleave. The approval comes last, once the records are
 * written. Clearing works the other way round: playback access ends first, then the keys go.
 */
#include "LocalStorageService.h"

#include "core/accounts/AccountCredentials.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/AccountWriteLock.h"
#include "core/accounts/StoredAccountRecords.h"
#include "core/accounts/StoredPasswordMigration.h"
#include "core/accounts/StoredRecordNormalization.h"
#include "core/identity/HostUrl.h"
#include "core/json/JsonValues.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/AccountAccess.h"

namespace {

using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;
using StoredRecordNormalization::normalize;

QCoro::Task<std::optional<SaveUserItem>> readCurrentUser()
{
    const auto record = StoredAccountRecords::readObject(Platform::preferences(), Keys::kCurrentUser);
    if (!record)
        co_return std::nullopt;
    SaveUserItem item = SaveUserItem::fromJson(*record);
    if (!record->contains("password") || item.password.isEmpty()) {
        item.password = co_await AccountCredentials::readOrEmpty(accountIdentity(item));
        co_return item;
    }
    // A record of an older version: its own password counts, and moves to the credential store.
    co_await StoredPasswordMigration::migrateCurrentUser();
    // The item was parsed before the migration, so it still carries the password whatever the move
    // did to the record.
    co_return item;
}

// Gives the access generation the approval ran in; none when it stopped before approving.
QCoro::Task<std::optional<int>>
saveLoginResultLocked(AuthResult result, LocalStorageService::CommitCheck canCommit, bool newGeneration)
{
    // Lives in the coroutine frame until the return, so each later wait, the approval included,
    // happens under the lock.
    const AccountWriteLock::Holder hold = co_await AccountWriteLock::shared().acquire();
    // An empty check counts as still current. Asking only once the lock is held drops a save that
    // went stale while queueing, before anything is written.
    if (canCommit && !canCommit())
        co_return std::nullopt;
    if (!result.isSuccess() || !result.item() || !result.user())
        co_return std::nullopt;

    // The copy goes through its stored form: trimmed texts, normalised address, default stream type.
    SaveUserItem copy = SaveUserItem::fromJson(normalize(result.item()->toStoredJson()));
    // Taken from the result itself, so the normalising above cannot alter it.
    copy.password = result.item()->password;
    // Derived from the normalised copy, because readCurrentUser later derives the credential key
    // from the normalised record and must arrive at the same one.
    const QString identity = accountIdentity(copy);
    PreferencesStore& preferences = Platform::preferences();

    // The database still holds the previous account's catalogue: record its owner before it goes.
    if (!preferences.contains(Keys::kCatalogAccountKey)) {
        // An owner already on record stays as it is; without a current account there is none to
        // record.
        if (const auto current = StoredAccountRecords::readObject(preferences, Keys::kCurrentUser))
            co_await preferences.setString(Keys::kCatalogAccountKey,
                                           accountIdentity(SaveUserItem::fromJson(*current)));
    }

    const Json stored = normalize(copy.toStoredJson());
    // The password goes first: if this write throws, the current-user record still names the
    // previous account, not one whose password is missing.
    co_await CredentialStore::shared().write(identity, copy.password);
    co_await preferences.setString(Keys::kCurrentUser, JsonValues::compact(stored));

    Json userData = result.user()->toJson();
    userData["user_info"].erase("password");
    co_await preferences.setString(Keys::kUserData, JsonValues::compact(normalize(userData)));

    if (result.activeHost())
        co_await preferences.setString(Keys::kActiveHost, HostUrl::normalize(*result.activeHost()));
    if (result.apiUrl())
        co_await preferences.setString(Keys::kPlayerApiUrl, HostUrl::api(*result.apiUrl()));

    Json savedUsers = Json::array();
    const Json previous = StoredAccountRecords::readArray(preferences, Keys::kSavedUsers);
    // Rebuilds the list without this account's old entry so that the new one can be appended. With
    // A, B and C saved, signing in to B gives A, C, B. Elements that are not objects are dropped.
    for (const Json& element : previous) {
        if (element.is_object() && accountIdentity(SaveUserItem::fromJson(element)) != identity)
            savedUsers.push_back(normalize(element));
    }
    // Elements an older version wrote may still carry their passwords: they leave with this write.
    savedUsers = co_await StoredPasswordMigration::savedUsersWithoutPasswords(std::move(savedUsers));
    savedUsers.push_back(stored);
    co_await preferences.setString(Keys::kSavedUsers, JsonValues::compact(savedUsers));

    if (canCommit && !canCommit())
        co_return std::nullopt; // written, but a newer sign-in or the caller's end voids the approval
    AccountAccess& access = AccountAccess::instance();
    // The approval takes its new generation before it first waits.
    QCoro::Task<void> approving = access.approve(copy, newGeneration);
    // Read before the await: approve has already run up to its first wait, so a new generation is
    // counted by now, while a sign-in that starts during the await could raise the counter again.
    const int generation = access.generation();
    co_await std::move(approving);
    co_return generation;
}

QCoro::Task<void> clearCurrentUserLocked()
{
    const AccountWriteLock::Holder hold = co_await AccountWriteLock::shared().acquire();
    PreferencesStore& preferences = Platform::preferences();
    const QStringList names{Keys::kCurrentUser, Keys::kUserData, Keys::kActiveHost, Keys::kPlayerApiUrl};
    // The current-user key goes first, so if a later removal throws, the account already reads as
    // none.
    for (const QString& name : names)
        co_await preferences.remove(name);
}

} // namespace

QCoro::Task<std::optional<SaveUserItem>> LocalStorageService::getCurrentUser() const
{
    return readCurrentUser();
}

QCoro::Task<std::optional<SaveUserItem>> LocalStorageService::getCurrentUserWithoutPassword() const
{
    const auto record = StoredAccountRecords::readObject(Platform::preferences(), Keys::kCurrentUser);
    if (!record)
        co_return std::nullopt;
    SaveUserItem item = SaveUserItem::fromJson(*record);
    item.password.clear(); // a record of an older version may still hold it
    co_return item;
}

QCoro::Task<bool> LocalStorageService::isPasswordStoreUnavailable() const
{
    const std::optional<SaveUserItem> user = co_await getCurrentUserWithoutPassword();
    if (!user)
        co_return false;
    try {
        // The password itself is dropped; only whether the read throws matters. Going to the store
        // directly keeps that error visible here.
        co_await CredentialStore::shared().read(accountIdentity(*user));
    } catch (const CredentialStoreError&) {
        co_return true;
    }
    co_return false;
}

QCoro::Task<std::optional<UserDataModel>> LocalStorageService::getUserData() const
{
    const auto record = StoredAccountRecords::readObject(Platform::preferences(), Keys::kUserData);
    co_return record ? std::optional(UserDataModel::fromJson(*record)) : std::nullopt;
}

QCoro::Task<std::optional<QString>> LocalStorageService::getActiveHost() const
{
    const auto host = Platform::preferences().getString(Keys::kActiveHost);
    co_return host ? std::optional(HostUrl::normalize(*host)) : std::nullopt;
}

QCoro::Task<std::optional<QString>> LocalStorageService::getPlayerApiUrl() const
{
    const auto url = Platform::preferences().getString(Keys::kPlayerApiUrl);
    co_return url ? std::optional(HostUrl::api(*url)) : std::nullopt;
}

QCoro::Task<void> LocalStorageService::saveLoginResult(AuthResult result, CommitCheck canCommit) const
{
    // Worked out before canCommit is moved from. With a check, the approval stays in the current
    // generation.
    const bool newGeneration = !canCommit;
    co_await saveLoginResultLocked(std::move(result), std::move(canCommit), newGeneration);
}

QCoro::Task<std::optional<int>> LocalStorageService::saveAccountSwitch(AuthResult result,
                                                                       CommitCheck canCommit) const
{
    return saveLoginResultLocked(std::move(result), std::move(canCommit), true);
}

QCoro::Task<void> LocalStorageService::clearCurrentUser() const
{
    // Playback stops being allowed now, even while an earlier write still holds the lock.
    AccountAccess::instance().endSession();
    // This method is no coroutine, so access has ended by the time the caller receives the task.
    return clearCurrentUserLocked();
}

QCoro::Task<void> LocalStorageService::markInitialDataLoaded() const
{
    co_await Platform::preferences().setBool(Keys::kInitialDataLoaded, true);
}

QCoro::Task<bool> LocalStorageService::isInitialDataLoaded() const
{
    co_return Platform::preferences().getBool(Keys::kInitialDataLoaded).value_or(false);
}
