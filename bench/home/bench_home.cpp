// The home screen of the real app (host window, plug-ins, app library) on a generated large catalogue
// (25,000 channels, 100,000 movie rows, 15,000 series, with favourites and watched titles). It pushes the
// home page several times and prints, per push, the time until its lists are on screen (the first frame
// after the lists were applied) and, while the rails first load and while they scroll, the longest stall
// of the UI thread (gaps of a 1 ms heartbeat) and the longest interval between two frames; then, with
// nothing moving, the frames drawn and the UI thread's processor time per second (a still screen draws none).
//
//   xvfb-run -a build/bin/bench_home [pushes]
//
// Scroll mode: the movies grid (all 100,000 movie rows), the live channel list (all 25,000 channels with
// their guide rows) or the replay channel list at 1920x1080, each pushed several times and scrolled down
// at a steady 2,400 px/s for three seconds; prints the longest frame interval and its 99th percentile
// while scrolling, the refreshes of the screen that showed no new frame (an interval of about two periods
// or more; one a little over a period still met its refresh) or two (an interval under half a period), and
// the longest UI stall. Without a GPU the app draws with the software scene graph.
//
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bin/bench_home --scroll movies|live|replay [pushes]
//
// With `--grab DIR` a run also saves the window before and after the first scroll
// (DIR/<screen>-top.png, DIR/<screen>-scrolled.png, the screen being home,
// movies, live or replay), to compare what is drawn before and after a change.
//
// Each scroll also prints the UI thread's processor time per frame drawn: what a frame costs, which a busy
// machine disturbs far less than the intervals.
//
// The profile lives in a temporary folder; nothing of the user's is read or written.
#include "AppLibrary.h"
#include "CatalogueGenerator.h"
#include "MainWindow.h"
#include "SoftwareFramePacer.h"
#include "core/database/AppDatabase.h"
#include "core/logging/Logging.h"
#include "core/logging/MonotonicClock.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <AwaitTask.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

double msSince(qint64 startNs)
{
    return double(monotonicNanoseconds() - startNs) / 1e6;
}

// Processor time of the calling thread, in nanoseconds.
qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// What the intervals between frames did to the window's screen, counted in its refresh periods: a frame a
// little late still reaches the refresh it was drawn for, one a period late leaves a refresh without a new
// frame (missed), and one less than half a period after the frame before falls in that frame's refresh,
// so one of the two is never seen (shared).
struct RefreshCounts {
    int missed = 0;
    int shared = 0;

    void note(const QQuickWindow& window, qint64 intervalNs)
    {
        const QScreen* screen = window.screen();
        const qint64 period = FramePacing::periodForRefreshRate(screen ? screen->refreshRate() : 0);
        const int periods = int(std::llround(double(intervalNs) / double(period)));
        missed += std::max(0, periods - 1);
        shared += periods == 0 ? 1 : 0;
    }
};

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void fillCatalogue(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const GeneratedCatalogue catalogue = generateCatalogue(CatalogueSize{}, 17);
    AppDatabase database(path);
    awaitTask(database.insertLiveCategories(catalogue.liveCategories));
    awaitTask(database.insertMovieCategories(catalogue.movieCategories));
    awaitTask(database.insertSeriesCategories(catalogue.seriesCategories));
    awaitTask(database.insertChannels(catalogue.channels));
    awaitTask(database.insertMovies(catalogue.movies));
    awaitTask(database.insertSeries(catalogue.series));
    // Marks spread over the tables, so every rail has cards and the favourites rail is long.
    for (int i = 0; i < 60; ++i) {
        awaitTask(database.setMovieFavourite(StreamId(catalogue.movies.at(i * 997).streamId), true));
        awaitTask(database.setMovieWatched(StreamId(catalogue.movies.at(i * 1499).streamId), true));
    }
    for (int i = 0; i < 20; ++i) {
        awaitTask(database.setSeriesFavourite(SeriesId(catalogue.series.at(i * 499).seriesId), true));
        awaitTask(database.setSeriesWatched(SeriesId(catalogue.series.at(i * 701).seriesId), true));
        awaitTask(database.setChannelFavourite(StreamId(catalogue.channels.at(i * 1201).streamId), true));
    }
    database.close();
}

