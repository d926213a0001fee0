// Figures of the catalogue database on a generated large catalogue (25,000 channels; 100,000 movies in
// 125,000 rows; 15,000 series): the whole load in one transaction, the six movie sorts on all movies and
// on a 50,000-title category, the home lists, a favourite toggle, clearing, and the file size.

#include "CatalogueGenerator.h"
#include "core/database/AppDatabase.h"

#include <AwaitTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int runs = 5;

// The last list read, freed outside the timed part.
std::shared_ptr<void> keptResult;

template<class Rows> qsizetype keep(Rows rows)
{
    const qsizetype size = rows.size();
    keptResult = std::make_shared<Rows>(std::move(rows));
    return size;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Medians of several runs: wall time, and the CPU time of every thread of the process, which the
// work of the other processes on a busy machine does not inflate.
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

Timing median(const std::function<void()>& run, int count = runs)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        const double cpuStart = processCpuMs();
        timer.start();
        run();
        walls.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpus.push_back(processCpuMs() - cpuStart);
        keptResult.reset(); // a screen frees its list later, when it shows another
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

void print(const char* what, Timing timing, qsizetype rows = -1)
{
    std::printf("%-52s %8.1f ms wall %8.1f ms cpu", what, timing.wallMs, timing.cpuMs);
    if (rows >= 0)
        std::printf("  (%lld rows)", static_cast<long long>(rows));
    std::printf("\n");
}

const char* sortName(MovieSortType sort)
{
    static QByteArray name;
    name = toString(sort).toUtf8();
    return name.constData();
}

QCoro::Task<void> loadCatalogue(AppDatabase& db, const GeneratedCatalogue& catalogue)
{
    co_await db.transaction([&catalogue](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.clearAllContent();
        co_await tx.insertLiveCategories(catalogue.liveCategories);
        co_await tx.insertChannels(catalogue.channels);
        co_await tx.insertMovieCategories(catalogue.movieCategories);
        co_await tx.insertMovies(catalogue.movies);
        co_await tx.insertSeriesCategories(catalogue.seriesCategories);
        co_await tx.insertSeries(catalogue.series);
    });
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velnor.sqlite"));

    QElapsedTimer timer;
    timer.start();
    const GeneratedCatalogue catalogue = generateCatalogue(CatalogueSize{}, 20240611);
    std::printf("generated catalogue: %lld channels, %lld movie rows, %lld series rows in %.0f ms\n\n",
                static_cast<long long>(catalogue.channels.size()),
                static_cast<long long>(catalogue.movies.size()),
                static_cast<long long>(catalogue.series.size()), double(timer.elapsed()));

    {
        AppDatabase db(path);
        awaitTask(db.getHomeChannels()); // opening and schema creation are not part of the load
        print("load whole catalogue in one transaction",
              median([&] { awaitTask(loadCatalogue(db, catalogue)); }, 3));
    }
    // The last connection folds the write-ahead log back into the file when it closes.
    std::printf("%-52s %9.1f MiB\n\n", "file size", double(QFileInfo(path).size()) / (1024.0 * 1024.0));

    AppDatabase db(path);
    awaitTask(db.getHomeChannels());
    const MovieSortType sorts[] = {
        MovieSortType::newestFirst, MovieSortType::oldestFirst,     MovieSortType::aToZ,
        MovieSortType::zToA,        MovieSortType::ratingHighToLow, MovieSortType::ratingLowToHigh};
    for (const MovieSortType sort : sorts) {
        qsizetype rows = 0;
        const Timing ms = median([&] { rows = keep(awaitTask(db.getAllMoviesSorted(sort))); });
        print((QByteArray("all movies, ") + sortName(sort)).constData(), ms, rows);
    }
    std::printf("\n");
    for (const MovieSortType sort : sorts) {
        qsizetype rows = 0;
        const Timing ms = median(
            [&] { rows = keep(awaitTask(db.getMoviesByCategoryIdSorted(QStringLiteral("1"), sort))); });
        print((QByteArray("50,000-title category, ") + sortName(sort)).constData(), ms, rows);
    }
    std::printf("\n");

    const auto measure = [](const char* what, const std::function<qsizetype()>& run) {
        qsizetype rows = 0;
        const Timing ms = median([&] { rows = run(); });
        print(what, ms, rows);
    };
    measure("getNewMovies", [&] { return keep(awaitTask(db.getNewMovies())); });
    measure("getHomeSeries", [&] { return keep(awaitTask(db.getHomeSeries())); });
    measure("getAllSeries", [&] { return keep(awaitTask(db.getAllSeries())); });
    measure("getAllChannels", [&] { return keep(awaitTask(db.getAllChannels())); });
    bool favourite = false;
    print("movie favourite toggle (all rows of one title)", median([&] {
              favourite = !favourite;
              awaitTask(db.setMovieFavourite(StreamId(QStringLiteral("200010")), favourite));
          }));
    print("clearAllContent", median([&] { awaitTask(db.clearAllContent()); }, 1));
    std::printf("\n%-52s %9.1f MiB\n", "peak resident memory", double(peakResidentKiB()) / 1024.0);
    return 0;
}
