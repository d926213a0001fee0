/*
 * Reads loosely typed JSON members as optional strings, flags and maps. Absence travels as a null
 * pointer or an empty optional, so a caller can string lookups together and test only the final
 * result.
 */
#include "ProviderValues.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace ProviderValues {

std::optional<QString> asString(const Json* value)
{
    if (!value || value->is_null())
        return std::nullopt;
    const QString text = JsonText::text(*value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<bool> asBool(const Json* value)
{
    return JsonValues::lenientBool(value);
}

std::optional<QString> firstNonEmptyString(std::initializer_list<const Json*> values)
{
    for (const Json* value : values) {
        if (auto text = asString(value))
            return text;
    }
    return std::nullopt;
}

Json stringMap(const Json* value)
{
    Json map = Json::object();
    if (!value || !value->is_object())
        return map;
    for (const auto& [key, entry] : value->items()) {
        // An entry with a null or blank value is left out rather than stored empty: a = " x " and
        // b = null give a map with only a = "x".
        if (const auto text = asString(&entry))
            map[key] = text->toStdString();
    }
    return map;
}

const Json* either(const Json& object, const char* capitalised, const char* lowerCase)
{
    return JsonValues::eitherCase(object, capitalised, lowerCase);
}

const Json* member(const Json* object, const char* key)
{
    // A null object gives null, so the result of one lookup can go straight into the next.
    return object ? JsonText::member(*object, key) : nullptr;
}

} // namespace ProviderValues
