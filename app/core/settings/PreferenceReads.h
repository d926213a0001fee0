#pragma once

#include <QString>

#include <optional>

class PreferencesStore;

// Lenient reads of stored numbers: a value written as an integer, a real or a numeric text is read as
// the number it holds; anything else (absent, another type, not finite) reads as none.
namespace PreferenceReads {
std::optional<double> number(const PreferencesStore& store, const QString& key);
std::optional<qint64> wholeNumber(const PreferencesStore& store, const QString& key);
} // namespace PreferenceReads
