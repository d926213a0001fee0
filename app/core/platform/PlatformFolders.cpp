/*
 * Resolves each folder through QStandardPaths and applies the owner-only mode on every call.
 * Documents and application support are the same folder, so file names must differ between them.
 */
#include "PlatformFolders.h"

#include "PrivateFiles.h"

#include <QStandardPaths>

namespace {
QString ensured(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    PrivateFiles::ensureFolder(path);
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
