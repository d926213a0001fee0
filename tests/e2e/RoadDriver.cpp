// Runs the real app (host window, platform plug-ins, app library) and plays the user along the roads
// named by its first argument, comma-separated (`sign-in,home`); the later arguments are the roads'
// (see each road). It prints every page it passed and each step it reached, and exits 0 when every step
// of every road was reached, else with the failing step's code (10 + its number) or a road's own code;
// any QML warning or error on the way ends it with code 7.
#include "AppLibrary.h"
#include "MainWindow.h"
#include "QmlWarningGuard.h"
#include "Road.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/platform/HeapRelease.h"

#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

bool g_qmlWarned = false;

// A QML warning is a broken view even when the road's steps all pass.
void qmlWarning(const QString& line, const char*, int)
{
    std::printf("road failed: QML warning: %s\n", qPrintable(line));
    std::fflush(stdout);
    g_qmlWarned = true;
}

} // namespace

int main(int argc, char* argv[])
{
    limitRetainedHeap(); // as the host does
    installRedactingLogHandler();
    QmlWarnings::install(qmlWarning);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvane"));
    const QStringList arguments = QGuiApplication::arguments();

    RoadScript script;
    for (const QString& name : arguments.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const RoadScript road = roadScript(name);
        if (road.isEmpty()) {
            std::printf("no road named %s\n", qPrintable(name));
            return 6;
        }
        script.append(road);
    }

    MainWindow window;
    RoadContext context(window, arguments.mid(2));
    auto note = [&context](int, const QUrl& url, const QVariantMap&) {
        context.visited.append(url.fileName());
        std::printf("page %s\n", qPrintable(url.fileName()));
        std::fflush(stdout);
    };
    QObject::connect(&Navigator::instance(), &Navigator::pushed, note);
    QObject::connect(&Navigator::instance(), &Navigator::replaced, note);
    QObject::connect(&Navigator::instance(), &Navigator::reset, note);

    AppLibrary app(AppLibrary::besideExecutable());
    if (!app.start(window))
        return 2;

    int next = 0;
    int result = 1;
    // A step's act turns the event loop while the mouse waits; the poll must not start it again meanwhile.
    bool acting = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (acting || next >= script.size() || !script[next].ready(context))
            return;
        std::printf("step %s\n", qPrintable(script[next].what));
        std::fflush(stdout);
        acting = true;
        script[next].act(context);
        acting = false;
        ++next;
        if (context.failure() != 0 || next == script.size()) {
            result = context.failure();
            poll.stop();
            QGuiApplication::quit();
        }
    });
    poll.start(50);
    const int limit = qEnvironmentVariableIntValue("CORVANE_ROAD_SECONDS");
    QTimer::singleShot(std::chrono::seconds(limit > 0 ? limit : 150), [&] {
        if (next < script.size())
            std::printf("road failed: never reached step %s\n", qPrintable(script[next].what));
        std::fflush(stdout);
        QGuiApplication::exit(10 + next);
    });
    int code = QGuiApplication::exec();
    if (code == 0)
        code = result;
    if (code == 0 && g_qmlWarned)
        code = 7;
    std::printf("result %d\n", code);
    // Written before the objects go: a crash while they are torn down still shows the road's result.
    std::fflush(stdout);
    return code;
}
