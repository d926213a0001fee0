#pragma once

#include "MetadataType.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// A stored trending value holds a member of the wrong kind; the whole stored value is unreadable.
class TrendingFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One title of the metadata service outside a details lookup (trending, discovery, credits).
struct TrendingItem {
    using Json = nlohmann::ordered_json;

    qint64 id = 0;
    MetadataType type = MetadataType::Movie;
    QString title;
    std::optional<QString> originalTitle;
    std::optional<QString> poster;   // full URL
    std::optional<QString> backdrop; // full URL
    std::optional<int> year;
    std::optional<double> rating;

    // From one result object of the service; none without a numeric id or a non-blank title.
    static std::optional<TrendingItem> fromTmdb(const Json& result, MetadataType type);
    // None without a numeric "id" and a text "title"; throws TrendingFormatError on a wrong kind.
    static std::optional<TrendingItem> fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const TrendingItem&) const = default;
};

// A trending item and the id of the matching title in the local catalogue, if any.
struct TrendingEntry {
    using Json = nlohmann::ordered_json;

    TrendingItem item;
    std::optional<QString> localId;

    static std::optional<TrendingEntry> fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const TrendingEntry&) const = default;
};

// The trending movies and series of one account and one language.
struct TrendingCatalog {
    using Json = nlohmann::ordered_json;

    QList<TrendingEntry> movies;
    QList<TrendingEntry> series;
    QString revision;
    qint64 savedAt = 0;

    // Throws TrendingFormatError when a member has the wrong kind.
    static TrendingCatalog fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const TrendingCatalog&) const = default;
};