// The longest gap of a 1 ms heartbeat on the UI thread and between two frames, from start() on, and the
// frames drawn.
class StallMeter {
public:
    explicit StallMeter(QQuickWindow& window)
        : m_window(window)
    {
        m_beat.setInterval(1);
        m_beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { note(m_lastBeat, m_longestStall); });
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
            if (!m_beat.isActive())
                return;
            ++m_frames;
            if (m_lastFrame == 0)
                m_lastFrame = monotonicNanoseconds();
            else
                m_refreshes.note(m_window, note(m_lastFrame, m_longestFrame));
        });
    }
    // Frame intervals from start(), or with `fromFirstFrame` from the first frame drawn after it: a
    // scroll starts on a still window, whose wait for its first step is no frame's cost.
    void start(bool fromFirstFrame = false)
    {
        m_lastBeat = monotonicNanoseconds();
        m_lastFrame = fromFirstFrame ? 0 : m_lastBeat;
        m_longestStall = m_longestFrame = 0;
        m_frames = 0;
        m_refreshes = {};
        m_beat.start();
    }
    void stop() { m_beat.stop(); }
    double longestStallMs() const { return m_longestStall / 1e6; }
    double longestFrameMs() const { return m_longestFrame / 1e6; }
    int frames() const { return m_frames; }
    const RefreshCounts& refreshes() const { return m_refreshes; }

private:
    // The interval since `last`, kept in `longest` when it is the longest; `last` becomes now.
    static qint64 note(qint64& last, qint64& longest)
    {
        const qint64 now = monotonicNanoseconds();
        const qint64 interval = now - last;
        longest = std::max(longest, interval);
        last = now;
        return interval;
    }

    const QQuickWindow& m_window;
    QTimer m_beat;
    qint64 m_lastBeat = 0;
    qint64 m_lastFrame = 0;
    qint64 m_longestStall = 0;
    qint64 m_longestFrame = 0;
    int m_frames = 0;
    RefreshCounts m_refreshes;
};

QObject* findByClass(QQuickWindow& window, const char* className)
{
    for (QObject* child : window.findChildren<QObject*>()) {
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            return child;
    }
    return nullptr;
}

QQuickItem* findVisible(QQuickWindow& window, const char* objectName)
{
    for (QQuickItem* item : window.contentItem()->findChildren<QQuickItem*>(QLatin1String(objectName))) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

struct Figures {
    std::vector<double> listsOnScreen;
    std::vector<double> loadStall;
    std::vector<double> loadFrame;
    std::vector<double> scrollStall;
    std::vector<double> scrollFrame;
    std::vector<double> scrollMissedRefreshes;
    std::vector<double> scrollSharedRefreshes;
    std::vector<double> scrollCpuPerFrame;
    std::vector<double> stillFramesPerSecond;
    std::vector<double> stillCpuPerSecond;
};

void print(const char* name, std::vector<double> values, const char* unit = "ms")
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("%-34s min %8.1f  median %8.1f  max %8.1f %s\n", name, values.front(),
                values[values.size() / 2], values.back(), unit);
}

// Counts, for half a second from now, the frames `window` draws and the UI thread's processor time, and
// adds both per second to `frames` and `cpu`; then calls `then`. A screen standing still draws nothing.
void watchStill(QQuickWindow& window, QObject* context, std::vector<double>& frames, std::vector<double>& cpu,
                std::function<void()> then)
{
    auto drawn = std::make_shared<int>(0);
    const qint64 from = monotonicNanoseconds();
    const qint64 cpuFrom = threadCpuNanoseconds();
    const auto counting =
        QObject::connect(&window, &QQuickWindow::frameSwapped, context, [drawn] { ++*drawn; });
    QTimer::singleShot(500, context, [=, &frames, &cpu] {
        QObject::disconnect(counting);
        const double seconds = double(monotonicNanoseconds() - from) / 1e9;
        frames.push_back(*drawn / seconds);
        cpu.push_back(double(threadCpuNanoseconds() - cpuFrom) / 1e6 / seconds);
        then();
    });
}

