#pragma once

#include "CatalogueSchema.h"

#include <QString>

#include <optional>

// Ends the parameter list of an insert form.
struct InsertEnd {};

// Partial rows: one slot per column, each absent (std::nullopt) or present. A statement built from a
// companion writes exactly the present slots; absent columns keep their default (insert) or their value
// (update). The insert forms fill every content column and leave `id` and the user marks absent.

struct MoviesCompanion {
    using Table = MoviesTable;
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_COMPANION_SLOT)

    // The insert form: every column a download fills present, in column order; id and marks absent.
    static MoviesCompanion insert(CATALOGUE_MOVIES_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd = {});
    bool operator==(const MoviesCompanion&) const = default;
    QString toString() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_MOVIES_COLUMNS)
};

struct SeriesCompanion {
    using Table = SeriesTable;
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_COMPANION_SLOT)

    // The insert form: every column a download fills present, in column order; id and marks absent.
    static SeriesCompanion insert(CATALOGUE_SERIES_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd = {});
    bool operator==(const SeriesCompanion&) const = default;
    QString toString() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_SERIES_COLUMNS)
};

struct ChannelsCompanion {
    using Table = ChannelsTable;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_COMPANION_SLOT)

    // The insert form: every column a download fills present, in column order; id and marks absent.
    static ChannelsCompanion insert(CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd = {});
    bool operator==(const ChannelsCompanion&) const = default;
    QString toString() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_CHANNELS_COLUMNS)
};

struct ChannelCategoriesCompanion {
    using Table = ChannelCategoriesTable;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_COMPANION_SLOT)

    // The insert form: every column a download fills present, in column order; id and marks absent.
    static ChannelCategoriesCompanion insert(CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_INSERT_PARAMETER)
                                                 InsertEnd = {});
    bool operator==(const ChannelCategoriesCompanion&) const = default;
    QString toString() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_CHANNEL_CATEGORIES_COLUMNS)
};
