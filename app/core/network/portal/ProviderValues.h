#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>

// Lenient readings of the portal's provider data; a missing member is a null pointer.
namespace ProviderValues {

using Json = nlohmann::ordered_json;

// The value's text form, trimmed; none for null, a missing value or a blank text.
std::optional<QString> asString(const Json* value);
// true/false, non-zero/zero numbers, and "true"/"1"/"yes", "false"/"0"/"no" in any letter case.
std::optional<bool> asBool(const Json* value);
// The first value whose text form is not blank, trimmed.
std::optional<QString> firstNonEmptyString(std::initializer_list<const Json*> values);
// The entries of an object whose values have a non-blank text form, trimmed; else an empty object.
Json stringMap(const Json* value);
// The capitalised member when its value is not null, else the lower-case one.
const Json* either(const Json& object, const char* capitalised, const char* lowerCase);
// The member of an object; null for a missing member or when the value is not an object.
const Json* member(const Json* object, const char* key);

} // namespace ProviderValues
