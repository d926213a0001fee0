#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class PreferencesStore;

// Reading the account records' JSON texts out of the preferences store: decoded, then normalised.
namespace StoredAccountRecords {

// The object stored as JSON text under the key, normalised; none when absent, empty, not JSON or not
// an object.
std::optional<nlohmann::ordered_json> readObject(const PreferencesStore& preferences, const QString& key);

// The array stored as JSON text under the key; empty when absent, empty, not JSON or not an array.
nlohmann::ordered_json readArray(const PreferencesStore& preferences, const QString& key);

} // namespace StoredAccountRecords
