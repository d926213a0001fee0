#pragma once

#include "SavedPlaylistUser.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class PreferencesStore;

// The list of saved playlists under `saved_playlist_users`, in either stored form, with the entries'
// passwords in the credential store under their userKey.
namespace SavedPlaylistUsers {

enum class StoredForm {
    textList,      // a text list of entry JSON texts
    jsonArrayText, // one text holding the JSON array of entry JSON texts
};

struct StoredTexts {
    QStringList texts;
    StoredForm form = StoredForm::textList;
};

// The entry texts and the form they are stored in; none when the key is absent or in neither form.
std::optional<StoredTexts> readStoredTexts(const PreferencesStore& preferences);
// The entry texts; empty when absent, blank, not JSON or not an array.
QStringList readTexts(const PreferencesStore& preferences);

// The readable entries in stored order, each with its password (a password still stored in an entry
// is used and moved to the credential store; a password the store does not hold reads as "").
QCoro::Task<QList<SavedPlaylistUser>> load();

// Stores entry texts as they are, in the given form (no credential handling).
QCoro::Task<void> writeTexts(QStringList texts, StoredForm form);

// Stores the entries in the given form. Each entry's password goes to the credential store first; the
// credentials of keys that the previous list held and this one lacks are deleted afterwards.
QCoro::Task<void> store(QList<SavedPlaylistUser> entries, StoredForm form);

// Stores entry texts as they are (texts that hold no entry included), in the given form. The passwords
// of `written` (entries among the texts) go to the credential store first; the credentials of keys that
// the previous list held and this one lacks are deleted afterwards.
QCoro::Task<void> storeTexts(QStringList texts, StoredForm form, QList<SavedPlaylistUser> written);

} // namespace SavedPlaylistUsers
