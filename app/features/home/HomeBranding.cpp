#include "HomeBranding.h"

#include "core/accounts/PlaylistBranding.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/theme/ThemeColours.h"

namespace {

using Json = nlohmann::ordered_json;

std::optional<QRgb> colourOf(const Json& colours, const char* capitalised, const char* lowerCase)
{
    const Json* value = JsonValues::eitherCase(colours, capitalised, lowerCase);
    if (!value || value->is_null())
        return std::nullopt;
    return parseHexColor(JsonText::asString(value));
}

} // namespace

std::optional<QRgb> parseHexColor(const QString& text)
{
    return ThemeColours::parseColourText(text, ThemeColours::ColourPrefix::Hashes);
}

HomeBranding readHomeBranding(const std::optional<SaveUserItem>& account)
{
    const Json details = account && account->serverDetails && account->serverDetails->is_object()
                             ? *account->serverDetails
                             : Json::object();
    HomeBranding branding;
    const Json* colours = JsonValues::eitherCase(details, "Colors", "colors");
    if (colours && colours->is_object()) {
        branding.background = colourOf(*colours, "Dark", "dark");
        branding.accent = colourOf(*colours, "Theme", "theme");
    }
    if (!account) {
        branding.title = QString::fromLatin1(PlaylistBranding::kProductName);
        return branding;
    }
    branding.greetingName = account->name;
    if (account->resolvedAccountType() == AccountType::directUrl) {
        branding.title = QString::fromLatin1(PlaylistBranding::kProductName);
        return branding;
    }
    branding.title =
        PlaylistBranding::providerDisplayName(details, account->providerCode.value_or(QString()),
                                              account->serverName, account->dnsUrl.value_or(QString()));
    const Json* icon = JsonValues::eitherCase(details, "Icon", "icon");
    if (icon && !icon->is_null())
        branding.logoUrl = JsonText::asString(icon);
    return branding;
}
