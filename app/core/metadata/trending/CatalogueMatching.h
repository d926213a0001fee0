#pragma once

#include "CatalogueTitleIndex.h"

#include <nlohmann/json.hpp>

// Decides which local catalogue title each title of the metadata service is, by cleaned names and
// years. Plain functions over plain values, so callers run them on a background worker.
namespace CatalogueMatching {

using Json = nlohmann::ordered_json;

// `input` holds "movies" and "series" (item objects in their stored form) and "providerMovies" and
// "providerSeries" (catalogue rows with "name" and "content_id"). The answer holds "movies" and "series":
// every item object in input order with "localId" added, the matched row's id as text or null.
Json matchTrendingCatalog(const Json& input);

// The same against rows already indexed, as a caller that keeps the rows holds them.
Json matchTrendingCatalog(const Json& movies, const Json& series, const CatalogueTitleIndex& movieRows,
                          const CatalogueTitleIndex& seriesRows);

} // namespace CatalogueMatching
