#pragma once

#include "core/xtream/CatalogueModels.h"

#include <QList>

// A provider catalogue made up from a seed, in the shape the catalogue download hands to the database:
// one movie or series row per title and category, in the provider's order.
struct CatalogueSize {
    int channels = 25000;
    int liveCategories = 60;
    int movies = 100000;
    // Titles 0 .. bigCategoryTitles-1 sit in category "1"; the first half of them also in another one.
    int bigCategoryTitles = 50000;
    int movieCategories = 40;
    int series = 15000;
    int seriesCategories = 30;
};

struct GeneratedCatalogue {
    QList<CategoryResponseModel> liveCategories;
    QList<CategoryResponseModel> movieCategories;
    QList<CategoryResponseModel> seriesCategories;
    QList<ChannelResponseModel> channels;
    QList<MovieResponseModel> movies;
    QList<SeriesResponseModel> series;
};

GeneratedCatalogue generateCatalogue(const CatalogueSize& size, quint32 seed);
