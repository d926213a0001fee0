#include "SavedPlaylistUsers.h"

#include "AccountCredentials.h"
#include "AccountPreferenceKeys.h"
#include "JsonValues.h"
#include "StoredPasswordMigration.h"
#include "core/database/JsonText.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <QSet>

namespace SavedPlaylistUsers {

std::optional<StoredTexts> readStoredTexts(const PreferencesStore& preferences)
{
    if (const auto list = preferences.getStringList(AccountPreferenceKeys::kSavedPlaylistUsers))
        return StoredTexts{*list, StoredForm::textList};
    const auto text = preferences.getString(AccountPreferenceKeys::kSavedPlaylistUsers);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const auto decoded = JsonValues::parse(*text);
    if (!decoded || !decoded->is_array())
        return std::nullopt;
    QStringList texts;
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
    CredentialStore& credentials = CredentialStore::shared();

    QSet<QString> previousKeys;
    for (const QString& text : readTexts(Platform::preferences())) {
        if (const auto entry = SavedPlaylistUser::fromJsonString(text))
            previousKeys.insert(entry->userKey());
    }

    QStringList texts;
    QSet<QString> keptKeys;
    for (const SavedPlaylistUser& entry : entries) {
        // An entry whose password is unknown keeps whatever the store holds for it.
        if (!entry.password.isEmpty())
            co_await credentials.write(entry.userKey(), entry.password);
        texts.append(entry.toJsonString());
        keptKeys.insert(entry.userKey());
    }

    co_await writeTexts(texts, form);

    const QSet<QString> staleKeys = previousKeys - keptKeys;
    for (const QString& stale : staleKeys)
        co_await credentials.remove(stale);
}

} // namespace SavedPlaylistUsers
