/*
 * Prepares the main window in a coroutine: it waits for readiness, undoes special window states,
 * sets geometry and looks, then queues the showing.
 */
#include "StartupWindowOptions.h"

#include "WindowPlacement.h"
#include "core/platform/ScreenGeometry.h"
#include "core/platform/WindowManager.h"

#include <QTimer>

QCoro::Task<void> applyStartupWindowOptions(WindowManager& windowManager, ScreenGeometry& screens)
{
    // Both references are used after this suspension, so the window manager and the screens must
    // outlive the wait.
    co_await windowManager.waitUntilReadyToShow();
    windowManager.setTitleBarStyle(TitleBarStyle::Hidden, true);
    if (windowManager.isFullScreen())
        windowManager.setFullScreen(false);
    if (windowManager.isMaximized())
        windowManager.unmaximize();
    if (windowManager.isMinimized())
        windowManager.restore();
    windowManager.setSize(StartupWindowOptions::kSize);
    // Reads the size back from the window, so it has to follow setSize.
    windowManager.setPosition(centredWindowOrigin(screens.displays(), screens.primaryDisplay(),
                                                  screens.cursorPosition(), windowManager.size()));
    windowManager.setMinimumSize(StartupWindowOptions::kMinimumSize);
    windowManager.setFullScreen(true);
    windowManager.setBackgroundColor(StartupWindowOptions::kBackgroundColor);
    windowManager.setTitle(QString::fromLatin1(StartupWindowOptions::kTitle));

    // Showing runs beside the rest of start-up: the root view may start before the window is shown.
    QTimer::singleShot(0, &windowManager, [&windowManager] {
        // Runs from the event loop, so the state is checked again; the timer's context object
        // cancels the call if the window manager is destroyed first.
        if (windowManager.isMinimized())
            windowManager.restore();
        windowManager.show();
        windowManager.focus();
    });
}
