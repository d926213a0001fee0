// Figures of the movies and series browsers on the generated large catalogue (100,000 movies in 125,000
// rows, 30,000 series): each category read as the browser reads and holds it, each sort of a list held
// (what a user waits for after choosing a sort), the series orders in memory, the name filter per
// keystroke and a favourite toggle with its refresh. Each line gives min / median / max.

#include "BrowseLists.h"
#include "BrowseTitlesModel.h"
#include "CatalogueGenerator.h"
#include "SeriesOrder.h"
#include "core/database/AppDatabase.h"

#include <AwaitTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int runs = 5;

struct Times {
    double min = 0;
    double median = 0;
    double max = 0;
};

Times timesMs(const std::function<void()>& run, int count = runs)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

void print(const QString& what, Times ms, qsizetype rows = -1)
{
    std::printf("%-56s %8.2f / %8.2f / %8.2f ms", qPrintable(what), ms.min, ms.median, ms.max);
    if (rows >= 0)
        std::printf("  (%lld rows)", static_cast<long long>(rows));
    std::printf("\n");
}

const MovieSortType kSorts[] = {
    MovieSortType::newestFirst, MovieSortType::oldestFirst,     MovieSortType::aToZ,
    MovieSortType::zToA,        MovieSortType::ratingHighToLow, MovieSortType::ratingLowToHigh};

QCoro::Task<void> loadCatalogue(AppDatabase& db, const GeneratedCatalogue& catalogue)
{
    co_await db.transaction([&catalogue](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertMovieCategories(catalogue.movieCategories);
        co_await tx.insertMovies(catalogue.movies);
        co_await tx.insertSeriesCategories(catalogue.seriesCategories);
        co_await tx.insertSeries(catalogue.series);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CatalogueSize size;
    size.series = 30000;
    const GeneratedCatalogue catalogue = generateCatalogue(size, 20240611);
    AppDatabase db(dir.filePath(QStringLiteral("velnor.sqlite")));
    awaitTask(loadCatalogue(db, catalogue));

    // What a browser does for a category: read it and hand it to the grid's model in the current order;
    // and for a sort: order the list it holds again.
    BrowseTitlesModel model;
    BrowseList held;
    const auto show = [&](BrowseKind kind, BrowseSelection selection) {
        held = awaitTask(readBrowseList(db, kind, selection));
        model.setTitles(held.titles(), held.order(selection.sort));
        return model.rowCount();
    };
    const auto sortHeld = [&](MovieSortType sort) {
        model.setOrder(held.order(sort));
        return model.rowCount();
    };
    const BrowseSelection categories[] = {
        {SystemCategory::all, {}, MovieSortType::newestFirst},
        {SystemCategory::api, QStringLiteral("1"), MovieSortType::newestFirst}};
    const QString names[] = {QStringLiteral("all movies"), QStringLiteral("50,000-title category")};
    for (int c = 0; c < 2; ++c) {
        qsizetype rows = 0;
        const Times read = timesMs([&] { rows = show(BrowseKind::movies, categories[c]); });
        print(names[c] + QStringLiteral(", read and shown"), read, rows);
        for (const MovieSortType sort : kSorts) {
            const Times ms = timesMs([&] { rows = sortHeld(sort); });
            print(names[c] + QStringLiteral(", sorted ") + toString(sort), ms, rows);
        }
        std::printf("\n");
    }

    const QList<Sery> series = awaitTask(db.getAllSeries());
    for (const MovieSortType sort : kSorts) {
        const Times ms = timesMs([&] { SeriesOrder::sortSeries(series, sort); });
        print(QStringLiteral("series sort in memory, ") + toString(sort), ms, series.size());
    }
    print(QStringLiteral("series newest rule"), timesMs([&] { SeriesOrder::newestSeries(series); }),
          series.size());
    std::printf("\n");

    show(BrowseKind::movies, {});
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("the"), QStringLiteral("zqxj")}) {
        const Times ms = timesMs([&] {
            model.setSearchText(text);
            model.setSearchText(QString());
        });
        model.setSearchText(text);
        print(QStringLiteral("filter keystroke over %1 names, \"%2\" (and back)")
                  .arg(model.orderedCount())
                  .arg(text),
              ms, model.rowCount());
    }
    model.setSearchText(QString());
    std::printf("\n");

    // A favourite toggle in `all`: the write, then the refresh as the browser makes it (the marks of the
    // same rows read again; a change of rows would read the list again).
    bool favourite = false;
    qsizetype rows = 0;
    const BrowseSelection all{};
    show(BrowseKind::movies, all);
    const Times toggle = timesMs([&] {
        favourite = !favourite;
        awaitTask(db.setMovieFavourite(StreamId(QStringLiteral("200010")), favourite));
        const auto marks = awaitTask(readBrowseMarks(db, BrowseKind::movies, all));
        if (marks && held.takeMarks(*marks))
            model.setMarks(held.titles());
        else
            show(BrowseKind::movies, all);
        rows = model.rowCount();
    });
    print(QStringLiteral("favourite toggle with the refresh of all movies"), toggle, rows);
    return 0;
}
