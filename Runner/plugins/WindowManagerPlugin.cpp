/*
 * Carries out window queries and commands on one QQuickWindow that it watches but does not own.
 * Each call that touches the window goes through checkedWindow(), which throws once the window is
 * destroyed. The full-screen, unmaximize and restore commands share setState(), and the window's
 * own state changes come back as fullScreenChanged.
 */
#include "WindowManagerPlugin.h"

#include "core/platform/PluginRegistry.h"

#include <stdexcept>

QuickWindowManager::QuickWindowManager(QQuickWindow& window, QObject* parent)
    : WindowManager(parent)
    , m_window(&window)
{
    // Fires for each state change the window reports, so going from normal to maximized emits
    // false again; listeners must accept repeats.
    connect(&window, &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) { emit fullScreenChanged(state == Qt::WindowFullScreen); });
}

QQuickWindow& QuickWindowManager::checkedWindow() const
{
    if (!m_window)
        throw std::runtime_error("the main window is gone");
    return *m_window;
}

QCoro::Task<void> QuickWindowManager::ensureInitialized()
{
    // Called just for its throw: a missing window reaches the awaiting caller as an exception from
    // the task.
    checkedWindow();
    co_return;
}

QCoro::Task<void> QuickWindowManager::waitUntilReadyToShow()
{
    // The host creates the window before the app code runs, so it is ready as soon as it exists.
    checkedWindow();
    co_return;
}

void QuickWindowManager::setTitleBarStyle(TitleBarStyle, bool)
{
    // Linux window managers draw their own title bar; there is nothing to hide.
}

bool QuickWindowManager::isFullScreen() const
{
    return checkedWindow().windowStates().testFlag(Qt::WindowFullScreen);
}

void QuickWindowManager::setState(Qt::WindowState state, bool on)
{
    QQuickWindow& window = checkedWindow();
    // The flags are read, changed and written back so the others survive: clearing minimized on a
    // window that is maximized and minimized leaves it maximized.
    Qt::WindowStates states = window.windowStates();
    states.setFlag(state, on);
    window.setWindowStates(states);
}

void QuickWindowManager::setFullScreen(bool fullScreen)
{
    setState(Qt::WindowFullScreen, fullScreen);
}

bool QuickWindowManager::isMaximized() const
{
    return checkedWindow().windowStates().testFlag(Qt::WindowMaximized);
}

void QuickWindowManager::unmaximize()
{
    setState(Qt::WindowMaximized, false);
}

bool QuickWindowManager::isMinimized() const
{
    return checkedWindow().windowStates().testFlag(Qt::WindowMinimized);
}

void QuickWindowManager::restore()
{
    setState(Qt::WindowMinimized, false);
}

QSize QuickWindowManager::size() const
{
    return checkedWindow().size();
}

void QuickWindowManager::setSize(QSize size)
{
    checkedWindow().resize(size);
}

void QuickWindowManager::setPosition(QPoint topLeft)
{
    checkedWindow().setPosition(topLeft);
}

void QuickWindowManager::setMinimumSize(QSize size)
{
    checkedWindow().setMinimumSize(size);
}

void QuickWindowManager::setBackgroundColor(QRgb argb)
{
    // fromRgba() keeps the alpha byte, which the QColor(QRgb) constructor ignores: 0x80000000
    // stays half-transparent black.
    checkedWindow().setColor(QColor::fromRgba(argb));
}

void QuickWindowManager::setTitle(const QString& title)
{
    checkedWindow().setTitle(title);
}

void QuickWindowManager::show()
{
    QQuickWindow& window = checkedWindow();
    if (isMinimized())
        restore();
    // setVisible() leaves the state flags alone, while QWindow::show() would apply the platform's
    // default state and could lose a maximized window.
    window.setVisible(true);
    window.raise();
    window.requestActivate();
}

void QuickWindowManager::focus()
{
    checkedWindow().requestActivate();
}

void WindowManagerPlugin::registerWith(PluginRegistrar& registrar, QQuickWindow& window)
{
    registrar.publish(new QuickWindowManager(window));
}
