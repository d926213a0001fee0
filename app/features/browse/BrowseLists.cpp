#include "BrowseLists.h"

#include "core/async/BackgroundWorker.h"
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

// Builds the list from rows read, with the order `sort` shows ready, on a worker: for a whole catalogue the
// cards, the sort keys and the first order take a tenth of a second and more, and the rows are freed
// there too.
template<class Rows, class Build>
QCoro::Task<BrowseList> builtOffTheUiThread(Rows rows, MovieSortType sort, Build build)
{
    auto job = [rows = std::move(rows), sort, build = std::move(build)] {
        BrowseList list = build(rows);
        list.prepareOrder(sort);
        return list;
    };
    // Named before the co_await: GCC 12 destroys a temporary inside a co_await expression twice.
    QCoro::Task<BrowseList> building = runInBackground(std::move(job));
    co_return co_await std::move(building);
}

} // namespace

QCoro::Task<BrowseList> readBrowseList(AppDatabase& database, BrowseKind kind, BrowseSelection selection)
{
    const bool newest = selection.category == SystemCategory::newest;
    // Each build is named before its co_await: GCC 12 destroys a temporary lambda inside one twice.
    if (kind == BrowseKind::movies && newest) {
        QList<Movy> rows = co_await database.getNewMovies();
        QCoro::Task<BrowseList> building =
            builtOffTheUiThread(std::move(rows), selection.sort, [](const QList<Movy>& read) {
                return BrowseList::inFixedOrder(browseTitlesOf(read));
            });
        co_return co_await std::move(building);
    }
    if (kind == BrowseKind::movies) {
        const auto [which, categoryId] = movieRowsOf(selection);
        QList<Movy> rows = co_await database.getMovieRows(which, categoryId);
        QCoro::Task<BrowseList> building =
            builtOffTheUiThread(std::move(rows), selection.sort, &BrowseList::ofMovieRows);
        co_return co_await std::move(building);
    }
    QList<Sery> rows = co_await readSeries(database, selection);
    QCoro::Task<BrowseList> building =
        builtOffTheUiThread(std::move(rows), selection.sort,
                            [newest](const QList<Sery>& read) { return BrowseList::ofSeries(read, newest); });
    co_return co_await std::move(building);
}

QCoro::Task<std::optional<std::vector<AppDatabase::RowMarks>>>
readBrowseMarks(AppDatabase& database, BrowseKind kind, BrowseSelection selection)
{
    if (kind != BrowseKind::movies || selection.category == SystemCategory::newest)
        co_return std::nullopt;
    const auto [rows, categoryId] = movieRowsOf(selection);
    co_return co_await database.getMovieRowMarks(rows, categoryId);
}
