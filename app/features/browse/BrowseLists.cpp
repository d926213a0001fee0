#include "BrowseLists.h"

#include "core/database/AppDatabase.h"

namespace {

// Which movie rows a category reads.
std::pair<AppDatabase::MovieRows, QString> movieRowsOf(const BrowseSelection& selection)
{
    using Rows = AppDatabase::MovieRows;
    switch (selection.category) {
    case SystemCategory::favourite:
        return {Rows::favourite, {}};
    case SystemCategory::watched:
        return {Rows::watched, {}};
    case SystemCategory::api:
        if (selection.heldCategoryId)
            return {Rows::category, *selection.heldCategoryId};
        break;
    case SystemCategory::all:
    case SystemCategory::newest:
        break;
    }
    return {Rows::all, {}};
}

QCoro::Task<QList<Sery>> readSeries(AppDatabase& database, const BrowseSelection& selection)
{
    switch (selection.category) {
    case SystemCategory::favourite:
        return database.getFavouriteSeries();
    case SystemCategory::watched:
        return database.getWatchedSeries();
    case SystemCategory::api:
        if (selection.heldCategoryId)
            return database.getSeriesByCategoryId(*selection.heldCategoryId);
        break;
    case SystemCategory::all:
    case SystemCategory::newest:
        break;
    }
    return database.getAllSeries();
}

} // namespace

QCoro::Task<BrowseList> readBrowseList(AppDatabase& database, BrowseKind kind, BrowseSelection selection)
{
    const bool newest = selection.category == SystemCategory::newest;
    if (kind == BrowseKind::movies) {
        if (newest)
            co_return BrowseList::inFixedOrder(browseTitlesOf(co_await database.getNewMovies()));
        const auto [rows, categoryId] = movieRowsOf(selection);
        co_return BrowseList::ofMovieRows(co_await database.getMovieRows(rows, categoryId));
    }
    co_return BrowseList::ofSeries(co_await readSeries(database, selection), newest);
}

QCoro::Task<std::optional<std::vector<AppDatabase::RowMarks>>>
readBrowseMarks(AppDatabase& database, BrowseKind kind, BrowseSelection selection)
{
    if (kind != BrowseKind::movies || selection.category == SystemCategory::newest)
        co_return std::nullopt;
    const auto [rows, categoryId] = movieRowsOf(selection);
    co_return co_await database.getMovieRowMarks(rows, categoryId);
}
