#pragma once

#include "CatalogueSchema.h"
#include "SqliteStatement.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>
#include <vector>

// Column name to value, all columns in column order.
using ColumnValues = std::vector<std::pair<std::string_view, SqlValue>>;

// One row of each catalogue table, fields in column order as the column lists give them. visitFields hands
// each field with its column's index in the table's column list; the text, JSON, hash and column forms and
// the reader are built from it.

// A row of `movies`.
struct Movy {
    using Table = MoviesTable;
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_ROW_FIELD)

    bool operator==(const Movy&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_MOVIES_COLUMNS)
};

// A row of `series`.
struct Sery {
    using Table = SeriesTable;
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_ROW_FIELD)

    bool operator==(const Sery&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_SERIES_COLUMNS)
};

// A row of `channels`.
struct Channel {
    using Table = ChannelsTable;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_ROW_FIELD)

    bool operator==(const Channel&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_CHANNELS_COLUMNS)
};

// A row of `channel_categories`; `type` is the stored name ("live", "movie", "series").
struct ChannelCategory {
    using Table = ChannelCategoriesTable;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_ROW_FIELD)

    bool operator==(const ChannelCategory&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    CATALOGUE_VISIT_FIELDS(CATALOGUE_CHANNEL_CATEGORIES_COLUMNS)
};

// Rows move by memcpy inside QList: large lists grow without touching every element.
Q_DECLARE_TYPEINFO(Movy, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Sery, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Channel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ChannelCategory, Q_RELOCATABLE_TYPE);

size_t qHash(const Movy& row, size_t seed = 0);
size_t qHash(const Sery& row, size_t seed = 0);
size_t qHash(const Channel& row, size_t seed = 0);
size_t qHash(const ChannelCategory& row, size_t seed = 0);
