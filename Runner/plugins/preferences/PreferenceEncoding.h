#pragma once

#include "core/platform/PreferencesStore.h"

#include <optional>
#include <variant>

// How a preference is kept in its row: a type tag beside a value SQLite stores natively, so an integer
// reads back as an integer and the text "12" as text.
using StoredValue = std::variant<QString, qint64, double>;

struct EncodedPreference {
    QString type;
    StoredValue value;
};

// Throws PreferencesError for a value that would not read back as written (a real that is not a number).
EncodedPreference encodePreference(const PreferenceValue& value);

// None for a row this version does not understand, such as one written by a newer version.
std::optional<PreferenceValue> decodePreference(const QString& type, const StoredValue& value);
