// Figures of the search screen on a generated large catalogue (25,000 channels; 100,000 movies in 125,000
// rows; 15,000 series): the screen's load (three reads and the name indexes), the matching of one
// keystroke for one letter, three letters and a text that matches nothing (every name scanned), and the
// re-read of the movies after a details screen closes.

#include "CatalogueGenerator.h"
#include "SearchController.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double median = 0;
    double max = 0;
};

// Each run returns its own time in milliseconds, which lets it do preparation outside its timer.
// There must be at least one run; 201 runs give element 100 as the median and five give element 2.
Figures measure(int runs, const std::function<double()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(run());
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// The target is printed beside the figures for the reader. Nothing compares them, and the exit
// code does not depend on them.
void print(const char* what, Figures figures, const char* target)
{
    std::printf("%-48s median %8.3f ms  max %8.3f ms  (target %s)\n", what, figures.median, figures.max,
                target);
}

// Everything goes in as one transaction, which spares SQLite a commit per insert call. The
// catalogue is held by reference, so it must live until the task is done; the caller passes a
// temporary and waits within the same expression, which keeps it alive.
QCoro::Task<void> loadCatalogue(AppDatabase& db, const GeneratedCatalogue& catalogue)
{
    co_await db.transaction([&catalogue](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertLiveCategories(catalogue.liveCategories);
        co_await tx.insertChannels(catalogue.channels);
        co_await tx.insertMovieCategories(catalogue.movieCategories);
        co_await tx.insertMovies(catalogue.movies);
        co_await tx.insertSeriesCategories(catalogue.seriesCategories);
        co_await tx.insertSeries(catalogue.series);
    });
}

// Processes events until the condition holds or 30 seconds have passed. The condition is tested
// once more at the end, so a result arriving in the last turn still counts as true.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// One keystroke: the text changes and every section is matched and its cards rebuilt.
double keystroke(SearchController& controller, const QString& text)
{
    // Cleared before the timer starts. Otherwise repeated runs would set the text that is already
    // there, and the change from empty to the text would be measured in the first run alone.
    controller.setSearchText(QString());
    QElapsedTimer timer;
    timer.start();
    controller.setSearchText(text);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakePlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velnor.sqlite"));
    {
        // The scope closes this connection before the search screen's own databases open the same
        // file.
        AppDatabase db(path);
        awaitTask(loadCatalogue(db, generateCatalogue(CatalogueSize{}, 20240611)));
    }
    platform.services->catalogue = std::make_shared<CatalogueDatabases>(path);
    // Makes the search page the bottom of the stack, so the details page opened later can be
    // popped back to it.
    Navigator::instance().pushAndRemoveAll(Pages::search());

    std::unique_ptr<SearchController> controller;
    const Figures load = measure(5, [&controller] {
        // A new controller in each run, so each load starts with nothing read or indexed. The last
        // one stays and serves the keystroke and re-read measurements below.
        controller = std::make_unique<SearchController>();
        QElapsedTimer timer;
        timer.start();
        controller->start(QString(), QString());
        waitFor([&controller] { return !controller->loading(); });
        return double(timer.nsecsElapsed()) / 1e6;
    });
    std::printf(
        "loaded: %d results for \"a\" across %s\n\n",
        [&] {
            controller->setSearchText(QStringLiteral("a"));
            return controller->totalResults();
        }(),
        controller->failed() ? "a FAILED read" : "the whole catalogue");
    print("load (three reads, names indexed)", load, "< 1000 ms");

    // An odd number, so the median is a true middle value.
    constexpr int keystrokes = 201;
    print("keystroke, one letter \"e\"", measure(keystrokes, [&] { return keystroke(*controller, "e"); }),
          "< 5 ms");
    print("keystroke, three letters \"ter\"",
          measure(keystrokes, [&] { return keystroke(*controller, "ter"); }), "< 5 ms");
    print("keystroke, no match (every name scanned)",
          measure(keystrokes, [&] { return keystroke(*controller, "qxzjw"); }), "< 5 ms");

    // Leaves a search with matches in place, because openMovie(0) below needs a first movie among
    // the results.
    controller->setSearchText(QStringLiteral("e"));
    const Figures reread = measure(5, [&controller] {
        controller->openMovie(0);
        // Created after the details page is opened and before the pop, so signals caused by
        // opening are not taken for the re-read.
        QSignalSpy results(controller.get(), &SearchController::resultsChanged);
        QElapsedTimer timer;
        timer.start();
        // The timed part starts with leaving the details page and ends when the controller
        // announces new results.
        Navigator::instance().pop();
        waitFor([&results] { return !results.isEmpty(); });
        return double(timer.nsecsElapsed()) / 1e6;
    });
    print("movies read again after the details close", reread, "< 300 ms");
    return 0;
}
