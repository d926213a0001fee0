#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// Permission bits of files and folders, for tests that check what other local users can read.
inline int fileMode(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Sets the process umask (also what child processes inherit) and puts the previous one back.
class UmaskScope {
public:
    explicit UmaskScope(int mask)
        : m_previous(::umask(mode_t(mask)))
    {
    }
    ~UmaskScope() { ::umask(m_previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_previous;
};
