/*
 * Picks the scene graph's API in three steps: current() reads the environment and the machine,
 * chooseGraphicsApi() decides from those values alone, and applyGraphicsApiChoice() logs the
 * result and sets it on QQuickWindow.
 */
#include "GraphicsApiChoice.h"

#include "core/logging/Logging.h"

#include <QDir>
#include <QQuickWindow>

GraphicsEnvironment GraphicsEnvironment::current()
{
    // Device nodes are neither regular files nor folders, so QDir::System is needed to list them.
    // A missing /dev/dri gives an empty list, which counts as no render node.
    const QStringList renderNodes =
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    return GraphicsEnvironment{qEnvironmentVariable("QT_QUICK_BACKEND"),
                               qEnvironmentVariable("QSG_RHI_BACKEND"), !renderNodes.isEmpty()};
}

GraphicsApiChoice chooseGraphicsApi(const GraphicsEnvironment& environment)
{
    // The order settles conflicts: with QT_QUICK_BACKEND=software and QSG_RHI_BACKEND=opengl both
    // set, software wins. Other values, such as vulkan, fall through to the render node test.
    if (environment.quickBackend.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0)
        return {QSGRendererInterface::Software, QStringLiteral("QT_QUICK_BACKEND asks for it")};
    if (environment.rhiBackend.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0)
        return {QSGRendererInterface::OpenGL, QStringLiteral("QSG_RHI_BACKEND asks for it")};
    if (!environment.hasRenderNode)
        return {QSGRendererInterface::Software, QStringLiteral("the machine has no GPU render node")};
    return {QSGRendererInterface::OpenGL, QStringLiteral("the machine has a GPU render node")};
}

void applyGraphicsApiChoice()
{
    // Initialised on the first call only, so later calls set the same API again without another
    // log line.
    static const GraphicsApiChoice choice = [] {
        GraphicsApiChoice chosen = chooseGraphicsApi(GraphicsEnvironment::current());
        qCInfo(lcPlatform).noquote() << "The window draws with"
                                     << (chosen.api == QSGRendererInterface::Software ? "software" : "OpenGL")
                                     << "because" << chosen.reason;
        return chosen;
    }();
    QQuickWindow::setGraphicsApi(choice.api);
}
