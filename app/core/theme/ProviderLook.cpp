#include "ProviderLook.h"

#include "ThemeColours.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace {

using Json = nlohmann::ordered_json;

QColor colourOr(const Json& colours, const char* upper, const char* lower, QRgb fallback)
{
    const std::optional<QRgb> colour =
        ThemeColours::parseColourText(JsonText::asString(JsonValues::eitherCase(colours, upper, lower)));
    return QColor::fromRgba(colour.value_or(fallback));
}

} // namespace

ProviderLook ProviderLook::fromServerDetails(const Json& serverDetails, QRgb defaultBackground,
                                             QRgb defaultAccent)
{
    ProviderLook look;
    look.background = QColor::fromRgba(defaultBackground);
    look.accent = QColor::fromRgba(defaultAccent);
    if (!serverDetails.is_object())
        return look;
    const Json* colours = JsonValues::eitherCase(serverDetails, "Colors", "colors");
    if (colours && colours->is_object()) {
        look.background = colourOr(*colours, "Dark", "dark", defaultBackground);
        look.accent = colourOr(*colours, "Theme", "theme", defaultAccent);
    }
    look.icon = JsonText::asString(JsonValues::eitherCase(serverDetails, "Icon", "icon"));
    return look;
}

ProviderLook ProviderLook::fromServerDetails(const std::optional<Json>& serverDetails)
{
    return serverDetails ? fromServerDetails(*serverDetails) : ProviderLook();
}
