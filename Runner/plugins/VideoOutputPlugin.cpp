#include "VideoOutputPlugin.h"

#include "core/platform/PluginRegistry.h"

#include <QQuickWindow>

QString SceneGraphVideoOutput::graphicsApi() const
{
    // The static API names the hardware interface's backend even when the software scene graph draws.
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    return !software && QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL
               ? QStringLiteral("opengl")
               : QStringLiteral("software");
}

QString SceneGraphVideoOutput::engineVideoOutput() const
{
    return QStringLiteral("libmpv");
}

void VideoOutputPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new SceneGraphVideoOutput);
}
