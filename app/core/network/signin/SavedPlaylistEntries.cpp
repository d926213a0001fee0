/*
 * Reads the saved playlist records and brings them up to date after a successful sign-in. Reading
 * accepts several stored shapes and gives plain JSON objects. Refreshing rewrites the matching
 * entry, stores the list as texts, and keeps the selected key and the credential store in step. An
 * entry's key contains its host, so a changed host means a new key, with the password moved to it.
 */
#include "SavedPlaylistEntries.h"

#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/accounts/SavedPlaylistUsers.h"
#include "core/accounts/StoredPasswordMigration.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <QSet>

namespace SavedPlaylistEntries {

namespace {

using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;
using JsonValues::utf8;

// An element may be an object or a string that holds one as JSON text; other elements give none
// and are skipped by the reader.
std::optional<Json> entryOf(const Json& element)
{
    if (element.is_object())
        return element;
    if (!element.is_string())
        return std::nullopt;
    auto decoded = JsonValues::parse(JsonValues::qtext(element.get<std::string>()));
    if (!decoded || !decoded->is_object())
        return std::nullopt;
    return decoded;
}

Json storedList(const PreferencesStore& preferences)
{
    // Tried first as a list of strings, one per entry, and then as one string holding the whole
    // array. A missing or unparsable value becomes an empty array.
    if (const auto list = preferences.getStringList(Keys::kSavedPlaylistUsers)) {
        Json array = Json::array();
        for (const QString& text : *list)
            array.push_back(utf8(text));
        return array;
    }
    const auto text = preferences.getString(Keys::kSavedPlaylistUsers);
    if (!text)
        return Json::array();
    return JsonValues::parse(*text).value_or(Json::array());
}

QString trimmedText(const Json& entry, const char* key)
{
    return JsonValues::text(entry, key).trimmed();
}

// Assigning by key replaces what a sign-in determines and leaves the entry's other members as they
// were. The result must hold both an item and a user.
Json refreshedEntry(Json entry, const AuthResult& result)
{
    const SaveUserItem& item = *result.item();
    const Json details = item.serverDetails.value_or(Json::object());
    const Json* icon = details.is_object() ? JsonValues::eitherCase(details, "Icon", "icon") : nullptr;
    entry["activeHost"] = utf8(result.activeHost().value_or(QString()));
    entry["playlistName"] = utf8(item.name);
    entry["username"] = utf8(item.userName);
    entry["portalCode"] = utf8(item.providerCode.value_or(QString()));
    entry["serverDetails"] = details;
    entry["serverName"] = utf8(item.serverName);
    entry["serverIcon"] = utf8(JsonText::asString(icon));
    entry["themeColorHex"] = utf8(PlaylistBranding::themeHex(details));
    entry["darkColorHex"] = utf8(PlaylistBranding::darkHex(details));
    entry["expireDate"] = utf8(result.user()->userInfo.expDate);
    entry["accountType"] = utf8(accountTypeName(item.resolvedAccountType()));
    entry["streamType"] = utf8(item.streamType);
    // An entry of an earlier version may still carry its password: it lives in the credential store now.
    entry.erase("password");
    return entry;
}

} // namespace

QList<Json> read()
{
    QList<Json> entries;
    try {
        const Json list = storedList(Platform::preferences());
        if (!list.is_array())
            return entries;
        for (const Json& element : list) {
            if (auto entry = entryOf(element))
                entries.append(std::move(*entry));
        }
    } catch (...) {
        entries.clear();
    }
    return entries;
}

QString keyOf(const Json& entry)
{
    // Code "p1", user "ann" and host "h" give "p1|ann|h". The parts are not trimmed, as the key
    // must equal the stored selection exactly. Passwords are filed under it too, so changing its
    // form would cut entries off from both.
    return JsonValues::text(entry, "portalCode") + QLatin1Char('|') + JsonValues::text(entry, "username") +
           QLatin1Char('|') + JsonValues::text(entry, "activeHost");
}

QCoro::Task<void> refresh(AuthResult result, QString codeUsed)
{
    // The caller must have checked that the result has an item. The reference stays valid across
    // the suspensions below because the coroutine owns its copy of the result.
    const SaveUserItem& item = *result.item();
    const QList<Json> entries = read();

    QStringList texts;
    QSet<QString> previousKeys;
    QSet<QString> keptKeys;
    std::optional<QString> selectedKey;
    bool keptPasswords = false;
    for (const Json& entry : entries) {
        previousKeys.insert(keyOf(entry));
        // The host is left out of the comparison on purpose of finding an entry whose active host
        // has changed since it was saved.
        const bool matches =
            trimmedText(entry, "username") == item.userName && trimmedText(entry, "portalCode") == codeUsed;
        // A further match is dropped from the list, but its key is already in previousKeys, so its
        // password is removed below unless a kept entry has the same key.
        if (matches && selectedKey)
            continue; // one entry per code and user name remains
        const Json kept = matches ? refreshedEntry(entry, result) : entry;
        if (matches)
            selectedKey = keyOf(kept);
        // When an entry moves from host A to host B, "p1|ann|A" is only in previousKeys and
        // "p1|ann|B" is in keptKeys. The difference of the two sets is therefore the list of
        // passwords no entry needs.
        keptKeys.insert(keyOf(kept));
        texts.append(JsonValues::compact(kept));
        // The refreshed entry has already lost its password member, so only untouched entries can
        // set this.
        keptPasswords = keptPasswords || !JsonValues::text(kept, "password").isEmpty();
    }

    CredentialStore& credentials = CredentialStore::shared();
    PreferencesStore& preferences = Platform::preferences();
    // The password is stored under the new key before the list and the selection name that key. If
    // a later write throws, no stored entry points to a password that was not yet written. Old
    // keys are removed only after both writes.
    if (selectedKey)
        co_await credentials.write(*selectedKey, item.password);
    co_await SavedPlaylistUsers::writeTexts(texts, SavedPlaylistUsers::StoredForm::textList);
    if (selectedKey) // the refreshed entry's key: the item's code and user name and the active host
        co_await preferences.setString(Keys::kSelectedUserKey, *selectedKey);
    // Two entries may share a key (they differed only by the host that is now the same): its password
    // belongs to the entry that remains.
    for (const QString& stale : previousKeys - keptKeys)
        co_await credentials.remove(stale);
    // Other entries an earlier version wrote may still carry their passwords: they leave with this write.
    if (keptPasswords)
        co_await StoredPasswordMigration::migrateSavedPlaylistUsers();
}

} // namespace SavedPlaylistEntries
