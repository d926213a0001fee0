/*
 * Gives each service item the id of the catalogue row it corresponds to, or null. An item's title
 * and original title are normalised and looked up in the index of its kind, first as exact names
 * and then by containment, and select settles each set of candidates by year. The JSON-only entry
 * point builds its indexes for one call and then takes the same path as callers that keep theirs.
 * The candidates are pointers into the index, which therefore must not change while matching runs.
 */
#include "CatalogueMatching.h"

#include "core/metadata/MetadataTitleMatcher.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace CatalogueMatching {

namespace {

// Ids may be stored as text or as numbers, so both become text: 42, 42.0 and "42" all give "42".
// Seventeen significant digits keep distinct doubles distinct; any other kind gives empty text.
QString textOf(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number())
        return QString::number(value.get<double>(), 'g', 17);
    return {};
}

const Json* memberOf(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

CatalogueTitleIndex indexOf(const Json& rows)
{
    CatalogueTitleIndex index;
    if (!rows.is_array())
        return index;
    for (const Json& row : rows) {
        const Json* name = memberOf(row, "name");
        const Json* id = memberOf(row, "content_id");
        // A row without a text name is passed on with an empty one, which the index then ignores.
        index.add(name && name->is_string() ? textOf(*name) : QString(), id ? textOf(*id) : QString());
    }
    return index;
}

// The item's normalised title and original title, empty ones dropped, a repeat counted once.
std::vector<QString> namesOf(const Json& item)
{
    std::vector<QString> names;
    for (const char* key : {"title", "originalTitle"}) {
        const Json* value = memberOf(item, key);
        if (!value || !value->is_string())
            continue;
        QString name = MetadataTitleMatcher::normalize(MetadataTitleMatcher::parse(textOf(*value)).query);
        if (!name.isEmpty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

std::optional<int> yearOf(const Json& item)
{
    const Json* year = memberOf(item, "year");
    if (!year || !year->is_number())
        return std::nullopt;
    return year->is_number_integer() ? int(year->get<qint64>()) : int(year->get<double>());
}

std::optional<QString> select(const std::vector<const CatalogueCandidate*>& found, std::optional<int> year)
{
    if (found.empty())
        return std::nullopt;
    // One candidate per id in first-appearance order; a later row's year replaces the earlier one's.
    std::vector<CatalogueCandidate> unique;
    QHash<QString, std::size_t> positions; // a common word finds thousands of rows by containment
    for (const CatalogueCandidate* candidate : found) {
        const auto same = positions.constFind(candidate->id);
        if (same == positions.constEnd()) {
            positions.insert(candidate->id, unique.size());
            unique.push_back(*candidate);
        } else {
            // This holds for an unset year too: id 7 with 2019 followed by id 7 without a year
            // leaves id 7 undated.
            unique[*same].year = candidate->year;
        }
    }
    // Without a year nothing can separate several candidates, so only a single remaining id is
    // accepted.
    if (!year)
        return unique.size() == 1 ? std::optional(unique.front().id) : std::nullopt;

    // An exact year wins wherever it stands, otherwise the first candidate one year off. For 2021,
    // candidates of 2020, 2022 and 2021 give the third; without the third, the 2020 one.
    const CatalogueCandidate* firstNear = nullptr;
    for (const CatalogueCandidate& candidate : unique) {
        if (!candidate.year || std::abs(*candidate.year - *year) > 1)
            continue;
        if (*candidate.year == *year)
            return candidate.id;
        if (!firstNear)
            firstNear = &candidate;
    }
    if (firstNear)
        return firstNear->id;
    // Undated candidates come last, and the first of them is taken. Candidates dated more than a
    // year away are never chosen.
    for (const CatalogueCandidate& candidate : unique) {
        if (!candidate.year)
            return candidate.id;
    }
    return std::nullopt;
}

Json matchItems(const Json& items, const CatalogueTitleIndex& index)
{
    Json matched = Json::array();
    if (!items.is_array())
        return matched;
    for (const Json& item : items) {
        const std::vector<QString> names = namesOf(item);
        const std::optional<int> year = yearOf(item);
        // Containment is also tried when exact names exist but their years do not fit: for "dune"
        // of 2021, a row "dune" of 1984 is refused, and a row "dune part one" of 2021 is then
        // found.
        std::optional<QString> localId = select(index.named(names), year);
        if (!localId)
            localId = select(index.related(names), year);
        Json out = item;
        // An item that is no object is copied unchanged, so the output keeps the input's length
        // and order.
        if (out.is_object())
            out["localId"] = localId ? Json(localId->toStdString()) : Json(nullptr);
        matched.push_back(std::move(out));
    }
    return matched;
}

} // namespace

Json matchTrendingCatalog(const Json& movies, const Json& series, const CatalogueTitleIndex& movieRows,
                          const CatalogueTitleIndex& seriesRows)
{
    Json output = Json::object();
    output["movies"] = matchItems(movies, movieRows);
    output["series"] = matchItems(series, seriesRows);
    return output;
}

Json matchTrendingCatalog(const Json& input)
{
    // Static, because listOf returns a reference that must outlive the lambda's call.
    static const Json none = Json::array();
    const auto listOf = [&](const char* key) -> const Json& {
        const Json* list = memberOf(input, key);
        return list ? *list : none;
    };
    return matchTrendingCatalog(listOf("movies"), listOf("series"), indexOf(listOf("providerMovies")),
                                indexOf(listOf("providerSeries")));
}

} // namespace CatalogueMatching
