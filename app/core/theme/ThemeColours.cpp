#include "ThemeColours.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

#include <cmath>

namespace {

// Only hexadecimal digits count: a "0x" prefix or a sign is not a colour here.
std::optional<QRgb> hexColour(const QString& text)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return std::nullopt;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok ? std::optional<QRgb>(value) : std::nullopt;
}

// sRGB channel to linear light.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<QRgb> ThemeColours::parseColourText(QString text)
{
    text = text.remove(QLatin1Char('#')).trimmed();
    if (text.size() == 6)
        text.prepend(QLatin1String("FF"));
    return hexColour(text);
}

QColor ThemeColours::extractThemeColor(const nlohmann::ordered_json& serverDetails)
{
    const QColor fallback = QColor::fromRgba(kDefaultAccent);
    if (!serverDetails.is_object())
        return fallback;
    const nlohmann::ordered_json* colours = JsonValues::eitherCase(serverDetails, "Colors", "colors");
    if (!colours || !colours->is_object())
        return fallback;
    const std::optional<QRgb> colour =
        parseColourText(JsonText::asString(JsonValues::eitherCase(*colours, "Theme", "theme")));
    return colour ? QColor::fromRgba(*colour) : fallback;
}

QColor ThemeColours::textColorOn(const QColor& background)
{
    const double luminance = 0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF()) +
                             0.0722 * linear(background.blueF());
    const double contrast = (luminance + 0.05) * (luminance + 0.05);
    return contrast > 0.15 ? QColor(Qt::black) : QColor(Qt::white);
}