// Every interval between two frames drawn after start(), for the longest one and the 99th percentile: a
// scroll starts on a still window, whose wait for the first step is no frame's cost.
class FrameIntervals {
public:
    explicit FrameIntervals(QQuickWindow& window)
        : m_window(window)
    {
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
            if (!m_running)
                return;
            const qint64 now = monotonicNanoseconds();
            ++m_frames;
            if (m_last != 0) {
                m_intervals.push_back(double(now - m_last) / 1e6);
                m_refreshes.note(m_window, now - m_last);
            }
            m_last = now;
        });
    }
    void start()
    {
        m_intervals.clear();
        m_frames = 0;
        m_refreshes = {};
        m_last = 0;
        m_running = true;
    }
    void stop() { m_running = false; }
    double longest() const
    {
        return m_intervals.empty() ? 0 : *std::max_element(m_intervals.begin(), m_intervals.end());
    }
    double percentile99() const
    {
        if (m_intervals.empty())
            return 0;
        std::vector<double> sorted = m_intervals;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * 0.99))];
    }
    std::size_t frames() const { return m_frames; }
    const RefreshCounts& refreshes() const { return m_refreshes; }

private:
    const QQuickWindow& m_window;
    std::vector<double> m_intervals;
    std::size_t m_frames = 0;
    qint64 m_last = 0;
    RefreshCounts m_refreshes;
    bool m_running = false;
};

// A scrolled screen: its page, the list view scrolled and the controller that says it has loaded.
struct ScrollTarget {
    QUrl page;
    const char* list;
    const char* controller;
    QString name;
};

// Where --grab saves the window, or empty.
QString grabFolder;

void grab(QQuickWindow& window, const QString& name)
{
    if (grabFolder.isEmpty())
        return;
    QDir().mkpath(grabFolder);
    window.grabWindow().save(QDir(grabFolder).filePath(name + QStringLiteral(".png")));
}

struct ScrollFigures {
    std::vector<double> listOnScreen;
    std::vector<double> longestFrame;
    std::vector<double> frame99;
    std::vector<double> missedRefreshes;
    std::vector<double> sharedRefreshes;
    std::vector<double> longestStall;
    std::vector<double> frames;
    std::vector<double> cpuPerFrame;
    std::vector<double> stillFramesPerSecond;
    std::vector<double> stillCpuPerSecond;
};

// One push of a browsing screen: waits for its list, lets it settle for a second (counting, over its
// second half, the frames drawn and the UI thread's processor time while nothing moves), scrolls it down
// for three seconds, then goes back to the page below and calls `done`.
class ScrollRun : public QObject {
public:
    ScrollRun(QQuickWindow& window, const ScrollTarget& target, StallMeter& meter, FrameIntervals& intervals,
              ScrollFigures& figures, std::function<void()> done)
        : m_window(window)
        , m_target(target)
        , m_meter(meter)
        , m_intervals(intervals)
        , m_figures(figures)
        , m_done(std::move(done))
    {
        m_poll.setInterval(1);
        connect(&m_poll, &QTimer::timeout, this, &ScrollRun::pollList);
    }

    void start()
    {
        m_pushedAt = monotonicNanoseconds();
        Navigator::instance().push(m_target.page);
        m_poll.start();
    }

private:
    void pollList()
    {
        QObject* controller = findByClass(m_window, m_target.controller);
        QQuickItem* list = findVisible(m_window, m_target.list);
        if (!controller || controller->property("loading").toBool() || !list ||
            list->property("count").toInt() == 0)
            return;
        m_poll.stop();
        m_list = list;
        m_figures.listOnScreen.push_back(msSince(m_pushedAt));
        QTimer::singleShot(500, this, [this] {
            watchStill(m_window, this, m_figures.stillFramesPerSecond, m_figures.stillCpuPerSecond,
                       [this] { startScrolling(); });
        });
    }

