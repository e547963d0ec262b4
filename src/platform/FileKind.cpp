/*
 * Answers questions about one path with stat calls, each turning a failed call into false or
 * nothing; only isSpecial follows a link, the rest look at the link itself.
 */
#include "platform/FileKind.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace FileKind {

bool isOwnFolder(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool isAbsent(const QString &path)
{
    struct stat info {};
    // Only ENOENT and ENOTDIR mean nothing is there; EACCES or any other error leaves the path not
    // absent.
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool isSpecial(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode);
}

std::optional<QDateTime> modified(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
#ifdef Q_OS_MACOS
    const timespec &time = info.st_mtimespec;
#else
    const timespec &time = info.st_mtim;
#endif
    // Nanoseconds are cut down to whole milliseconds: 1 s and 999,900,000 ns give 1999 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

} // namespace FileKind
