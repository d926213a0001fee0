#pragma once

#include "BrowseList.h"

#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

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

// The titles of a selection's category, which orders them under any sort without reading again: every
// movie row of the category (the newest movies as the database gives them), or the series one per
// series id. The selection's sort is not read.
QCoro::Task<BrowseList> readBrowseList(AppDatabase& database, BrowseKind kind, BrowseSelection selection);

// The marks of the rows of a movie category that readBrowseList read, in the same order, to refresh a
// list held without reading its rows again; none for the newest movies and for series, whose lists are
// read again whole.
QCoro::Task<std::optional<std::vector<AppDatabase::RowMarks>>>
readBrowseMarks(AppDatabase& database, BrowseKind kind, BrowseSelection selection);