    void startScrolling()
    {
        if (m_figures.longestFrame.empty())
            grab(m_window, m_target.name + QStringLiteral("-top"));
        m_meter.start();
        m_intervals.start();
        m_scrollStartedAt = monotonicNanoseconds();
        m_cpuAtStart = threadCpuNanoseconds();
        m_step.setInterval(16);
        m_step.setTimerType(Qt::PreciseTimer);
        connect(&m_step, &QTimer::timeout, this, &ScrollRun::scrollStep);
        m_step.start();
    }

    void scrollStep()
    {
        const double elapsed = msSince(m_scrollStartedAt);
        if (elapsed > 3000 || !m_list) {
            m_step.stop();
            m_meter.stop();
            m_intervals.stop();
            m_figures.longestFrame.push_back(m_intervals.longest());
            m_figures.frame99.push_back(m_intervals.percentile99());
            m_figures.missedRefreshes.push_back(double(m_intervals.refreshes().missed));
            m_figures.sharedRefreshes.push_back(double(m_intervals.refreshes().shared));
            m_figures.longestStall.push_back(m_meter.longestStallMs());
            m_figures.frames.push_back(double(m_intervals.frames()));
            m_figures.cpuPerFrame.push_back(double(threadCpuNanoseconds() - m_cpuAtStart) / 1e6 /
                                            double(std::max<std::size_t>(1, m_intervals.frames())));
            if (m_figures.longestFrame.size() == 1)
                grab(m_window, m_target.name + QStringLiteral("-scrolled"));
            Navigator::instance().pop();
            QTimer::singleShot(500, this, [this] { m_done(); });
            return;
        }
        const double extent = std::max(0.0, m_list->property("contentHeight").toDouble() - m_list->height());
        const double origin = m_list->property("originY").toDouble();
        m_list->setProperty("contentY", origin + std::min(extent, 2.4 * elapsed));
    }

    QQuickWindow& m_window;
    ScrollTarget m_target;
    StallMeter& m_meter;
    FrameIntervals& m_intervals;
    ScrollFigures& m_figures;
    std::function<void()> m_done;
    QPointer<QQuickItem> m_list;
    QTimer m_poll;
    QTimer m_step;
    qint64 m_pushedAt = 0;
    qint64 m_scrollStartedAt = 0;
    qint64 m_cpuAtStart = 0;
};

// One push of the home page: waits for its lists, lets the rails load for a second, then scrolls the
// page and two rails for two seconds; then `done`.
class HomePushRun : public QObject {
public:
    HomePushRun(QQuickWindow& window, StallMeter& meter, Figures& figures, std::function<void()> done)
        : m_window(window)
        , m_meter(meter)
        , m_figures(figures)
        , m_done(std::move(done))
    {
        m_poll.setInterval(1);
        connect(&m_poll, &QTimer::timeout, this, &HomePushRun::pollLists);
    }

    void start()
    {
        m_meter.start();
        m_pushedAt = monotonicNanoseconds();
        Navigator::instance().pushAndRemoveAll(Pages::home());
        m_poll.start();
    }

private:
    void pollLists()
    {
        QObject* home = findByClass(m_window, "HomeController");
        if (!home || home->property("loading").toBool() ||
            !home->property("sections").toStringList().contains(QStringLiteral("newMovies")))
            return;
        m_poll.stop();
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(&m_window, &QQuickWindow::frameSwapped, this, [this, connection] {
            disconnect(*connection);
            m_figures.listsOnScreen.push_back(msSince(m_pushedAt));
            QTimer::singleShot(1000, this, &HomePushRun::startScrolling);
        });
        m_window.update();
    }

