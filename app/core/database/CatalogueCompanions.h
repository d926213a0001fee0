#pragma once

#include "CatalogueSchema.h"

#include <QString>

#include <optional>

// Partial rows: one slot per column, each absent (std::nullopt) or present. A statement built from a
// companion writes exactly the present slots; absent columns keep their default (insert) or their value
// (update). The insert forms fill every content column and leave `id` and the user marks absent.

struct MoviesCompanion {
    using Table = MoviesTable;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> streamId;
    std::optional<QString> streamIcon;
    std::optional<QString> rating;
    std::optional<QString> categoryId;
    std::optional<QString> added;
    std::optional<bool> isFavourite;
    std::optional<bool> isWatched;
    std::optional<qint64> watchProgress;
    std::optional<qint64> watchDuration;
    std::optional<qint64> lastWatchedAt;

    static MoviesCompanion insert(QString name, QString streamId, QString streamIcon, QString rating,
                                  QString categoryId, QString added);
    bool operator==(const MoviesCompanion&) const = default;
    QString toString() const;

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

struct SeriesCompanion {
    using Table = SeriesTable;
    std::optional<qint64> id;
    std::optional<QString> seriesId;
    std::optional<QString> name;
    std::optional<QString> cover;
    std::optional<QString> rating;
    std::optional<QString> lastModified;
    std::optional<QString> categoryId;
    std::optional<bool> isFavourite;
    std::optional<bool> isWatched;

    static SeriesCompanion insert(QString seriesId, QString name, QString cover, QString rating,
                                  QString lastModified, QString categoryId);
    bool operator==(const SeriesCompanion&) const = default;
    QString toString() const;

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

struct ChannelsCompanion {
    using Table = ChannelsTable;
    std::optional<qint64> id;
    std::optional<QString> streamId;
    std::optional<QString> name;
    std::optional<QString> streamIcon;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> directSource;
    std::optional<qint64> tvArchive;
    std::optional<qint64> epgChannelId;
    std::optional<bool> isFavourite;

    static ChannelsCompanion insert(QString streamId, QString name, QString streamIcon, QString categoryId,
                                    QString categoryName, QString directSource, qint64 tvArchive,
                                    qint64 epgChannelId);
    bool operator==(const ChannelsCompanion&) const = default;
    QString toString() const;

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

// Built with category_id, category_name, parent_id and type present; is_hidden and id stay absent.
struct ChannelCategoriesCompanion {
    using Table = ChannelCategoriesTable;
    std::optional<qint64> id;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> parentId;
    std::optional<QString> type;
    std::optional<bool> isHidden;

    bool operator==(const ChannelCategoriesCompanion&) const = default;
    QString toString() const;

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
