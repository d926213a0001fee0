/*
 * Moves passwords out of four preference records into the credential store and rewrites the
 * records without them. Each locked pass reads its record, writes the passwords it finds to the
 * store under their credential keys, reads the record again and strips only what was moved, was
 * empty or belongs to no account. Those passes take no lock themselves: the public migrate
 * functions hold it around them, and savedUsersWithoutPasswords relies on its caller for it.
 * Standard exceptions from store and preference writes are logged, not passed on, so one failing
 * record does not stop the others.
 */
#include "StoredPasswordMigration.h"

#include "AccountIdentity.h"
#include "AccountPreferenceKeys.h"
#include "AccountWriteLock.h"
#include "SaveUserItem.h"
#include "SavedPlaylistUser.h"
#include "SavedPlaylistUsers.h"
#include "StoredAccountRecords.h"
#include "StoredRecordNormalization.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/logging/Logging.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <QSet>

namespace StoredPasswordMigration {

namespace {

using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;

enum class MoveMode {
    // The record is the newest copy of the password: it replaces what the store holds.
    replace,
    // The store's entry, when there is one, is newer than the record's copy.
    fillAbsent,
};

// A password paired with its credential key; a record is rewritten only for moves that succeeded.
using Move = QPair<QString, QString>;

// True means the store holds a password for the key, just written or already there, and the caller
// may drop its copy. The texts are taken by value so that they live in the coroutine across its
// suspensions.
QCoro::Task<bool> movePassword(QString credentialKey, QString password, MoveMode mode)
{
    try {
        CredentialStore& store = CredentialStore::shared();
        if (mode == MoveMode::fillAbsent) {
            const auto existing = co_await store.read(credentialKey);
            // An empty stored password counts as absent and is replaced by the record's copy.
            if (existing && !existing->isEmpty())
                co_return true;
        }
        co_await store.write(credentialKey, password);
        co_return true;
    } catch (const std::exception& error) {
        qCWarning(lcAccounts)
            << "Moving a stored password to the credential store failed; it is tried again later:"
            << error.what();
        co_return false;
    }
}

std::optional<QString> passwordOf(const Json& object)
{
    // None means there is no password member and nothing to rewrite; an empty text means the
    // member exists and can be erased without a move.
    if (!object.is_object() || !object.contains("password"))
        return std::nullopt;
    return JsonValues::text(object, "password");
}

QCoro::Task<void> writeText(QString name, QString text)
{
    try {
        co_await Platform::preferences().setString(name, text);
    } catch (const std::exception& error) {
        qCWarning(lcAccounts) << "Rewriting" << name << "without its password failed:" << error.what();
    }
}

// Rewrites a record only when its password is empty (nothing to move) or was moved. The record is read
// again after the credential store answered, so a newer record is never overwritten by an older one.
bool strip(Json& object, const QString& credentialKey, const QSet<Move>& moved)
{
    const auto password = passwordOf(object);
    // Key and password must both match a successful move. If the record changed from password "a"
    // to "b" while the store was being written, only the pair with "a" is in the set, so "b" stays
    // for a later pass.
    if (!password || (!password->isEmpty() && !moved.contains(Move(credentialKey, *password))))
        return false;
    object.erase("password");
    return true;
}

QString currentIdentity()
{
    // An absent or unreadable record gives an empty identity, which userDataLocked takes to mean
    // that there is no current account.
    const auto record = StoredAccountRecords::readObject(Platform::preferences(), Keys::kCurrentUser);
    return record ? accountIdentity(SaveUserItem::fromJson(*record)) : QString();
}

QCoro::Task<void> currentUserLocked()
{
    const auto record = StoredAccountRecords::readObject(Platform::preferences(), Keys::kCurrentUser);
    const auto password = record ? passwordOf(*record) : std::nullopt;
    if (!password)
        co_return;
    const QString identity = accountIdentity(SaveUserItem::fromJson(*record));
    QSet<Move> moved;
    // An empty password is not sent to the store, where replace mode would overwrite a good entry
    // with it; strip still erases the member.
    if (!password->isEmpty()) {
        const bool done = co_await movePassword(identity, *password, MoveMode::replace);
        if (done)
            moved.insert(Move(identity, *password));
    }

    auto fresh = StoredAccountRecords::readObject(Platform::preferences(), Keys::kCurrentUser);
    // The key comes from the fresh record, so if another account became current in the meantime,
    // its password matches no move and is kept.
    if (fresh && strip(*fresh, accountIdentity(SaveUserItem::fromJson(*fresh)), moved))
        co_await writeText(Keys::kCurrentUser, JsonValues::compact(*fresh));
}

// The provider's copy of the password in the sign-in answer. It belongs to the current account; with no
// current account it belongs to nobody and no reader needs it, so it is dropped.
QCoro::Task<void> userDataLocked()
{
    const auto record = StoredAccountRecords::readObject(Platform::preferences(), Keys::kUserData);
    const Json* info = record ? JsonText::member(*record, "user_info") : nullptr;
    const auto password = info ? passwordOf(*info) : std::nullopt;
    if (!password)
        co_return;
    const QString identity = currentIdentity();
    QSet<Move> moved;
    if (!password->isEmpty()) {
        // Without a current account nothing is written to the store, yet the pair with the empty
        // identity is recorded so that strip may erase the password.
        bool done = identity.isEmpty();
        if (!done)
            done = co_await movePassword(identity, *password, MoveMode::fillAbsent);
        if (done)
            moved.insert(Move(identity, *password));
    }

    auto fresh = StoredAccountRecords::readObject(Platform::preferences(), Keys::kUserData);
    if (!fresh)
        co_return;
    // The index operator adds a null member when user_info is missing. That touches only this
    // local copy, and the object check then prevents a write.
    Json& freshInfo = (*fresh)["user_info"];
    // The identity is looked up again because an account may have become current during the move;
    // the pair then no longer matches and the password stays.
    if (freshInfo.is_object() && strip(freshInfo, currentIdentity(), moved))
        co_await writeText(Keys::kUserData, JsonValues::compact(*fresh));
}

// Older elements of the list: the current account's record and the store hold newer copies.
QCoro::Task<QSet<Move>> moveSavedUsersPasswords(const Json& elements)
{
    // The pairs are copied out before the first suspension, so the elements reference is not used
    // after it.
    QList<Move> found;
    for (const Json& element : elements) {
        const auto password = passwordOf(element);
        if (password && !password->isEmpty())
            found.append(Move(accountIdentity(SaveUserItem::fromJson(element)), *password));
    }
    QSet<Move> moved;
    for (const Move& move : found) {
        if (moved.contains(move))
            continue;
        // For the pairs (id, "a") and (id, "b") with an empty store, "a" is written first; "b"
        // then finds an entry and counts as moved without being written. The earliest element
        // wins.
        const bool done = co_await movePassword(move.first, move.second, MoveMode::fillAbsent);
        if (done)
            moved.insert(move);
    }
    co_return moved;
}

// True when an element lost its password.
bool stripSavedUsers(Json& elements, const QSet<Move>& moved)
{
    bool changed = false;
    for (Json& element : elements) {
        if (element.is_object() && strip(element, accountIdentity(SaveUserItem::fromJson(element)), moved)) {
            // Only elements that lost a password are normalised; the others go back as they were
            // decoded.
            element = StoredRecordNormalization::normalize(element);
            changed = true;
        }
    }
    return changed;
}

QCoro::Task<void> savedUsersLocked()
{
    const QSet<Move> moved = co_await moveSavedUsersPasswords(
        StoredAccountRecords::readArray(Platform::preferences(), Keys::kSavedUsers));
    // If the list can no longer be read, this is an empty array, nothing counts as changed and
    // nothing is written.
    Json fresh = StoredAccountRecords::readArray(Platform::preferences(), Keys::kSavedUsers);
    if (stripSavedUsers(fresh, moved))
        co_await writeText(Keys::kSavedUsers, JsonValues::compact(fresh));
}

QCoro::Task<void> savedPlaylistUsersLocked()
{
    const auto stored = SavedPlaylistUsers::readStoredTexts(Platform::preferences());
    if (!stored)
        co_return;
    QList<Move> found;
    for (const QString& text : stored->texts) {
        const auto object = JsonValues::parseObject(text);
        const auto password = object ? passwordOf(*object) : std::nullopt;
        if (password && !password->isEmpty())
            found.append(Move(SavedPlaylistUser::fromJson(*object).userKey(), *password));
    }
    QSet<Move> moved;
    for (const Move& move : found) {
        // In replace mode each pair is written in list order, so when two entries share a key but
        // differ in password, the later one remains in the store and both texts are stripped.
        const bool done = co_await movePassword(move.first, move.second, MoveMode::replace);
        if (done)
            moved.insert(move);
    }

    auto fresh = SavedPlaylistUsers::readStoredTexts(Platform::preferences());
    if (!fresh)
        co_return;
    bool changed = false;
    for (QString& text : fresh->texts) {
        // A text that holds no object, or whose password was not moved, is written back unchanged
        // in its place.
        auto object = JsonValues::parseObject(text);
        if (object && strip(*object, SavedPlaylistUser::fromJson(*object).userKey(), moved)) {
            text = JsonValues::compact(*object);
            changed = true;
        }
    }
    if (!changed)
        co_return;
    try {
        co_await SavedPlaylistUsers::writeTexts(fresh->texts, fresh->form);
    } catch (const std::exception& error) {
        qCWarning(lcAccounts) << "Rewriting the saved playlists without their passwords failed:"
                              << error.what();
    }
}

} // namespace

QCoro::Task<void> migrateAll()
{
    // The named holder lives until the coroutine ends, which keeps the lock for all four passes; a
    // discarded temporary would be destroyed before the first one.
    const AccountWriteLock::Holder hold = co_await AccountWriteLock::shared().acquire();
    // The current account goes first with replace mode. The next two passes only fill gaps, so
    // they leave its password alone instead of putting an older copy in its place.
    co_await currentUserLocked();
    co_await userDataLocked();
    co_await savedUsersLocked();
    co_await savedPlaylistUsersLocked();
}

QCoro::Task<void> migrateCurrentUser()
{
    const AccountWriteLock::Holder hold = co_await AccountWriteLock::shared().acquire();
    co_await currentUserLocked();
}

QCoro::Task<nlohmann::ordered_json> savedUsersWithoutPasswords(nlohmann::ordered_json elements)
{
    // No record is read again here: the elements are this coroutine's own copy, so the moves and
    // the stripping work on the same data.
    const QSet<Move> moved = co_await moveSavedUsersPasswords(elements);
    stripSavedUsers(elements, moved);
    co_return elements;
}

QCoro::Task<void> migrateSavedPlaylistUsers()
{
    const AccountWriteLock::Holder hold = co_await AccountWriteLock::shared().acquire();
    co_await savedPlaylistUsersLocked();
}

} // namespace StoredPasswordMigration
