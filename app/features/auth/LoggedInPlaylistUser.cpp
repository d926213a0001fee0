/*
 * Turns a fresh sign-in into a saved playlist entry, merges it into the stored list and makes it
 * the selected one. The first two functions only compute; the last one reads the preferences, runs
 * both and writes the result.
 */
#include "LoggedInPlaylistUser.h"

#include "LoginServerDetails.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/accounts/SavedPlaylistUsers.h"
#include "core/identity/HostUrl.h"
#include "core/json/JsonValues.h"
#include "core/platform/PreferencesStore.h"

SavedPlaylistUser loggedInPlaylistEntry(const LoggedInPlaylistUser& user)
{
    SavedPlaylistUser entry;
    // The trimming matters beyond looks: withLoggedInEntry trims the stored code and user name but
    // compares them with the entry's as they stand.
    entry.playlistName = user.playlistName.trimmed();
    entry.username = user.username.trimmed();
    entry.password = user.password.trimmed();
    entry.portalCode = user.portalCode.trimmed();
    entry.accountType =
        PlaylistBranding::isDirect(entry.portalCode) ? AccountType::directUrl : AccountType::providerCode;
    entry.activeHost = HostUrl::normalize(user.activeHost);
    entry.streamType = user.streamType;
    entry.serverName = user.serverName;
    entry.serverIcon = LoginServerDetails::_extractServerIcon(user.serverDetails);
    entry.themeColorHex = PlaylistBranding::themeHex(user.serverDetails);
    entry.darkColorHex = PlaylistBranding::darkHex(user.serverDetails);
    entry.expireDate = user.expireDate;
    // Details that are not an object are stored as an empty one, so the entry holds an object in
    // either case.
    entry.serverDetails =
        user.serverDetails.is_object() ? user.serverDetails : nlohmann::ordered_json::object();
    return entry;
}

QStringList withLoggedInEntry(const QStringList& storedTexts, const SavedPlaylistUser& entry)
{
    QStringList texts;
    bool replaced = false;
    for (const QString& text : storedTexts) {
        const auto decoded = JsonValues::parse(text);
        if (!decoded) {
            texts.append(text); // not ours to judge: kept as it is
            continue;
        }
        if (!decoded->is_object())
            continue;
        const bool sameAccount = JsonValues::text(*decoded, "portalCode").trimmed() == entry.portalCode &&
                                 JsonValues::text(*decoded, "username").trimmed() == entry.username;
        if (!sameAccount) {
            texts.append(text);
            continue;
        }
        // Stored accounts A, B, A with a new entry for A become the new A, then B: the first match
        // keeps its place and the second is left out.
        if (!replaced)
            texts.append(entry.toJsonString());
        replaced = true;
    }
    if (!replaced)
        texts.append(entry.toJsonString());
    return texts;
}

// The user is taken by value so that it lives in the coroutine across its waits; the preferences
// are a reference and must outlive the call.
QCoro::Task<void> saveLoggedInPlaylistUser(PreferencesStore& preferences, LoggedInPlaylistUser user)
{
    const SavedPlaylistUser entry = loggedInPlaylistEntry(user);
    QStringList texts = withLoggedInEntry(SavedPlaylistUsers::readTexts(preferences), entry);
    const QList<SavedPlaylistUser> written{entry};
    co_await SavedPlaylistUsers::storeTexts(std::move(texts), SavedPlaylistUsers::StoredForm::jsonArrayText,
                                            written);
    // Comes after the list is stored: a failure there throws past this line, so the selection does
    // not move to an entry that was not written.
    co_await preferences.setString(AccountPreferenceKeys::kSelectedUserKey, entry.userKey());
}
