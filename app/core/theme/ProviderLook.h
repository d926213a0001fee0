#pragma once

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The colours a browsing screen draws with: ProviderBranding's reading of the server details with the
// screen's defaults where a colour text does not read.
struct ProviderLook {
    // The defaults of the browsers and details screens.
    static constexpr QRgb kBrowsingBackground = 0xFF151525;
    static constexpr QRgb kBrowsingAccent = 0xFFCDAE50;

    QColor background = QColor::fromRgba(kBrowsingBackground);
    QColor accent = QColor::fromRgba(kBrowsingAccent);
    QString icon;

    // "Colors" (else "colors") → "Dark"/"dark" and "Theme"/"theme"; "Icon" (else "icon").
    static ProviderLook fromServerDetails(const nlohmann::ordered_json& serverDetails,
                                          QRgb defaultBackground = kBrowsingBackground,
                                          QRgb defaultAccent = kBrowsingAccent);
    // The same with the browsing defaults; none (no account or no details) gives the defaults.
    static ProviderLook fromServerDetails(const std::optional<nlohmann::ordered_json>& serverDetails);
};
