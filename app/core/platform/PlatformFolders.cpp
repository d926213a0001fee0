#include "PlatformFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ensured(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    QDir().mkpath(path);
    return path;
}
} // namespace

QString PlatformFolders::documents()
{
    return ensured(QStandardPaths::AppDataLocation);
}

QString PlatformFolders::applicationSupport()
{
    return ensured(QStandardPaths::AppDataLocation);
}

QString PlatformFolders::temporary()
{
    return ensured(QStandardPaths::CacheLocation);
}
