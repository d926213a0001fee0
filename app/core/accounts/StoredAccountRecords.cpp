/*
 * Decodes JSON texts from the preferences store into an object or an array and treats text of the
 * wrong kind as if nothing were stored. Objects are normalised on the way out, whereas arrays come
 * back as decoded, so a caller that needs normalised elements has to do that itself.
 */
#include "StoredAccountRecords.h"

#include "StoredRecordNormalization.h"
#include "core/json/JsonValues.h"
#include "core/platform/PreferencesStore.h"

namespace StoredAccountRecords {

std::optional<nlohmann::ordered_json> readObject(const PreferencesStore& preferences, const QString& key)
{
    const auto text = preferences.getString(key);
    if (!text)
        return std::nullopt;
    auto object = JsonValues::parseObject(*text);
    if (!object)
        return std::nullopt;
    return StoredRecordNormalization::normalize(*object);
}

nlohmann::ordered_json readArray(const PreferencesStore& preferences, const QString& key)
{
    const auto text = preferences.getString(key);
    if (!text || text->trimmed().isEmpty())
        return nlohmann::ordered_json::array();
    auto value = JsonValues::parse(*text);
    return value && value->is_array() ? std::move(*value) : nlohmann::ordered_json::array();
}

} // namespace StoredAccountRecords
