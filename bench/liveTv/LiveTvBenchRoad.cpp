// `live-tv-bench`, after `sign-in` on a large catalogue: measures the live browser inside the real app and
// prints one line per figure ("live-bench <name> <milliseconds>"). The first step opens the page through
// the navigator (the home screen's Live TV button is not merged yet); the rest are clicks and keys.
#include "Road.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Shared by all steps of the script. A time of -1 means not measured yet, and later steps wait for
// it to reach 0 or more. There is one clock and one hook, so only one frame-driven measurement can
// run at a time. `frameMs` holds times since the clock's restart, not frame lengths; the last step
// takes the differences.
struct Figures {
    QElapsedTimer clock;
    double firstRowMs = -1;
    double switchMs = -1;
    QList<double> keystrokeMs;
    QList<double> frameMs;
    bool scrolled = false;
    QMetaObject::Connection hook;
};

// The callbacks on the window keep their own copy of this pointer, so the figures they write to
// outlive the step that connected them.
std::shared_ptr<Figures> figures()
{
    static const auto shared = std::make_shared<Figures>();
    return shared;
}

QObject* browser(RoadContext& road)
{
    return road.topPage() == Pages::liveBrowser() ? road.controller("LiveBrowserController") : nullptr;
}

// Gives -1 while the browser is not the top page, is loading or has no model, so 0 can only mean a
// loaded but empty list.
int shownChannels(RoadContext& road)
{
    QObject* controller = browser(road);
    if (!controller || controller->property("loading").toBool())
        return -1;
    const auto* model = controller->property("channels").value<QObject*>();
    return model ? model->property("count").toInt() : -1;
}

// Runs `check` after every frame until it gives true; the time since the clock's start is kept in `into`.
void timeUntilFrame(RoadContext& road, std::function<bool()> check, double* into)
{
    // The caller starts the clock first. The previous measurement must have ended, because its
    // connection in `hook` is overwritten here.
    const auto shared = figures();
    shared->hook =
        QObject::connect(&road.window, &QQuickWindow::frameSwapped, &road.window, [shared, check, into] {
            if (!check())
                return;
            *into = double(shared->clock.nsecsElapsed()) / 1e6;
            QObject::disconnect(shared->hook);
        });
    // Asks for a frame, so that `check` runs at least once even if nothing else changes the
    // window.
    road.window.update();
}

void print(const char* name, double value)
{
    std::printf("live-bench %s %.2f\n", name, value);
    // Redirected output is buffered in blocks; flushing lets each figure out at once.
    std::fflush(stdout);
}

RoadScript liveTvBench()
{
    return {
        {QStringLiteral("home"), [](RoadContext& road) { return road.topPage() == Pages::home(); },
         [](RoadContext& road) {
             figures()->clock.start();
             // Hooked before the push, so the first frame with a row cannot be missed and the time
             // includes the push itself.
             timeUntilFrame(
                 road, [&road] { return road.item(QStringLiteral("liveChannelRow_0")) != nullptr; },
                 &figures()->firstRowMs);
             Navigator::instance().push(Pages::liveBrowser());
         }},
        {QStringLiteral("first row drawn"),
         [](RoadContext& road) {
             // A measured time also means the hook is disconnected and free for the next
             // measurement.
             return figures()->firstRowMs >= 0 && road.item(QStringLiteral("liveCategory_0")) &&
                    shownChannels(road) > 0;
         },
         [](RoadContext& road) { road.click(road.item(QStringLiteral("liveCategory_0"))); }},
        {QStringLiteral("a small category"),
         [](RoadContext& road) {
             QObject* controller = browser(road);
             return controller && !controller->property("selectedCategoryId").toString().isEmpty() &&
                    shownChannels(road) >= 0;
         },
         [](RoadContext& road) {
             // Taken before the click: with 40 rows in the category, the -1 seen during loading
             // does not end the measurement, but 25,000 rows do.
             const int before = shownChannels(road);
             figures()->clock.restart();
             timeUntilFrame(
                 road, [&road, before] { return shownChannels(road) > before; }, &figures()->switchMs);
             road.click(road.item(QStringLiteral("liveCategoryAll")));
         }},
        {QStringLiteral("all channels drawn"), [](RoadContext&) { return figures()->switchMs >= 0; },
         [](RoadContext& road) {
             road.click(road.item(QStringLiteral("liveSearchField")));
             const QString query = QStringLiteral("news 1");
             // Times each call on its own, not the wait for a frame. Six characters and then six
             // backspaces give 12 samples and leave the query empty again.
             for (const QChar character : query) {
                 QElapsedTimer keystroke;
                 keystroke.start();
                 road.type(QString(character));
                 figures()->keystrokeMs.append(double(keystroke.nsecsElapsed()) / 1e6);
             }
             for (int i = 0; i < query.size(); ++i) {
                 QElapsedTimer keystroke;
                 keystroke.start();
                 road.key(Qt::Key_Backspace);
                 figures()->keystrokeMs.append(double(keystroke.nsecsElapsed()) / 1e6);
             }
         }},
        {QStringLiteral("the whole list again"),
         [](RoadContext& road) {
             // Fails while the list is loading (-1), and needs a catalogue of at least 20,000
             // channels.
             return shownChannels(road) >= 20000 && road.item(QStringLiteral("liveChannelList"));
         },
         [](RoadContext& road) {
             // Scrolls the list by 40 points a frame for 300 frames and keeps every frame's length.
             QQuickItem* list = road.item(QStringLiteral("liveChannelList"));
             const auto shared = figures();
             shared->clock.restart();
             shared->hook = QObject::connect(
                 &road.window, &QQuickWindow::frameSwapped, &road.window, [shared, list, &road] {
                     const double now = double(shared->clock.nsecsElapsed()) / 1e6;
                     shared->frameMs.append(now);
                     // Stops at 301 times, which bound 300 intervals; by then the list has been
                     // moved 300 times, 12,000 points in all.
                     if (shared->frameMs.size() > 300) {
                         shared->scrolled = true;
                         QObject::disconnect(shared->hook);
                         return;
                     }
                     list->setProperty("contentY", list->property("contentY").toReal() + 40);
                     // Each frame asks for the next, which keeps the loop going until the hook is
                     // disconnected.
                     road.window.update();
                 });
             road.window.update();
         }},
        {QStringLiteral("scrolled"), [](RoadContext&) { return figures()->scrolled; },
         [](RoadContext&) {
             const auto shared = figures();
             print("open-to-first-row-ms", shared->firstRowMs);
             print("all-channels-switch-ms", shared->switchMs);
             const QList<double>& keys = shared->keystrokeMs;
             print("filter-keystroke-max-ms", *std::max_element(keys.begin(), keys.end()));
             QList<double> sorted = keys;
             std::sort(sorted.begin(), sorted.end());
             // With 12 samples this is index 6, the upper of the two middle values.
             print("filter-keystroke-median-ms", sorted.at(sorted.size() / 2));
             double longest = 0;
             // Times of 16, 33 and 66 ms give intervals of 17 and 33, so the longest is 33. The
             // wait for the first frame is left out, here and in the mean: (66 - 16) / 2 = 25.
             for (int i = 1; i < shared->frameMs.size(); ++i)
                 longest = std::max(longest, shared->frameMs.at(i) - shared->frameMs.at(i - 1));
             print("scroll-longest-frame-ms", longest);
             const double total = shared->frameMs.last() - shared->frameMs.first();
             print("scroll-mean-frame-ms", total / (shared->frameMs.size() - 1));
         }},
    };
}

} // namespace

CORVANE_ROAD("live-tv-bench", liveTvBench);
