// The host program as the user starts it, plus one report: when the login page's first frame has been
// shown, it prints the monotonic clock and the resident memory, then quits. On the way it prints the
// clock at a few milestones (`milestone <name> <ns>`). The clock is the system's monotonic one, so the
// process that started this one can subtract its own start time.
#include "AppLibrary.h"
#include "MainWindow.h"
#include "MonotonicClock.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/platform/HeapRelease.h"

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

} // namespace

int main(int argc, char* argv[])
{
    milestone("main");
    limitHeapArenas();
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
    bool loginShown = false;
    auto watch = [&](int, const QUrl& url, const QVariantMap&) {
        if (url == Pages::splash())
            milestone("splash-page");
        if (url != Pages::login() || loginShown)
            return;
        loginShown = true;
        milestone("login-page");
        // The page is on the stack now; the next frame is the first one that shows it.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            std::printf("login-first-frame %lld\n", static_cast<long long>(monotonicNanoseconds()));
            std::printf("resident-kb %lld\n", static_cast<long long>(residentKilobytes()));
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QGuiApplication::quit(); });
        });
        window.update();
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
