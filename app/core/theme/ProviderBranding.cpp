/*
 * Reads two colours and an icon text from the server details, each by its capitalised key or its
 * lower-case one. Details that are not an object leave the struct at its defaults.
 */
#include "ProviderBranding.h"

#include "ThemeColours.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

ProviderBranding
ProviderBranding::fromServerDetails(const std::optional<nlohmann::ordered_json>& serverDetails,
                                    ThemeColours::ColourPrefix prefix)
{
    ProviderBranding branding;
    if (!serverDetails || !serverDetails->is_object())
        return branding;
    const nlohmann::ordered_json* colours = JsonValues::eitherCase(*serverDetails, "Colors", "colors");
    if (colours && colours->is_object()) {
        branding.darkColor = ThemeColours::parseColourText(
            JsonText::asString(JsonValues::eitherCase(*colours, "Dark", "dark")), prefix);
        branding.themeColor = ThemeColours::parseColourText(
            JsonText::asString(JsonValues::eitherCase(*colours, "Theme", "theme")), prefix);
    }
    // Outside the colour block, so the icon is read even when the colour map is absent or not an
    // object.
    branding.iconUrl = JsonText::asString(JsonValues::eitherCase(*serverDetails, "Icon", "icon"));
    return branding;
}
