/*
 * Builds the card for a channel, movie or series from its catalogue row, with localized texts as
 * fallbacks. The texts are fixed when the tile is made, so a change of language needs new tiles.
 */
#include "SearchTile.h"

#include "core/localization/AppStrings.h"

SearchTile SearchTile::of(const Channel& channel, const AppStrings& strings)
{
    const QString category = channel.categoryName;
    // The values are matched to the struct's fields by position; reordering the fields means
    // reordering all three lists.
    return {Kind::live,     channel.streamIcon,
            channel.name,   category.isEmpty() ? strings.liveChannel() : category,
            strings.live(), false,
            false};
}

SearchTile SearchTile::of(const Movy& movie, const AppStrings& strings)
{
    // Without a rating the subtitle is the plain kind text, the same as the badge.
    const QString rating = movie.rating;
    return {Kind::movie,     movie.streamIcon,
            movie.name,      rating.isEmpty() ? strings.movie() : strings.movieWithRating(rating),
            strings.movie(), movie.isFavourite,
            movie.isWatched};
}

SearchTile SearchTile::of(const Sery& series, const AppStrings& strings)
{
    const QString rating = series.rating;
    return {Kind::series,     series.cover,
            series.name,      rating.isEmpty() ? strings.series() : strings.seriesWithRating(rating),
            strings.series(), series.isFavourite,
            series.isWatched};
}
