#include "MainWindow.h"

#include "GeneratedPluginRegistrant.h"
#include "GraphicsApiChoice.h"
#include "SoftwareFramePacer.h"
#include "StartupWarmUp.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace {

// The scene graph's API is fixed when the first window is built: chosen before the base class exists.
QWindow* noParentOnceGraphicsApiChosen()
{
    applyGraphicsApiChoice();
    return nullptr;
}

} // namespace

MainWindow::MainWindow()
    : QQuickWindow(noParentOnceGraphicsApiChosen())
{
    // Under X11 nothing paces a window drawn in software (Wayland's frame callbacks do). graphicsApi()
    // answers OpenGL here even when software was set; the backend's name is what was chosen.
    if (sceneGraphBackend() == QLatin1String("software") &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
        new SoftwareFramePacer(*this);
    startStartupWarmUp(QGuiApplication::platformName());
    setGeometry(kInitialFrame);

    // The UI engine plays the part of the view controller: it hosts the app's views in this window.
    const QRect frame = geometry();
    m_engine = std::make_unique<QQmlEngine>();
    setGeometry(frame);

    m_registry = std::make_unique<PluginRegistry>();
    registerGeneratedPlugins(*m_registry, *this);
    PluginRegistry::setShared(m_registry.get());
}

MainWindow::~MainWindow()
{
    // Views go before the services they call.
    qDeleteAll(contentItem()->childItems());
    m_engine.reset();
    if (PluginRegistry::shared() == m_registry.get())
        PluginRegistry::setShared(nullptr);
}

AppHostContext MainWindow::hostContext(std::function<void(const QString&)> fail)
{
    return AppHostContext{m_registry.get(), this, m_engine.get(), std::move(fail)};
}
