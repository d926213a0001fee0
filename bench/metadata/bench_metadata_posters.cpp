// Sixty home-rail posters resolving at once against the fake metadata service answering after 50 ms:
// the most requests the service saw in flight, the wall time until every poster has its answer, and
// the longest stall of the UI thread meanwhile. The service runs on its own thread, so the stall is
// the posters' and the repository's work alone. Each figure is the min / median / max of five runs.
#include "FakePreferencesStore.h"
#include "FakeProvider.h"
#include "MetadataPosterState.h"
#include "RouteFaults.h"
#include "core/metadata/MetadataRepository.h"
#include "core/services/AppServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <vector>

using namespace fakeprovider;

namespace {

// Both the number of posters created and the count of answers that ends a run's event loop; the
// two must stay equal, or a run lasts until its time limit.
constexpr int kPosters = 60;
constexpr int kLatencyMs = 50;

// What the UI thread needs to reach the service. It is handed over by value, so main never touches
// the provider, which lives on the other thread.
struct Service {
    QByteArray origin;
    QString apiBase;
    QString key;
};

// The fake provider on a thread of its own, counting the requests it holds at once.
class ServiceThread : public QThread {
public:
    // Raised on the service's thread, read and reset on the UI thread, hence atomic.
    std::atomic<int> mostInFlight{0};

    // Hides QThread::start and blocks until run has the service up and listening. A promise gives
    // out its future once, so this can be called once per object.
    Service start()
    {
        QThread::start();
        return m_ready.get_future().get();
    }

protected:
    void run() override
    {
        // Created on the stack of run, so its servers belong to this thread and are served by its
        // event loop. It is destroyed here as well, after exec returns.
        FakeProvider provider;
        // qFatal ends the process. Merely returning would leave main waiting for the future.
        if (!provider.start())
            qFatal("fake provider: %s", qPrintable(provider.error()));
        provider.metadata().setFault("/3/", faults::delay(kLatencyMs));
        LoopbackHttpServer* server = &provider.metadata();
        // The server is also the context object, so the lambda runs on the server's thread.
        QObject::connect(server, &LoopbackHttpServer::requestReceived, server, [this, server] {
            // Raises the maximum without a lock. A failed exchange puts the current value into
            // seen and the test is repeated: with 2 stored and 3 in flight it writes 3, and if
            // main has just reset the value to 0, the next pass compares against 0.
            int seen = mostInFlight.load();
            while (server->inFlight() > seen &&
                   !mostInFlight.compare_exchange_weak(seen, server->inFlight())) {
            }
        });
        // Set after the delay and the counter are in place, so the first request that main causes
        // is already delayed and counted.
        m_ready.set_value({provider.metadataOrigin(), provider.metadataApiBase(), provider.metadataApiKey()});
        exec();
    }

private:
    std::promise<Service> m_ready;
};

struct Figures {
    double min, median, max;
};

// Needs at least one run. With five, the median is the third smallest.
Figures figuresOf(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2], runs.back()};
}

void print(const char* what, const Figures& f, const char* unit)
{
    std::printf("%-44s min %8.1f  median %8.1f  max %8.1f %s\n", what, f.min, f.median, f.max, unit);
}