    void startScrolling()
    {
        m_meter.stop();
        if (m_figures.loadStall.empty())
            grab(m_window, QStringLiteral("home-top"));
        m_figures.loadStall.push_back(m_meter.longestStallMs());
        m_figures.loadFrame.push_back(m_meter.longestFrameMs());
        m_meter.start(true);
        m_scrollStartedAt = monotonicNanoseconds();
        m_cpuAtStart = threadCpuNanoseconds();
        m_step.setInterval(16);
        connect(&m_step, &QTimer::timeout, this, &HomePushRun::scrollStep);
        m_step.start();
    }

    void scrollStep()
    {
        const double elapsed = msSince(m_scrollStartedAt);
        if (elapsed > 2000) {
            m_step.stop();
            m_meter.stop();
            m_figures.scrollStall.push_back(m_meter.longestStallMs());
            m_figures.scrollFrame.push_back(m_meter.longestFrameMs());
            m_figures.scrollMissedRefreshes.push_back(double(m_meter.refreshes().missed));
            m_figures.scrollSharedRefreshes.push_back(double(m_meter.refreshes().shared));
            m_figures.scrollCpuPerFrame.push_back(double(threadCpuNanoseconds() - m_cpuAtStart) / 1e6 /
                                                  double(std::max(1, m_meter.frames())));
            if (m_figures.scrollFrame.size() == 1)
                grab(m_window, QStringLiteral("home-scrolled"));
            QTimer::singleShot(500, this, [this] {
                watchStill(m_window, this, m_figures.stillFramesPerSecond, m_figures.stillCpuPerSecond,
                           m_done);
            });
            return;
        }
        // The page down and up again, and two rails sideways, as a flick would move them.
        if (QQuickItem* page = findVisible(m_window, "homeList")) {
            const double extent = std::max(0.0, page->property("contentHeight").toDouble() - page->height());
            const double phase = elapsed / 1000.0;
            page->setProperty("contentY", extent * (phase <= 1 ? phase : 2 - phase));
        }
        for (const char* name : {"liveRailList", "newMoviesRailList", "favouritesRailList"}) {
            if (QQuickItem* list = findVisible(m_window, name)) {
                const double extent =
                    std::max(0.0, list->property("contentWidth").toDouble() - list->width());
                list->setProperty("contentX", std::min(extent, list->property("contentX").toDouble() + 40));
            }
        }
    }

