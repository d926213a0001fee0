#pragma once

#include <qcoro/qcorotask.h>

// Moves clear-text passwords that older versions left in the preference records into the credential
// store and rewrites those records without them, under the account write lock. A record whose move
// fails stays as it was and is tried again later. None of these fail.
namespace StoredPasswordMigration {

// At start-up: `current_user`, `user_data`, `saved_users` and `saved_playlist_users`, in that order.
QCoro::Task<void> migrateAll();

// `current_user` alone (a read found a password in it).
QCoro::Task<void> migrateCurrentUser();

// `saved_playlist_users` alone (a read found a password in an entry).
QCoro::Task<void> migrateSavedPlaylistUsers();

} // namespace StoredPasswordMigration