// Multiples of three get a numbered title, for example 6 gives "Night Runner 6", and 7 gives plain
// "Orbit of Avalon". Of sixty posters, twenty have a title of their own, and the other forty share
// the ten known names, four posters to a name.
QString titleFor(int i)
{
    static const QStringList known{"Silent Harbor",   "The Last Star",   "Night Runner",  "Frozen Orchard",
                                   "The Paper Crown", "Iron Compass",    "Velvet Signal", "Orbit of Avalon",
                                   "Harbor Lights",   "Midnight Station"};
    // A rail mixes titles the service knows (search and details) with ones it does not (search only).
    return i % 3 == 0 ? known.at((i / 3) % known.size()) + QStringLiteral(" %1").arg(i)
                      : known.at(i % known.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AppServices::install(std::make_shared<AppServices>());
    ServiceThread serviceThread;
    const Service service = serviceThread.start();
    // The origin is known only once the service runs, so this comes after its start, and before
    // the first repository or poster exists.
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", service.origin);

    std::vector<double> walls, stalls;
    int mostInFlight = 0;
    for (int run = 0; run < 5; ++run) {
        // Preferences and repository are new in each run, so answers kept from one run cannot
        // shorten the next.
        FakePreferencesStore preferences;
        MetadataRepositoryOptions options;
        options.preferences = &preferences;
        options.keySource = [key = service.key]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(key);
        };
        options.baseUrl = service.apiBase;
        const auto repository = std::make_shared<MetadataRepository>(std::move(options));
        const MetadataPosterLookups real = MetadataPosterLookups::over(repository);

        QEventLoop loop;
        int answered = 0;
        // Wraps the real lookups: cached passes straight through, and resolve counts an answer
        // once the real one has come back. A lookup that finds no details counts too, so titles
        // unknown to the service do not hold up the run.
        MetadataPosterLookups counted{real.cached,
                                      [&](MetadataType type, QString title,
                                          QString language) -> QCoro::Task<std::optional<MetadataDetails>> {
                                          auto details = co_await real.resolve(type, title, language);
                                          if (++answered == kPosters)
                                              loop.quit();
                                          co_return details;
                                      }};

        // The UI thread's longest gap between two turns of its event loop.
        QElapsedTimer sinceTick;
        double longestStall = 0;
        QTimer ticker;
        // With an interval of zero the timer fires on each turn of the event loop, so the time
        // between two ticks is what the loop spent on other work.
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });

        // Reset before the first poster can ask for anything, so each run has its own maximum.
        serviceThread.mostInFlight = 0;
        QElapsedTimer wall;
        wall.start();
        // Started before the posters are built. No tick can fire until loop.exec, so creating all
        // sixty counts as the first gap.
        sinceTick.start();
        ticker.start();
        std::vector<std::unique_ptr<MetadataPosterState>> posters;
        for (int i = 0; i < kPosters; ++i) {
            auto poster = std::make_unique<MetadataPosterState>();
            poster->setLookups(counted);
            poster->setTitle(titleFor(i));
            // Of each ten posters the last two are series: 8, 9, 18, 19 and so on, twelve in all.
            // Posters sharing a known name have the same last digit, so they also ask for the same
            // type.
            poster->setMediaType(i % 10 >= 8 ? QStringLiteral("series") : QStringLiteral("movie"));
            poster->setLanguageTag(QStringLiteral("en"));
            // No QML engine creates these objects, so the call that normally ends their
            // construction is made by hand, after the lookups and properties are set.
            poster->componentComplete();
            posters.push_back(std::move(poster));
        }
        // Ends the run after a minute even if answers are missing; the printed count then stays
        // below sixty. With the loop as receiver, the timer is dropped when the loop is destroyed
        // at the end of a run.
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
        walls.push_back(wall.nsecsElapsed() / 1e6);
        ticker.stop();
        stalls.push_back(longestStall);
        mostInFlight = std::max(mostInFlight, serviceThread.mostInFlight.load());
        const auto shown =
            std::count_if(posters.begin(), posters.end(), [](const auto& p) { return p->hasDetails(); });
        std::printf("run %d: %d of %d answered, %lld posters with metadata\n", run + 1, answered, kPosters,
                    static_cast<long long>(shown));
    }
    std::printf("%d posters at once, service latency %d ms\n", kPosters, kLatencyMs);
    print("wall time until every poster has its answer", figuresOf(walls), "ms");
    print("longest UI-thread stall", figuresOf(stalls), "ms");
    std::printf("most requests in flight at the service: %d (limit 3)\n", mostInFlight);
    // The thread must have finished before its object goes out of scope, since Qt aborts when a
    // running QThread is destroyed.
    serviceThread.quit();
    serviceThread.wait();
    // The exit code reports the request limit only; times do not affect it.
    return mostInFlight <= 3 ? 0 : 1;
}
