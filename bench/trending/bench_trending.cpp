// Figures of the trending matching: 20 movies and 20 series, half of them without an exact match, against
// 100,000 movie rows and 30,000 series rows (the row read, the matching on the worker, the resolver), and
// the longest stall of the UI thread while the store prepares a catalogue against the fake metadata
// service with that catalogue. Each figure is the min / median / max of several runs.
#include "CatalogueGenerator.h"
#include "FakePreferencesStore.h"
#include "FakeProvider.h"
#include "core/async/BackgroundWorker.h"
#include "core/database/AppDatabase.h"
#include "core/metadata/MetadataRepository.h"
#include "core/metadata/trending/AvailableCatalogResolver.h"
#include "core/metadata/trending/CatalogueMatching.h"
#include "core/metadata/trending/CatalogueTitleRows.h"
#include "core/metadata/trending/TrendingCatalogStore.h"

#include <AwaitTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
// An odd count, so the middle of the sorted runs is the true median.
constexpr int kRuns = 5;

struct Figures {
    double min, median, max;
};

// Takes a copy, so sorting leaves the caller's run order alone. Needs at least one value. With
// five runs the median is index 2; an even count would give the upper of the two middle values.
Figures figuresOf(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2], runs.back()};
}

void print(const char* what, const Figures& f, const char* unit)
{
    std::printf("%-58s min %8.2f  median %8.2f  max %8.2f %s\n", what, f.min, f.median, f.max, unit);
    std::fflush(stdout);
}

