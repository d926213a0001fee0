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

// One row of each catalogue table, fields in column order. visitFields hands each field with its
// column's index in the table's column list; the text, JSON, hash and column forms and the reader are
// built from it.

// A row of `movies`.
struct Movy {
    using Table = MoviesTable;
    qint64 id = 0;
    QString name;
    QString streamId;
    QString streamIcon;
    QString rating;
    QString categoryId;
    QString added;
    bool isFavourite = false;
    bool isWatched = false;
    qint64 watchProgress = 0;
    qint64 watchDuration = 0;
    qint64 lastWatchedAt = 0;

    bool operator==(const Movy&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    template<class Self, class Visitor> static void visitFields(Self& row, Visitor&& visit)
    {
        visit(0, row.id);
        visit(1, row.name);
        visit(2, row.streamId);
        visit(3, row.streamIcon);
        visit(4, row.rating);
        visit(5, row.categoryId);
        visit(6, row.added);
        visit(7, row.isFavourite);
        visit(8, row.isWatched);
        visit(9, row.watchProgress);
        visit(10, row.watchDuration);
        visit(11, row.lastWatchedAt);
    }
};

// A row of `series`.
struct Sery {
    using Table = SeriesTable;
    qint64 id = 0;
    QString seriesId;
    QString name;
    QString cover;
    QString rating;
    QString lastModified;
    QString categoryId;
    bool isFavourite = false;
    bool isWatched = false;

    bool operator==(const Sery&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    template<class Self, class Visitor> static void visitFields(Self& row, Visitor&& visit)
    {
        visit(0, row.id);
        visit(1, row.seriesId);
        visit(2, row.name);
        visit(3, row.cover);
        visit(4, row.rating);
        visit(5, row.lastModified);
        visit(6, row.categoryId);
        visit(7, row.isFavourite);
        visit(8, row.isWatched);
    }
};

// A row of `channels`.
struct Channel {
    using Table = ChannelsTable;
    qint64 id = 0;
    QString streamId;
    QString name;
    QString streamIcon;
    QString categoryId;
    QString categoryName;
    QString directSource;
    qint64 tvArchive = 0;
    qint64 epgChannelId = 0;
    bool isFavourite = false;

    bool operator==(const Channel&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    template<class Self, class Visitor> static void visitFields(Self& row, Visitor&& visit)
    {
        visit(0, row.id);
        visit(1, row.streamId);
        visit(2, row.name);
        visit(3, row.streamIcon);
        visit(4, row.categoryId);
        visit(5, row.categoryName);
        visit(6, row.directSource);
        visit(7, row.tvArchive);
        visit(8, row.epgChannelId);
        visit(9, row.isFavourite);
    }
};

// A row of `channel_categories`; `type` is the stored name ("live", "movie", "series").
struct ChannelCategory {
    using Table = ChannelCategoriesTable;
    qint64 id = 0;
    QString categoryId;
    QString categoryName;
    QString parentId;
    QString type;
    bool isHidden = false;

    bool operator==(const ChannelCategory&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    ColumnValues toColumns() const;

    template<class Self, class Visitor> static void visitFields(Self& row, Visitor&& visit)
    {
        visit(0, row.id);
        visit(1, row.categoryId);
        visit(2, row.categoryName);
        visit(3, row.parentId);
        visit(4, row.type);
        visit(5, row.isHidden);
    }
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
