#pragma once

#include <QRgb>
#include <QString>

#include <optional>

class AppStrings;

// How the account screen turns the provider's texts into what it shows.
namespace AccountValueRules {

// Seconds since the epoch (an integer above 0 that a date can hold) as the local date "dd/MM/yyyy";
// any other text as it is, "Unknown" when empty.
QString _formatUnixDate(const QString& value);

// "1"/"true" give "yes", "0"/"false" give "no" (any letter case); "unknown" when empty; others unchanged.
QString _formatTrial(const QString& value);

// A provider colour by the shared colour rule, every "#" removed: six digits opaque, eight AARRGGBB,
// anything else none.
std::optional<QRgb> parseColor(const QString& text);

// A card or badge value as shown: the account words localised, key "unknown" when empty.
QString displayValue(const AppStrings& strings, const QString& value);

// The status that earns the theme-coloured badge.
bool isActiveStatus(const QString& status);

} // namespace AccountValueRules
