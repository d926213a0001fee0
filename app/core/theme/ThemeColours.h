#pragma once

#include <QColor>

#include <nlohmann/json.hpp>

#include <optional>

// The provider's accent colour and the text colour that stays readable on it.
namespace ThemeColours {

inline constexpr QRgb kDefaultAccent = 0xFF6D0B07;

// A provider colour text: every "#" removed, trimmed, "FF" put in front of six digits, read as
// 0xAARRGGBB. None when nothing or anything but one to eight hexadecimal digits remains.
std::optional<QRgb> parseColourText(QString text);

// "Colors" (else "colors") → "Theme" (else "theme") of a provider's server details, read as text with
// every "#" removed and trimmed; six digits are made opaque. Anything else gives kDefaultAccent.
QColor extractThemeColor(const nlohmann::ordered_json& serverDetails);

// Black on a light colour, white on a dark one, by the colour's estimated brightness (alpha ignored).
QColor textColorOn(const QColor& background);

} // namespace ThemeColours
