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

// Names shorter than this only ever match exactly.
constexpr qsizetype kContainmentLength = 4;

struct Candidate {
    QString id;
    std::optional<int> year;
};

struct IndexName {
    QString name;
    qsizetype characters = 0;
    std::vector<Candidate> candidates;
};

// The normalised names of the catalogue rows in order of first appearance, each with its rows.
struct NameIndex {
    std::vector<IndexName> names;
    QHash<QString, qsizetype> positions;
};

// Characters, not UTF-16 units: a letter beyond the basic plane counts once.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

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

NameIndex indexOf(const Json& rows)
{
    NameIndex index;
    if (!rows.is_array())
        return index;
    for (const Json& row : rows) {
        const Json* name = memberOf(row, "name");
        const ParsedMetadataTitle parsed =
            MetadataTitleMatcher::parse(name && name->is_string() ? textOf(*name) : QString());
        QString normalized = MetadataTitleMatcher::normalize(parsed.query);
        if (normalized.isEmpty())
            continue;
        const Json* id = memberOf(row, "content_id");
        Candidate candidate{id ? textOf(*id) : QString(), parsed.year};
        const auto found = index.positions.constFind(normalized);
        if (found != index.positions.constEnd()) {
            index.names[*found].candidates.push_back(std::move(candidate));
            continue;
        }
        index.positions.insert(normalized, qsizetype(index.names.size()));
        const qsizetype characters = characterCount(normalized);
        index.names.push_back({std::move(normalized), characters, {std::move(candidate)}});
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

std::optional<QString> select(const std::vector<const Candidate*>& found, std::optional<int> year)
{
    // One candidate per id in first-appearance order; a later row's year replaces the earlier one's.
    std::vector<Candidate> unique;
    for (const Candidate* candidate : found) {
        const auto same = std::find_if(unique.begin(), unique.end(),
                                       [&](const Candidate& kept) { return kept.id == candidate->id; });
        if (same == unique.end())
            unique.push_back(*candidate);
        else
            same->year = candidate->year;
    }
    if (!year)
        return unique.size() == 1 ? std::optional(unique.front().id) : std::nullopt;

    const Candidate* firstNear = nullptr;
    for (const Candidate& candidate : unique) {
        if (!candidate.year || std::abs(*candidate.year - *year) > 1)
            continue;
        if (*candidate.year == *year)
            return candidate.id;
        if (!firstNear)
            firstNear = &candidate;
    }
    if (firstNear)
        return firstNear->id;
    for (const Candidate& candidate : unique) {
        if (!candidate.year)
            return candidate.id;
    }
    return std::nullopt;
}

std::optional<QString> exactMatch(const NameIndex& index, const std::vector<QString>& names,
                                  std::optional<int> year)
{
    std::vector<const Candidate*> found;
    for (const QString& name : names) {
        const auto position = index.positions.constFind(name);
        if (position == index.positions.constEnd())
            continue;
        for (const Candidate& candidate : index.names[*position].candidates)
            found.push_back(&candidate);
    }
    return found.empty() ? std::nullopt : select(found, year);
}

std::optional<QString> containedMatch(const NameIndex& index, const std::vector<QString>& names,
                                      std::optional<int> year)
{
    std::vector<const QString*> longNames;
    for (const QString& name : names) {
        if (characterCount(name) >= kContainmentLength)
            longNames.push_back(&name);
    }
    if (longNames.empty())
        return std::nullopt;
    std::vector<const Candidate*> found;
    for (const IndexName& entry : index.names) {
        if (entry.characters < kContainmentLength)
            continue;
        const bool related = std::any_of(longNames.begin(), longNames.end(), [&](const QString* name) {
            return entry.name.contains(*name) || name->contains(entry.name);
        });
        if (!related)
            continue;
        for (const Candidate& candidate : entry.candidates)
            found.push_back(&candidate);
    }
    return found.empty() ? std::nullopt : select(found, year);
}

Json matchItems(const Json& items, const Json& rows)
{
    Json matched = Json::array();
    if (!items.is_array())
        return matched;
    const NameIndex index = indexOf(rows);
    for (const Json& item : items) {
        const std::vector<QString> names = namesOf(item);
        const std::optional<int> year = yearOf(item);
        std::optional<QString> localId = exactMatch(index, names, year);
        if (!localId)
            localId = containedMatch(index, names, year);
        Json out = item;
        if (out.is_object())
            out["localId"] = localId ? Json(localId->toStdString()) : Json(nullptr);
        matched.push_back(std::move(out));
    }
    return matched;
}

} // namespace

Json matchTrendingCatalog(const Json& movies, const Json& series, const Json& providerMovies,
                          const Json& providerSeries)
{
    Json output = Json::object();
    output["movies"] = matchItems(movies, providerMovies);
    output["series"] = matchItems(series, providerSeries);
    return output;
}

Json matchTrendingCatalog(const Json& input)
{
    static const Json none = Json::array();
    const auto listOf = [&](const char* key) -> const Json& {
        const Json* list = memberOf(input, key);
        return list ? *list : none;
    };
    return matchTrendingCatalog(listOf("movies"), listOf("series"), listOf("providerMovies"),
                                listOf("providerSeries"));
}

Json rowsJson(const QList<QVariantMap>& rows)
{
    Json out = Json::array();
    for (const QVariantMap& row : rows) {
        Json object = Json::object();
        const QVariant name = row.value(QStringLiteral("name"));
        object["name"] =
            name.typeId() == QMetaType::QString ? Json(name.toString().toStdString()) : Json(nullptr);
        const QVariant id = row.value(QStringLiteral("content_id"));
        if (id.typeId() == QMetaType::LongLong || id.typeId() == QMetaType::Int)
            object["content_id"] = id.toLongLong();
        else if (!id.isNull())
            object["content_id"] = id.toString().toStdString();
        else
            object["content_id"] = nullptr;
        out.push_back(std::move(object));
    }
    return out;
}

} // namespace CatalogueMatching
