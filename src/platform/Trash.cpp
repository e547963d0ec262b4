#include "platform/Trash.h"

#include "platform/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// Names tried for one item before giving up: "name", "name.2", "name.3" ...
constexpr int kNameAttempts = 1000;

bool present(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A folder only the user may enter, as the Trash rules ask; an existing one is left as it is.
bool makeFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST)
        return QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
    return false;
}

bool inside(const QString &path, const QString &folder)
{
    return path.startsWith(QDir::cleanPath(folder) + u'/');
}

QString failure(const QString &path)
{
    return Text::fill(Text::tr("%@ couldn't be moved to the Trash.", "A file name"), {QFileInfo(path).fileName()});
}

// Reserves a name in "info" by creating its .trashinfo file exclusively; gives the name.
std::optional<QString> reserve(const QString &trash, const QString &name, const QByteArray &info)
{
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const QString candidate = attempt == 1 ? name : name + u'.' + QString::number(attempt);
        const QString infoPath = trash + u"/info/"_s + candidate + u".trashinfo"_s;
        if (present(trash + u"/files/"_s + candidate))
            continue;
        const int fd = ::open(QFile::encodeName(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        ::close(fd);
        if (!written) {
            QFile::remove(infoPath);
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

} // namespace

namespace Trash {

QString homeTrash(const QString &home)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome) && inside(QDir::cleanPath(dataHome), home))
        return QDir::cleanPath(dataHome) + u"/Trash"_s;
    return QDir::cleanPath(home) + u"/.local/share/Trash"_s;
}

std::optional<QString> moveToHomeTrash(const QString &path, const QString &home)
{
    const QString source = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(source) || !QDir::isAbsolutePath(home) || !present(source))
        return failure(path);
    const QString trash = homeTrash(home);
    if (inside(source, trash) || source == trash)
        return failure(path);
    // Every missing folder on the way, then the Trash and its two parts, each for the user alone.
    if (!QDir().mkpath(QFileInfo(trash).absolutePath()) || !makeFolder(trash) || !makeFolder(trash + u"/files"_s)
        || !makeFolder(trash + u"/info"_s))
        return failure(path);

    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(source, "/") + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s).toUtf8() + "\n";
    const std::optional<QString> name = reserve(trash, QFileInfo(source).fileName(), info);
    if (!name)
        return failure(path);
    const QString target = trash + u"/files/"_s + *name;
    const QString infoPath = trash + u"/info/"_s + *name + u".trashinfo"_s;
    // A rename only: an item on another volume stays where it is rather than being copied.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(infoPath);
        return failure(path);
    }
    if (present(source) || !present(target))
        return failure(path);
    return std::nullopt;
}

std::optional<QString> move(const QString &path, [[maybe_unused]] const QString &home)
{
#ifdef Q_OS_MACOS
    QFile file(path);
    if (!file.moveToTrash())
        return failure(path);
    // Where it went: the file now carries its place in the Trash.
    if (present(QDir::cleanPath(path)) || !present(file.fileName()))
        return failure(path);
    return std::nullopt;
#else
    return moveToHomeTrash(path, home);
#endif
}

} // namespace Trash
