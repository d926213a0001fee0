/*
 * Converts category kinds and movie sort orders to text, and category names back to their kind.
 * categoryTypeName and categoryTypeOfName must agree on every spelling, because a name written by
 * one is read back by the other.
 */
#include "CatalogueTypes.h"

QString categoryTypeName(CategoryType type)
{
    switch (type) {
    case CategoryType::live:
        return QStringLiteral("live");
    case CategoryType::movie:
        return QStringLiteral("movie");
    case CategoryType::series:
        return QStringLiteral("series");
    }
    // Reached only by a value outside the enum, for example one cast from an integer; it gives the
    // same kind that categoryTypeOfName falls back to.
    return QStringLiteral("live");
}

CategoryType categoryTypeOfName(std::string_view name)
{
    // The match is exact: "Movie" or " movie" is read as live.
    if (name == "movie")
        return CategoryType::movie;
    if (name == "series")
        return CategoryType::series;
    return CategoryType::live;
}

QString toString(CategoryType type)
{
    return QStringLiteral("CategoryType.") + categoryTypeName(type);
}

QString toString(MovieSortType sort)
{
    const char* name = "newestFirst";
    switch (sort) {
    case MovieSortType::newestFirst:
        name = "newestFirst";
        break;
    case MovieSortType::oldestFirst:
        name = "oldestFirst";
        break;
    case MovieSortType::aToZ:
        name = "aToZ";
        break;
    case MovieSortType::zToA:
        name = "zToA";
        break;
    case MovieSortType::ratingHighToLow:
        name = "ratingHighToLow";
        break;
    case MovieSortType::ratingLowToHigh:
        name = "ratingLowToHigh";
        break;
    }
    return QStringLiteral("MovieSortType.") + QLatin1String(name);
}
