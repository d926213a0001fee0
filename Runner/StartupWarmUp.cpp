#include "StartupWarmUp.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QThreadPool>

void startStartupWarmUp(const QString& platform)
{
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    // The accessibility bridge opens the session bus on the UI thread while the first view is built, and
    // waits for it; where libdbus must launch the bus first, that wait is tens of milliseconds.
    pool->start([] { QDBusConnection::sessionBus(); });
    // The font list is read when the first text is laid out, with the UI thread waiting for the loader.
    pool->start([] { QFontDatabase::families(); });
}
