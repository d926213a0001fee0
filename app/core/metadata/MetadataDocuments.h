#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The small documents the repository keeps instead of the service's whole answers. A copied key the
// answer lacks is present with null; member order is the documents' own.
namespace MetadataDocuments {

using Json = nlohmann::ordered_json;

// The map elements of a list (none when the value is absent or not a list), the first `limit` of them.
std::vector<Json> mapElements(const Json* list, std::size_t limit = SIZE_MAX);

// The details answer with credits and images, reduced; `logoPath` is the logo chosen for the language.
Json details(const Json& answer, const std::optional<QString>& logoPath);
Json season(const Json& answer);
Json person(const Json& answer);
Json discover(const Json& answer);

// The first logo path of the language (up to its first "-"), then English, then without language, then
// any other, the service's order kept among equals.
std::optional<QString> preferredLogo(const Json& answer, const QString& language);

} // namespace MetadataDocuments