    QQuickWindow& m_window;
    StallMeter& m_meter;
    Figures& m_figures;
    std::function<void()> m_done;
    QTimer m_poll;
    QTimer m_step;
    qint64 m_pushedAt = 0;
    qint64 m_scrollStartedAt = 0;
    qint64 m_cpuAtStart = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir profile;
    if (!profile.isValid())
        return 2;
    qputenv("HOME", profile.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", profile.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", profile.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", profile.filePath(QStringLiteral("cache")).toLocal8Bit());

    installRedactingLogHandler();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvane"));
    QStringList arguments = QGuiApplication::arguments();
    if (const qsizetype grabAt = arguments.indexOf(QStringLiteral("--grab")); grabAt > 0) {
        grabFolder = arguments.value(grabAt + 1);
        arguments.remove(grabAt, 2);
    }
    const qsizetype scrollAt = arguments.indexOf(QStringLiteral("--scroll"));
    QString scrolled;
    if (scrollAt > 0) {
        scrolled = arguments.value(scrollAt + 1);
        arguments.remove(scrollAt, 2);
    }
    const std::map<QString, ScrollTarget> targets{
        {QStringLiteral("movies"),
         {Pages::moviesBrowser(), "browserGrid", "BrowseController", QStringLiteral("movies")}},
        {QStringLiteral("live"),
         {Pages::liveBrowser(), "liveChannelList", "LiveBrowserController", QStringLiteral("live")}},
        {QStringLiteral("replay"),
         {Pages::replayBrowser(), "replayChannelList", "ReplayController", QStringLiteral("replay")}}};
    if (scrollAt > 0 && !targets.count(scrolled)) {
        std::fprintf(stderr, "--scroll takes movies, live or replay\n");
        return 2;
    }
    const int pushes = std::max(1, arguments.value(1, QStringLiteral("5")).toInt());

    const qint64 generating = monotonicNanoseconds();
    fillCatalogue(AppDatabase::defaultFilePath());
    std::printf("catalogue written in %.1f s\n", msSince(generating) / 1000);

    MainWindow window;
    window.resize(1440, 900);
    StallMeter meter(window);
    FrameIntervals intervals(window);
    Figures figures;
    ScrollFigures scrollFigures;
    int runs = 0;
    std::unique_ptr<HomePushRun> run;
    std::unique_ptr<ScrollRun> scrollRun;
    std::function<void()> next = [&] {
        if (runs++ == pushes) {
            QTimer::singleShot(0, [] { QGuiApplication::quit(); });
            return;
        }
        QTimer::singleShot(0, [&] {
            if (scrollAt > 0) {
                scrollRun = std::make_unique<ScrollRun>(window, targets.at(scrolled), meter, intervals,
                                                        scrollFigures, next);
                scrollRun->start();
                return;
            }
            run = std::make_unique<HomePushRun>(window, meter, figures, next);
            run->start();
        });
    };
    // The first push once the app has shown its first page.
    bool started = false;
    const auto firstPage = [&](int, const QUrl& url, const QVariantMap&) {
        if (!started && url == Pages::login()) {
            started = true;
            // The start-up placement chose its own size by now.
            if (scrollAt > 0)
                window.resize(1920, 1080);
            QTimer::singleShot(500, next);
        }
    };
    QObject::connect(&Navigator::instance(), &Navigator::pushed, firstPage);
    QObject::connect(&Navigator::instance(), &Navigator::replaced, firstPage);
    QObject::connect(&Navigator::instance(), &Navigator::reset, firstPage);
    QTimer::singleShot(std::chrono::minutes(3), [] { QGuiApplication::exit(3); });

    AppLibrary app(AppLibrary::besideExecutable());
    if (!app.start(window))
        return 2;
    const int code = QGuiApplication::exec();
    if (scrollAt > 0) {
        std::printf("%s pushes: %d at %dx%d, %s scene graph, load average %s\n", qPrintable(scrolled),
                    int(scrollFigures.longestFrame.size()), window.width(), window.height(),
                    window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                                : "hardware",
                    qPrintable(loadAverage()));
        print("pushed to list on screen", scrollFigures.listOnScreen);
        print("frames drawn, still screen", scrollFigures.stillFramesPerSecond, "per s");
        print("UI thread CPU, still screen", scrollFigures.stillCpuPerSecond, "ms per s");
        print("longest frame, scrolling", scrollFigures.longestFrame);
        print("99th percentile frame, scrolling", scrollFigures.frame99);
        print("missed refreshes, scrolling", scrollFigures.missedRefreshes, "per scroll");
        print("shared refreshes, scrolling", scrollFigures.sharedRefreshes, "per scroll");
        print("longest UI stall, scrolling", scrollFigures.longestStall);
        print("UI thread CPU per frame, scrolling", scrollFigures.cpuPerFrame);
        std::printf("frames per 3 s scroll: median %.0f\n",
                    scrollFigures.frames.empty() ? 0.0
                                                 : scrollFigures.frames[scrollFigures.frames.size() / 2]);
        return code;
    }
    std::printf("home pushes: %d, load average %s\n", int(figures.listsOnScreen.size()),
                qPrintable(loadAverage()));
    print("pushed to lists on screen", figures.listsOnScreen);
    print("longest UI stall, rails loading", figures.loadStall);
    print("longest frame, rails loading", figures.loadFrame);
    print("longest UI stall, scrolling", figures.scrollStall);
    print("longest frame, scrolling", figures.scrollFrame);
    print("missed refreshes, scrolling", figures.scrollMissedRefreshes, "per scroll");
    print("shared refreshes, scrolling", figures.scrollSharedRefreshes, "per scroll");
    print("UI thread CPU per frame, scrolling", figures.scrollCpuPerFrame);
    print("frames drawn, still screen", figures.stillFramesPerSecond, "per s");
    print("UI thread CPU, still screen", figures.stillCpuPerSecond, "ms per s");
    return code;
}
