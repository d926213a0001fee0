#pragma once

#include <QString>

#include <optional>

namespace fakeprovider {

// The catalogue a fake provider serves: the hand-made fixture or a generated one of a given size.
enum class CatalogueSize { Fixture, S, M, L, XL };

// How many items of each kind a generated catalogue holds. `movieRows` counts the entries of the
// get_vod_streams answer: above `movies` when some movies are listed again under a second category.
struct CatalogueCounts {
    int liveCategories = 0;
    int liveChannels = 0;
    int movieCategories = 0;
    int movies = 0;
    int movieRows = 0;
    int seriesCategories = 0;
    int series = 0;
};

CatalogueCounts countsFor(CatalogueSize size);
std::optional<CatalogueSize> catalogueSizeFromText(const QString& text); // "fixture", "S", "m", ...
QString catalogueSizeName(CatalogueSize size);

} // namespace fakeprovider
