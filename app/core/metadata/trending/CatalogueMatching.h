#pragma once

#include <QList>
#include <QVariantMap>

#include <nlohmann/json.hpp>

// Decides which local catalogue title each title of the metadata service is, by cleaned names and
// years. Plain functions over plain values, so callers run them on a background worker.
namespace CatalogueMatching {

using Json = nlohmann::ordered_json;

// `input` holds "movies" and "series" (item objects in their stored form) and "providerMovies" and
// "providerSeries" (catalogue rows with "name" and "content_id"). The answer holds "movies" and "series":
// every item object in input order with "localId" added, the matched row's id as text or null.
Json matchTrendingCatalog(const Json& input);

// The same over the four lists, so rows a caller keeps are not copied into an input map.
Json matchTrendingCatalog(const Json& movies, const Json& series, const Json& providerMovies,
                          const Json& providerSeries);

// Catalogue rows as read from the database, reduced to "name" and "content_id".
Json rowsJson(const QList<QVariantMap>& rows);

} // namespace CatalogueMatching
