#include "AppLibrary.h"
#include "MainWindow.h"
#include "core/logging/Logging.h"
#include "core/platform/HeapRelease.h"

#include <QGuiApplication>

// macOS only: the sandbox entitlements (sandbox on, outgoing network allowed) have no Linux counterpart.
int main(int argc, char* argv[])
{
    limitRetainedHeap();
    installRedactingLogHandler();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    // The installed desktop entry's name: window managers group the windows under its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));
    // Closing the main window, the only window, quits.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // macOS only: secure restorable window state; the host stores no state of its own.

    MainWindow window;
    AppLibrary app(AppLibrary::besideExecutable());
    if (!app.start(window))
        return 1;
    return QGuiApplication::exec();
}
