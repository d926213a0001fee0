#pragma once

#include "ThemeColours.h"

#include <QRgb>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The provider's look as a browsing screen reads it from the account's server details: the colour map
// "Colors" (else "colors") with "Dark"/"dark" and "Theme"/"theme", and the icon "Icon" (else "icon").
struct ProviderBranding {
    std::optional<QRgb> darkColor;  // none: the screen keeps its default
    std::optional<QRgb> themeColor; // none: the screen keeps its default
    QString iconUrl;

    // Absent details, or a colour entry that is not a map, give no colours. `prefix` is what the screen
    // removes before the digits (the replay browser also takes "0x").
    static ProviderBranding
    fromServerDetails(const std::optional<nlohmann::ordered_json>& serverDetails,
                      ThemeColours::ColourPrefix prefix = ThemeColours::ColourPrefix::Hashes);
};
