#pragma once

#include <QColor>

#include <nlohmann/json.hpp>

#include <optional>

// The provider's colour texts, its accent colour and the text colour that stays readable on it.
namespace ThemeColours {

inline constexpr QRgb kDefaultAccent = 0xFF6D0B07;

// What a screen removes from a colour text before its digits are read.
enum class ColourPrefix {
    Hashes,          // every "#", then blanks around
    HashOrHexPrefix, // blanks around, then one leading "#", "0x" or "0X"
    EveryHashOrHex,  // blanks around, then every "#", "0x" and "0X" (the replay browser)
};

// The one colour rule of every screen: after the prefix, exactly six hexadecimal digits are an opaque
// RRGGBB and exactly eight an AARRGGBB; anything else is no colour, so the screen keeps its default.
std::optional<QRgb> parseColourText(QString text, ColourPrefix prefix = ColourPrefix::Hashes);

// "Colors" (else "colors") → "Theme" (else "theme") of a provider's server details by the colour rule
// with every "#" removed; kDefaultAccent when that gives no colour.
QColor extractThemeColor(const nlohmann::ordered_json& serverDetails);

// Black on a light colour, white on a dark one, by the colour's estimated brightness (alpha ignored).
QColor textColorOn(const QColor& background);

} // namespace ThemeColours
