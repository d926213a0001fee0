#include "BrowseLists.h"

#include "SeriesOrder.h"

#include "core/database/AppDatabase.h"

namespace {

QCoro::Task<QList<Movy>> readMovies(AppDatabase& database, const BrowseSelection& selection)
{
    switch (selection.category) {
    case SystemCategory::newest:
        return database.getNewMovies();
    case SystemCategory::favourite:
        return database.getFavouriteMoviesSorted(selection.sort);
    case SystemCategory::watched:
        return database.getWatchedMoviesSorted(selection.sort);
    case SystemCategory::api:
        if (selection.heldCategoryId)
            return database.getMoviesByCategoryIdSorted(*selection.heldCategoryId, selection.sort);
        break;
    case SystemCategory::all:
        break;
    }
    return database.getAllMoviesSorted(selection.sort);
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

QCoro::Task<QList<BrowseTitle>> readBrowseTitles(AppDatabase& database, BrowseKind kind,
                                                 BrowseSelection selection)
{
    if (kind == BrowseKind::movies)
        co_return browseTitlesOf(co_await readMovies(database, selection));
    const QList<Sery> rows = co_await readSeries(database, selection);
    co_return browseTitlesOf(selection.category == SystemCategory::newest
                                 ? SeriesOrder::newestSeries(rows)
                                 : SeriesOrder::sortSeries(rows, selection.sort));
}
