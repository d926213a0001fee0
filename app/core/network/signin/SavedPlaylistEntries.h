#pragma once

#include "core/accounts/AuthResult.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

// The saved playlist entries as the validation reads and refreshes them: JSON objects kept whole, so
// members this version does not know survive a refresh.
namespace SavedPlaylistEntries {

// `saved_playlist_users` read leniently: a text list, or one text holding a JSON array; each element a
// JSON text of an object (or an object). Anything unreadable is skipped; nothing throws.
QList<nlohmann::ordered_json> read();

// portalCode|username|activeHost of an entry, each in its text form.
QString keyOf(const nlohmann::ordered_json& entry);

// Replaces the first entry of the signed-in account (same user name and code) by the result, drops the
// later ones, selects it, and stores the list as a text list. The new password is stored before the
// list; afterwards only the credentials of keys that no entry of the new list uses are deleted.
QCoro::Task<void> refresh(AuthResult result, QString codeUsed);

} // namespace SavedPlaylistEntries
