#include "BrowseLists.h"

#include "core/database/AppDatabase.h"

namespace {

QCoro::Task<QList<Movy>> readMovieRows(AppDatabase& database, const BrowseSelection& selection)
{
    using Rows = AppDatabase::MovieRows;
    switch (selection.category) {
    case SystemCategory::favourite:
        return database.getMovieRows(Rows::favourite);
    case SystemCategory::watched:
        return database.getMovieRows(Rows::watched);
    case SystemCategory::api:
        if (selection.heldCategoryId)
            return database.getMovieRows(Rows::category, *selection.heldCategoryId);
        break;
    case SystemCategory::all:
    case SystemCategory::newest:
        break;
    }
    return database.getMovieRows(Rows::all);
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
        co_return BrowseList::ofMovieRows(co_await readMovieRows(database, selection));
    }
    co_return BrowseList::ofSeries(co_await readSeries(database, selection), newest);
}
