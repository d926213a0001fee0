#pragma once

#include <nlohmann/json.hpp>

// The normalisation of stored account maps, applied on every write and again on every read: both key
// forms of the server details' hosts, colours and offers, and the sign-in answer's formats as texts.
namespace StoredRecordNormalization {

nlohmann::ordered_json normalize(const nlohmann::ordered_json& record);

// A map keeps its entries with text values (null becomes "null"); a non-blank text becomes
// {"default": text}; anything else an empty map.
nlohmann::ordered_json toTextMap(const nlohmann::ordered_json* value);
// A list's elements or a map's values as texts; a non-blank text as a one-element list; else empty.
nlohmann::ordered_json toTextList(const nlohmann::ordered_json* value);

} // namespace StoredRecordNormalization
