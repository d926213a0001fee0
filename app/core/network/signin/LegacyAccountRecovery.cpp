/*
 * Links accounts saved without a usable provider code to the saved playlist records. One part
 * looks up the code before a sign-in; the other runs after a successful one and ties the catalogue
 * and content state to the new identity. Both work on the platform preferences.
 */
#include "LegacyAccountRecovery.h"

#include "SavedPlaylistEntries.h"
#include "core/accounts/AccountContentState.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/identity/HostUrl.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

namespace LegacyAccountRecovery {

namespace Keys = AccountPreferenceKeys;

std::optional<QString> recoverCode(const SaveUserItem& item)
{
    const auto selected = Platform::preferences().getString(Keys::kSelectedUserKey);
    if (!selected)
        return std::nullopt;
    const QString userName = item.userName.trimmed();
    const QString host = HostUrl::normalize(item.dnsUrl.value_or(QString()));
    for (const auto& entry : SavedPlaylistEntries::read()) {
        // All three must agree, since the selected key alone may belong to another account. User
        // name and host are compared in cleaned form, the key exactly as stored.
        if (SavedPlaylistEntries::keyOf(entry) != *selected ||
            JsonValues::text(entry, "username").trimmed() != userName ||
            HostUrl::normalize(JsonValues::text(entry, "activeHost")) != host)
            continue;
        const auto* code = JsonText::member(entry, "portalCode");
        if (!code || code->is_null())
            return std::nullopt;
        return JsonText::text(*code).trimmed();
    }
    return std::nullopt;
}

QCoro::Task<void> moveOwnership(SaveUserItem saved, SaveUserItem signedIn)
{
    PreferencesStore& preferences = Platform::preferences();
    const QString oldIdentity = accountIdentity(saved);
    const QString newIdentity = accountIdentity(signedIn);
    const auto owner = preferences.getString(Keys::kCatalogAccountKey);
    // Without a stored owner the move goes on, and the signed-in account claims the catalogue.
    if (preferences.contains(Keys::kCatalogAccountKey) && owner != oldIdentity)
        co_return; // the catalogue belongs to another account

    const QString oldState = AccountContentState::key(oldIdentity);
    const QString newState = AccountContentState::key(newIdentity);
    // A record already stored under the new identity wins over the old one.
    if (oldIdentity != newIdentity && !preferences.contains(newState)) {
        if (const auto state = preferences.value(oldState))
            co_await preferences.set(newState, *state); // the old record stays
    }
    // Written last: if copying the state throws, the old owner is still in place and the move can
    // be repeated.
    co_await preferences.setString(Keys::kCatalogAccountKey, newIdentity);
}

} // namespace LegacyAccountRecovery
