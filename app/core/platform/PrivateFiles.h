#pragma once

#include <QFileDevice>
#include <QString>

// The profile holds account records, passwords' keys and viewing history: its folders are made 0700 and
// its files 0600, whatever the umask says.
namespace PrivateFiles {

inline constexpr QFileDevice::Permissions kFolderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Also for files written through QSaveFile: set after open, it applies to the file that replaces the old.
inline constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the folder (missing parents owner-only too) and makes the folder itself owner-only even when
// it existed. False when it could not be made or restricted.
bool ensureFolder(const QString& path);

// Creates an empty SQLite database file when absent and makes it and any journal, WAL or shared-memory
// file beside it owner-only; SQLite gives the files it makes later the database file's mode.
bool prepareDatabaseFile(const QString& path);

} // namespace PrivateFiles
