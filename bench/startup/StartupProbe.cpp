// The host program as the user starts it, plus one report: when the login page's first frame has been
// shown, it prints the monotonic clock and the resident memory, then quits. On the way it prints the
// clock at a few milestones (`milestone <name> <ns>`). The clock is the system's monotonic one, so the
// process that started this one can subtract its own start time.
//
// With --saved-home the profile holds a saved account with its catalogue: the report is the first frame
// of the saved home with its rails drawn (`saved-home-first-frame`).
#include "AppLibrary.h"
#include "MainWindow.h"
#include "core/logging/Logging.h"
#include "core/logging/MonotonicClock.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/platform/HeapRelease.h"

#include <QQuickItem>

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("^VmRSS:\\s+(\\d+) kB"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

void milestone(const char* name)
{
    std::printf("milestone %s %lld\n", name, static_cast<long long>(monotonicNanoseconds()));
}

// The home's rails hold their cards: the home controller has applied its lists.
bool homeRailsApplied(QQuickWindow& window)
{
    for (QObject* child : window.findChildren<QObject*>()) {
        if (qstrcmp(child->metaObject()->className(), "HomeController") != 0)
            continue;
        if (child->property("loading").toBool())
            return false;
        const auto* movies = child->property("newMoviesRail").value<QObject*>();
        return movies && movies->property("count").toInt() > 0;
    }
    return false;
}

// The first frame swapped from now on reports `what` with the resident memory, then the app quits.
void reportNextFrame(QQuickWindow& window, const char* what)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [connection, what] {
        QObject::disconnect(*connection);
        std::printf("%s %lld\n", what, static_cast<long long>(monotonicNanoseconds()));
        std::printf("resident-kb %lld\n", static_cast<long long>(residentKilobytes()));
        std::fflush(stdout);
        QTimer::singleShot(0, [] { QGuiApplication::quit(); });
    });
    window.update();
}

} // namespace

int main(int argc, char* argv[])
{
    milestone("main");
    limitRetainedHeap();
    installRedactingLogHandler();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    MainWindow window;
    // On the render thread, when the frame is swapped.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [] {
            static bool first = true;
            if (std::exchange(first, false))
                milestone("first-frame");
        },
        Qt::DirectConnection);
    const bool savedHome = QGuiApplication::arguments().contains(QStringLiteral("--saved-home"));
    bool reporting = false;
    QTimer railsPoll;
    railsPoll.setInterval(1);
    QObject::connect(&railsPoll, &QTimer::timeout, &window, [&] {
        if (!homeRailsApplied(window))
            return;
        railsPoll.stop();
        milestone("rails-applied");
        reportNextFrame(window, "saved-home-first-frame");
    });
    auto watch = [&](int, const QUrl& url, const QVariantMap&) {
        if (url == Pages::splash())
            milestone("splash-page");
        if (reporting)
            return;
        if (!savedHome && url == Pages::login()) {
            reporting = true;
            milestone("login-page");
            // The page is on the stack now; the next frame is the first one that shows it.
            reportNextFrame(window, "login-first-frame");
        } else if (savedHome && url == Pages::savedHome()) {
            reporting = true;
            milestone("saved-home-page");
            railsPoll.start();
        }
    };
    QObject::connect(&Navigator::instance(), &Navigator::pushed, watch);
    QObject::connect(&Navigator::instance(), &Navigator::replaced, watch);
    QObject::connect(&Navigator::instance(), &Navigator::reset, watch);
    QTimer::singleShot(std::chrono::seconds(30), [] { QGuiApplication::exit(3); });

    AppLibrary app(AppLibrary::besideExecutable());
    if (!app.start(window))
        return 2;
    milestone("app-started");
    return QGuiApplication::exec();
}
