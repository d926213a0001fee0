#pragma once

#include "BrowseTitle.h"

#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class AppDatabase;

// Which catalogue a browser shows.
enum class BrowseKind { movies, series };

// The built-in categories, in the panel's order; `api` is a provider category.
enum class SystemCategory { all, newest, favourite, watched, api };

// What a browser's grid shows: a category and an order.
struct BrowseSelection {
    SystemCategory category = SystemCategory::all;
    std::optional<QString> heldCategoryId; // with `api`; none falls back to every title
    MovieSortType sort = MovieSortType::newestFirst;
};

// The titles of a selection in the order shown. Movies come ordered and one per stream id from the
// database; series are read one per series id and ordered here (SeriesOrder). `newest` ignores the sort.
QCoro::Task<QList<BrowseTitle>> readBrowseTitles(AppDatabase& database, BrowseKind kind,
                                                 BrowseSelection selection);
