/*
 * Makes a grid card from a movie or series row; the values are positional and must follow
 * BrowseTitle's member order.
 */
#include "BrowseTitle.h"

BrowseTitle BrowseTitle::of(const Movy& movie)
{
    return {movie.streamId,    movie.name,      movie.streamIcon, movie.rating,
            movie.isFavourite, movie.isWatched, movie.id};
}

BrowseTitle BrowseTitle::of(const Sery& series)
{
    return {series.seriesId,    series.name,      series.cover, series.rating,
            series.isFavourite, series.isWatched, series.id};
}
