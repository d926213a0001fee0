#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// A provider title cleaned into a search query and the year taken off its end.
struct ParsedMetadataTitle {
    QString query;
    std::optional<int> year;

    bool operator==(const ParsedMetadataTitle&) const = default;
};

// Cleans provider titles (quality tags, dots for spaces, years, dubbed/subbed marks), brings titles into
// one comparable form, and picks the one search result that matches a provider title. Pure functions;
// each pattern is compiled once for the process.
namespace MetadataTitleMatcher {

ParsedMetadataTitle parse(const QString& title);
// Lower case, "&" as "and", Arabic and combining marks dropped, every run of other non-letters and
// non-digits one space, trimmed.
QString normalize(const QString& text);
// The one candidate that matches; none when no candidate or more than one qualifies.
std::optional<nlohmann::ordered_json> select(const QString& title,
                                             const std::vector<nlohmann::ordered_json>& candidates);

} // namespace MetadataTitleMatcher
