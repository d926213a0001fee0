#pragma once

#include "core/accounts/SaveUserItem.h"

#include <QRgb>
#include <QString>

#include <optional>

// The home screen's dress read from the current account: the title, the greeting name, the provider's
// logo and its colours. A colour the server details do not give is none, so the screen keeps its last.
struct HomeBranding {
    static constexpr QRgb kDefaultBackground = 0xFF0C0C0C;
    static constexpr QRgb kDefaultAccent = 0xFF6D0B07;

    QString title;
    QString greetingName;
    QString logoUrl;
    std::optional<QRgb> background;
    std::optional<QRgb> accent;

    bool operator==(const HomeBranding&) const = default;
};

// Every "#" removed and blanks trimmed; six hexadecimal digits opaque, eight AARRGGBB; else none.
std::optional<QRgb> parseHexColor(const QString& text);

// A missing account reads as no account: the product name, no greeting name, no logo, no colours.
HomeBranding readHomeBranding(const std::optional<SaveUserItem>& account);
