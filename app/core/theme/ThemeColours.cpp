/*
 * Reads provider colour texts into QRgb and chooses black or white text for a background.
 * parseColourText strips the prefix, checks the digits and converts them. extractThemeColor finds
 * the accent text in the server details, puts it through that same rule and falls back to
 * kDefaultAccent when a step gives nothing.
 */
#include "ThemeColours.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

#include <algorithm>
#include <cmath>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Removing every hash accepts "##6D0B07", while HashOrHexPrefix takes off one mark and leaves
// "#6D0B07", whose seven characters parseColourText refuses.
QString withoutPrefix(QString text, ThemeColours::ColourPrefix prefix)
{
    if (prefix == ThemeColours::ColourPrefix::Hashes)
        return text.remove(QLatin1Char('#')).trimmed();
    text = text.trimmed();
    if (prefix == ThemeColours::ColourPrefix::EveryHashOrHex)
        return text.remove(QLatin1Char('#')).remove(QLatin1String("0x"), Qt::CaseInsensitive);
    if (text.startsWith(QLatin1Char('#')))
        return text.mid(1);
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return text.mid(2);
    return text;
}

// sRGB channel to linear light.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<QRgb> ThemeColours::parseColourText(QString text, ColourPrefix prefix)
{
    QString digits = withoutPrefix(std::move(text), prefix);
    // Three, five or seven digits would read as a nearly transparent colour: no colour instead.
    if ((digits.size() != 6 && digits.size() != 8) ||
        !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    if (digits.size() == 6)
        digits.prepend(QLatin1String("FF"));
    // The conversion needs no check of its own: eight hexadecimal digits fit 32 bits. "6D0B07"
    // became "FF6D0B07" and gives 0xFF6D0B07.
    return digits.toUInt(nullptr, 16);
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
    // The limit of 0.15 on the square puts the switch at a luminance of about 0.337: white gives
    // 1.1025 and so black text, black gives 0.0025 and so white text.
    const double contrast = (luminance + 0.05) * (luminance + 0.05);
    return contrast > 0.15 ? QColor(Qt::black) : QColor(Qt::white);
}
