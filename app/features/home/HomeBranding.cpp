/*
 * Turns the current account into the home screen's title, greeting, logo and colours, leaving
 * fields at their defaults where the account gives nothing.
 */
#include "HomeBranding.h"

#include "core/accounts/PlaylistBranding.h"
#include "core/theme/ProviderBranding.h"
#include "core/theme/ThemeColours.h"

using Json = nlohmann::ordered_json;

std::optional<QRgb> parseHexColor(const QString& text)
{
    return ThemeColours::parseColourText(text, ThemeColours::ColourPrefix::Hashes);
}

HomeBranding readHomeBranding(const std::optional<SaveUserItem>& account)
{
    // A missing account, missing details and details that are not an object all become an empty
    // object, so the readers below can rely on one.
    const Json details = account && account->serverDetails && account->serverDetails->is_object()
                             ? *account->serverDetails
                             : Json::object();
    const ProviderBranding provider = ProviderBranding::fromServerDetails(details);
    HomeBranding branding;
    // Set before the account type is tested, so a direct account keeps its colours too.
    branding.background = provider.darkColor;
    branding.accent = provider.themeColor;
    if (!account) {
        branding.title = QString::fromLatin1(PlaylistBranding::kProductName);
        return branding;
    }
    branding.greetingName = account->name;
    // A direct account gets the greeting and the product name, but returns before the provider's
    // name and logo are read.
    if (account->resolvedAccountType() == AccountType::directUrl) {
        branding.title = QString::fromLatin1(PlaylistBranding::kProductName);
        return branding;
    }
    branding.title =
        PlaylistBranding::providerDisplayName(details, account->providerCode.value_or(QString()),
                                              account->serverName, account->dnsUrl.value_or(QString()));
    branding.logoUrl = provider.iconUrl;
    return branding;
}
