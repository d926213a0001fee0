#pragma once

#include "core/database/CatalogueRows.h"

#include <QString>

class AppStrings;

// What one result card shows, by the kind of its item.
struct SearchTile {
    enum class Kind { live, movie, series };

    Kind kind = Kind::live;
    QString imageUrl; // empty: the kind's icon on the accent tint
    QString title;
    QString subtitle;
    QString badge;
    bool favourite = false;
    bool watched = false;

    bool operator==(const SearchTile&) const = default;

    // A channel never shows the favourite or watched mark.
    static SearchTile of(const Channel& channel, const AppStrings& strings);
    static SearchTile of(const Movy& movie, const AppStrings& strings);
    static SearchTile of(const Sery& series, const AppStrings& strings);
};