// The longest gap between turns of the UI loop while it runs.
class StallProbe {
public:
    // A timer with interval 0 fires on each turn of the event loop, so a blocked loop shows up as
    // a long gap between two ticks. Ticks at 1, 2 and 40 ms give a longest gap of 38 ms. The probe
    // has to be created on the thread it measures, and that thread's loop has to run meanwhile.
    StallProbe()
    {
        m_timer.setInterval(0);
        // The connection belongs to the timer, which is a member, so the captured pointer is not
        // used after the probe is gone.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    // A gap is counted when the tick that ends it runs, so time since the last tick is not
    // included.
    double longestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    // Starts at 0, the clock's own start, so the wait for the first tick counts as a gap too.
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Half the titles are catalogue names (found at once), half are not (they go through containment).
QList<TrendingItem> itemsOf(const QList<QString>& names, MetadataType type)
{
    QList<TrendingItem> items;
    for (int i = 0; i < 20; ++i) {
        TrendingItem item;
        // Ids run from 1 to 20 in both lists, so a movie and a series can share an id and differ
        // only by type.
        item.id = i + 1;
        item.type = type;
        // Odd positions get an invented title, even ones a catalogue name. The stride spreads the
        // ten picks over the list and the modulo keeps them inside: with 30,000 names, position 8
        // gives 39992, which wraps to 9992. The list must not be empty.
        item.title =
            i % 2 ? QStringLiteral("Nowhere Title Number %1").arg(i) : names.at((i * 4999) % names.size());
        item.year = 2000 + i;
        items.append(item);
    }
    return items;
}

Json jsonOf(const QList<TrendingItem>& items)
{
    Json list = Json::array();
    for (const TrendingItem& item : items)
        list.push_back(item.toJson());
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velnor.sqlite"));

    CatalogueSize size;
    // No channels, since only movies and series are matched here.
    size.channels = 0;
    size.liveCategories = 1;
    size.movies = 100000;
    size.series = 30000;
    const GeneratedCatalogue catalogue = generateCatalogue(size, 19);
    auto database = std::make_shared<AppDatabase>(path);
    // The inserts finish before the first timer starts, so filling the database is in none of the
    // figures.
    awaitTask(database->insertMovies(catalogue.movies), std::chrono::minutes(10));
    awaitTask(database->insertSeries(catalogue.series), std::chrono::minutes(10));
    QList<QString> movieNames, seriesNames;
    for (const auto& movie : catalogue.movies)
        movieNames.append(movie.name);
    for (const auto& series : catalogue.series)
        seriesNames.append(series.name);
    const QList<TrendingItem> movies = itemsOf(movieNames, MetadataType::Movie);
    const QList<TrendingItem> series = itemsOf(seriesNames, MetadataType::Series);
    std::printf("catalogue: %lld movie rows, %lld series rows; 20 + 20 trending titles, half without an "
                "exact match\n",
                qlonglong(catalogue.movies.size()), qlonglong(catalogue.series.size()));

    std::vector<double> readMs, matchMs, resolverMs;
    std::shared_ptr<const CatalogueTitleRows> rows;
    for (int run = 0; run < kRuns; ++run) {
        rows.reset(); // the previous run's rows are not freed inside this run's figure
        QElapsedTimer timer;
        timer.start();
        rows = awaitTask(readCatalogueTitleRows(database), std::chrono::minutes(2));
        readMs.push_back(timer.nsecsElapsed() / 1e6);

        // The JSON is built before the restart, so the conversion stays out of the matching
        // figure.
        const Json movieJson = jsonOf(movies);
        const Json seriesJson = jsonOf(series);
        timer.restart();
        // The worker reads the JSON and the rows through references into this scope, so the scope
        // must stay alive until the task has ended. The figure includes handing the work over and
        // getting the result back.
        const Json matched = awaitTask(runInBackground([&] {
            return CatalogueMatching::matchTrendingCatalog(movieJson, seriesJson, rows->movies, rows->series);
        }));
        matchMs.push_back(timer.nsecsElapsed() / 1e6);
        // The input is the same in each run, so one count is enough; an item is matched when its
        // localId is a string.
        if (run == 0) {
            int found = 0;
            for (const char* kind : {"movies", "series"})
                for (const Json& item : matched[kind])
                    found += item["localId"].is_string() ? 1 : 0;
            std::printf("titles matched: %d of 40\n", found);
        }

        // A new resolver in each run, so that each measured call is a first call.
        AvailableCatalogResolver resolver(database);
        QList<TrendingItem> both = movies;
        both.append(series);
        timer.restart();
        awaitTask(resolver.match(both), std::chrono::minutes(2));
        resolverMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("row read (two queries, indexed off the UI thread)", figuresOf(readMs), "ms");
    print("matching 20 + 20 on the worker", figuresOf(matchMs), "ms");
    print("resolver, first call (read + match)", figuresOf(resolverMs), "ms");

    fakeprovider::FakeProvider provider;
    if (!provider.start()) {
        std::fprintf(stderr, "fake provider: %s\n", qPrintable(provider.error()));
        return 1;
    }
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", provider.metadataOrigin());
    // Passed by address to both the repository's options and the store, so it must outlive them;
    // being declared first, it is destroyed after them.
    FakePreferencesStore preferences;
    MetadataRepositoryOptions options;
    options.preferences = &preferences;
    const QString key = provider.metadataApiKey();
    // The key is captured by value because the function moves into the repository along with the
    // options.
    options.keySource = [key]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(key);
    };
    options.baseUrl = provider.metadataApiBase();
    auto repository = std::make_shared<MetadataRepository>(std::move(options));
    TrendingCatalogStore store({.preferences = &preferences, .metadata = repository});
    // Both prepare calls below use this one key, so the second asks for the same account the first
    // has just prepared.
    const QString account =
        TrendingCatalogStore::accountKey(QStringLiteral("host.example"), QStringLiteral("user"));

    std::vector<double> prepareMs, stallMs, reuseMs, reuseStallMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        {
            // Each call has a probe of its own in its own block: a stall in the forced call cannot
            // count towards the reused one, and the first probe's timer no longer ticks during the
            // second call.
            StallProbe probe;
            timer.start();
            // The forced call comes first in each run, so the unforced one after it has a recent
            // result to reuse.
            awaitTask(store.prepare(account, database, true, QStringLiteral("en")), std::chrono::minutes(2));
            prepareMs.push_back(timer.nsecsElapsed() / 1e6);
            stallMs.push_back(probe.longestMs());
        }
        {
            StallProbe probe;
            timer.restart();
            awaitTask(store.prepare(account, database, false, QStringLiteral("en")), std::chrono::minutes(2));
            reuseMs.push_back(timer.nsecsElapsed() / 1e6);
            reuseStallMs.push_back(probe.longestMs());
        }
    }
    print("store prepare, forced (requests, rows, matching, store)", figuresOf(prepareMs), "ms");
    print("  longest UI-thread stall during it", figuresOf(stallMs), "ms");
    print("store prepare, reused within six hours", figuresOf(reuseMs), "ms");
    print("  longest UI-thread stall during it", figuresOf(reuseStallMs), "ms");
    // Closed while the temporary folder still exists; the folder is removed when main returns.
    database->close();
    return 0;
}
