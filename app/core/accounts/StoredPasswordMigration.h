#pragma once

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

// Moves clear-text passwords that older versions left in the preference records into the credential
// store and rewrites those records without them, under the account write lock. A record whose move
// fails stays as it was and is tried again later. None of these fail.
namespace StoredPasswordMigration {

// At start-up: `current_user`, `user_data`, `saved_users` and `saved_playlist_users`, in that order.
QCoro::Task<void> migrateAll();

// `current_user` alone (a read found a password in it).
QCoro::Task<void> migrateCurrentUser();

// Elements about to be written to `saved_users`, each password moved to the credential store (an entry
// already there is newer and stays) and dropped; an element whose move failed keeps it for a later try.
// The caller holds the write lock.
QCoro::Task<nlohmann::ordered_json> savedUsersWithoutPasswords(nlohmann::ordered_json elements);

// `saved_playlist_users` alone (a read found a password in an entry).
QCoro::Task<void> migrateSavedPlaylistUsers();

} // namespace StoredPasswordMigration
