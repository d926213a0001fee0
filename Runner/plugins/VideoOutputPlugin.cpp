#include "VideoOutputPlugin.h"

#include "core/platform/PluginRegistry.h"

#include <QQuickWindow>

QString OpenGlVideoOutput::graphicsApi() const
{
    return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL ? QStringLiteral("opengl")
                                                                       : QStringLiteral("software");
}

void VideoOutputPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new OpenGlVideoOutput);
}
