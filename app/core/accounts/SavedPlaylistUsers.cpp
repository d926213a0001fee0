/*
 * Loads and stores the list of saved playlists while keeping their passwords in the credential
 * store. Loading parses each entry text, fills in the password by the entry's key and starts the
 * migration when a text still carries one. Storing compares the keys of the old and the new list,
 * so that credentials no entry uses any more are removed. The stored form travels with the texts,
 * which lets a rewrite keep the form that was read.
 */
#include "SavedPlaylistUsers.h"

#include "AccountCredentials.h"
#include "AccountPreferenceKeys.h"
#include "StoredPasswordMigration.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <QSet>

namespace SavedPlaylistUsers {

std::optional<StoredTexts> readStoredTexts(const PreferencesStore& preferences)
{
    // The text list is tried first; the single JSON text is looked at only when the key holds no
    // list.
    if (const auto list = preferences.getStringList(AccountPreferenceKeys::kSavedPlaylistUsers))
        return StoredTexts{*list, StoredForm::textList};
    const auto text = preferences.getString(AccountPreferenceKeys::kSavedPlaylistUsers);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const auto decoded = JsonValues::parse(*text);
    if (!decoded || !decoded->is_array())
        return std::nullopt;
    QStringList texts;
    // Elements are turned into text without a check that they hold an entry; load() skips those
    // that do not parse.
    for (const auto& item : *decoded)
        texts.append(JsonText::text(item));
    return StoredTexts{texts, StoredForm::jsonArrayText};
}

QStringList readTexts(const PreferencesStore& preferences)
{
    const auto stored = readStoredTexts(preferences);
    return stored ? stored->texts : QStringList();
}

QCoro::Task<QList<SavedPlaylistUser>> load()
{
    QList<SavedPlaylistUser> entries;
    bool carriesPasswords = false;
    const QStringList texts = readTexts(Platform::preferences());
    for (const QString& text : texts) {
        auto entry = SavedPlaylistUser::fromJsonString(text);
        if (!entry)
            continue;
        if (entry->password.isEmpty())
            entry->password = co_await AccountCredentials::readOrEmpty(entry->userKey());
        else
            carriesPasswords = true;
        entries.append(std::move(*entry));
    }
    // The migration acquires the account write lock itself and rewrites the stored list. The
    // entries returned here already have their passwords and do not depend on whether it succeeds.
    if (carriesPasswords)
        co_await StoredPasswordMigration::migrateSavedPlaylistUsers();
    co_return entries;
}

QCoro::Task<void> writeTexts(QStringList texts, StoredForm form)
{
    PreferencesStore& preferences = Platform::preferences();
    if (form == StoredForm::textList) {
        co_await preferences.setStringList(AccountPreferenceKeys::kSavedPlaylistUsers, texts);
        co_return;
    }
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString& text : texts)
        array.push_back(JsonValues::utf8(text));
    co_await preferences.setString(AccountPreferenceKeys::kSavedPlaylistUsers, JsonValues::compact(array));
}

QCoro::Task<void> store(QList<SavedPlaylistUser> entries, StoredForm form)
{
    QStringList texts;
    for (const SavedPlaylistUser& entry : entries)
        texts.append(entry.toJsonString());
    co_await storeTexts(std::move(texts), form, std::move(entries));
}

QCoro::Task<void> storeTexts(QStringList texts, StoredForm form, QList<SavedPlaylistUser> written)
{
    CredentialStore& credentials = CredentialStore::shared();

    const auto keysOf = [](const QStringList& list) {
        QSet<QString> keys;
        for (const QString& text : list) {
            if (const auto entry = SavedPlaylistUser::fromJsonString(text))
                keys.insert(entry->userKey());
        }
        return keys;
    };
    // The old keys must be collected before writeTexts replaces the list they are read from.
    const QSet<QString> previousKeys = keysOf(readTexts(Platform::preferences()));

    for (const SavedPlaylistUser& entry : written) {
        // An entry whose password is unknown keeps whatever the store holds for it.
        if (!entry.password.isEmpty())
            co_await credentials.write(entry.userKey(), entry.password);
    }

    // Passwords are written before the list and stale ones removed after it, so an exception on
    // the way leaves no listed entry whose credential was already deleted.
    co_await writeTexts(texts, form);

    // If the old list gave the keys "a|u|h1" and "b|u|h" and the new one gives "a|u|h2" and
    // "b|u|h", only "a|u|h1" is removed. A key shared by several entries stays while one of them
    // remains.
    const QSet<QString> staleKeys = previousKeys - keysOf(texts);
    for (const QString& stale : staleKeys)
        co_await credentials.remove(stale);
}

} // namespace SavedPlaylistUsers
