// Figures of the collection page in person mode: a person with 700 credits (movies and series, half of
// them in the catalogue under the same name) against 100,000 movies in 125,000 rows and 30,000 series.
// Wall time from start to the shown grid, the longest stall of the UI thread meanwhile, and when the page
// closes.

#include "CatalogueGenerator.h"
#include "CollectionController.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/metadata/MetadataRepository.h"

#include <AwaitTask.h>
#include <FakePlatform.h>
#include <FakePreferencesStore.h>
#include <FakeProvider.h>
#include <MetadataService.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

constexpr int runs = 5;

QCoro::Task<void> loadCatalogue(AppDatabase& db, const GeneratedCatalogue& catalogue)
{
    co_await db.transaction([&catalogue](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertMovieCategories(catalogue.movieCategories);
        co_await tx.insertMovies(catalogue.movies);
        co_await tx.insertSeriesCategories(catalogue.seriesCategories);
        co_await tx.insertSeries(catalogue.series);
    });
}

std::shared_ptr<MetadataRepository> repositoryOn(fakeprovider::FakeProvider& provider,
                                                 FakePreferencesStore& preferences)
{
    MetadataRepositoryOptions options;
    options.preferences = &preferences;
    options.keySource = [key = provider.metadataApiKey()]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(key);
    };
    options.baseUrl = provider.metadataApiBase();
    return std::make_shared<MetadataRepository>(std::move(options));
}

// Every second credit becomes a catalogue row of its name and year, as a provider would list it.
void addCreditRows(GeneratedCatalogue& catalogue, const Json& document)
{
    int n = 0;
    for (const Json& credit : document.at("credits")) {
        if (n++ % 2)
            continue;
        const bool movie = credit.at("media_type") == "movie";
        const std::string name = credit.value(movie ? "title" : "name", std::string());
        const std::string date = credit.value(movie ? "release_date" : "first_air_date", std::string());
        const QString row = QString::fromStdString(name + " (" + date.substr(0, 4) + ")");
        const QString id = QString::number(900000000 + n);
        if (movie) {
            MovieResponseModel model;
            model.streamId = id;
            model.name = row;
            model.categoryId = QStringLiteral("1");
            catalogue.movies.append(model);
        } else {
            SeriesResponseModel model;
            model.seriesId = id;
            model.name = row;
            model.categoryId = QStringLiteral("1");
            catalogue.series.append(model);
        }
    }
}

// The longest gap between two turns of the UI thread's event loop while it runs.
class UiTickGap {
public:
    UiTickGap()
    {
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_ticker.start();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }

private:
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
    QTimer m_ticker;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakePlatform platform;
    fakeprovider::FakeProvider provider;
    if (!provider.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(provider.error()));
        return 1;
    }
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", provider.metadataOrigin());
    const qint64 personId = fakeprovider::MetadataService::kProlificPersonId;

    FakePreferencesStore warm;
    const std::optional<Json> document = awaitTask(repositoryOn(provider, warm)->person(personId, "en"));
    if (!document)
        return 1;

    QTemporaryDir dir;
    CatalogueSize size;
    size.series = 30000;
    GeneratedCatalogue catalogue = generateCatalogue(size, 20240611);
    addCreditRows(catalogue, *document);
    const QString path = dir.filePath(QStringLiteral("collection.sqlite"));
    {
        AppDatabase db(path);
        awaitTask(loadCatalogue(db, catalogue));
    }
    platform.services->catalogue = std::make_shared<CatalogueDatabases>(path);
    std::printf("catalogue: %lld movie rows, %lld series rows; %zu credits\n",
                static_cast<long long>(catalogue.movies.size()),
                static_cast<long long>(catalogue.series.size()), document->at("credits").size());

    {
        // The same measure with nothing to do: what the machine's scheduling alone costs the UI thread.
        const UiTickGap gap;
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        std::printf("idle baseline: longest gap between UI ticks %6.2f ms over 1.5 s\n", gap.longestMs());
    }

    for (int run = 0; run < runs; ++run) {
        FakePreferencesStore preferences; // a cold repository: the person is asked over HTTP each run
        platform.services->metadata = repositoryOn(provider, preferences);
        auto page = std::make_unique<CollectionController>();
        CollectionController& controller = *page;
        controller.setPerson({{QStringLiteral("id"), personId}});
        controller.setLanguageTag(QStringLiteral("en"));

        QElapsedTimer wall;
        wall.start();
        const UiTickGap gap;
        controller.start();
        while (controller.loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        std::printf("person mode, run %d: %8.1f ms to the grid (target < 2000), longest UI stall %6.2f ms "
                    "(target < 16), %lld titles shown%s\n",
                    run + 1, wallMs, gap.longestMs(), static_cast<long long>(controller.shownTitles().size()),
                    controller.error() ? ", ERROR" : "");

        // Closing the page lets go of the catalogue rows it read.
        const UiTickGap closing;
        QElapsedTimer close;
        close.start();
        page.reset();
        while (close.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        std::printf("  page closed: longest UI stall %6.2f ms over the next 300 ms\n", closing.longestMs());
    }
    return 0;
}
