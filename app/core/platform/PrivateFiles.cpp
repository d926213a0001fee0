#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using PrivateFiles::kFileMode;
using PrivateFiles::kFolderMode;

bool makeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !makeFolder(parent))
        return false;
    // The umask can only take bits away from 0700; the caller sets the exact mode of its own folder.
    return QDir().mkdir(path, kFolderMode) || QFileInfo(path).isDir();
}

} // namespace

bool PrivateFiles::ensureFolder(const QString& path)
{
    if (path.isEmpty() || !makeFolder(QDir::cleanPath(path)))
        return false;
    return QFile::setPermissions(path, kFolderMode);
}

bool PrivateFiles::prepareDatabaseFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // An empty file is a valid empty database; another process may have made it meanwhile.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFileMode))
            file.close();
    }
    if (!QFile::setPermissions(path, kFileMode))
        return false;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !QFile::setPermissions(companion, kFileMode))
            return false;
    }
    return true;
}
