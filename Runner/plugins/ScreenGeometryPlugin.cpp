/*
 * Asks Qt for the displays and the cursor on every call and keeps no copy, so the answers follow
 * screens that are added, removed or rearranged.
 */
#include "ScreenGeometryPlugin.h"

#include "core/platform/PluginRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
ScreenDisplay toDisplay(const QScreen& screen)
{
    // The second rectangle leaves out what the window system reserves, such as panels, so it can
    // be smaller than the first.
    return ScreenDisplay{screen.geometry(), screen.availableGeometry()};
}
} // namespace

QList<ScreenDisplay> QtScreenGeometry::displays() const
{
    QList<ScreenDisplay> result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append(toDisplay(*screen));
    return result;
}

std::optional<ScreenDisplay> QtScreenGeometry::primaryDisplay() const
{
    // Qt gives null while no screen is connected; callers then get an empty optional.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return toDisplay(*screen);
    return std::nullopt;
}

QPoint QtScreenGeometry::cursorPosition() const
{
    return QCursor::pos();
}

void ScreenGeometryPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new QtScreenGeometry);
}
