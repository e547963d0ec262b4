#include "platform/GuardedFile.h"

#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GuardedFile {

namespace {

constexpr qint64 kChunk = 1 << 16;

QString systemError(int error)
{
    return qt_error_string(error);
}

QString notPlain(const QString &path)
{
    return Text::fill(Text::tr("%@ isn't an ordinary file."), {QFileInfo(path).fileName()});
}

QString tooLarge(const QString &path)
{
    return Text::fill(Text::tr("%@ is too large to read."), {QFileInfo(path).fileName()});
}

// Reads on, past interruptions, until `size` bytes or the end; -1 on an error.
qint64 readSome(int descriptor, char *into, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(descriptor, into + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool writeAll(int descriptor, const char *from, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t put = ::write(descriptor, from + done, size_t(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace

Opened::~Opened()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString Opened::path() const
{
    return QStringLiteral("/dev/fd/") + QString::number(m_descriptor);
}

std::variant<Opened, QString> open(const QString &path)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come; O_NOCTTY keeps a
    // terminal from becoming this process's own.
    int descriptor = -1;
    do {
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return systemError(errno);
    Opened opened(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return systemError(errno);
    if (!S_ISREG(info.st_mode))
        return notPlain(path);
    // A plain file never blocks; its reads are ordinary ones again.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return systemError(errno);
    return opened;
}

std::variant<QByteArray, QString> readAll(const QString &path, qint64 limit)
{
    auto opened = open(path);
    if (QString *error = std::get_if<QString>(&opened))
        return *error;
    const int descriptor = std::get<Opened>(opened).descriptor();
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return systemError(errno);
    // The file may grow while it is read: room for one byte past the limit tells when it grew too far.
    QByteArray bytes(qsizetype(std::min<qint64>(std::max<qint64>(qint64(info.st_size) + 1, kChunk), limit + 1)),
                     Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = readSome(descriptor, bytes.data() + total, bytes.size() - total);
        if (got < 0)
            return systemError(errno);
        total += got;
        if (total > limit)
            return tooLarge(path);
        if (total < bytes.size())
            break;
        bytes.resize(qsizetype(std::min<qint64>(total + kChunk, limit + 1)));
    }
    bytes.truncate(qsizetype(total));
    return bytes;
}

std::optional<QByteArray> read(const QString &path, qint64 limit)
{
    auto bytes = readAll(path, limit);
    if (QByteArray *read = std::get_if<QByteArray>(&bytes))
        return std::move(*read);
    return std::nullopt;
}

std::optional<QString> copy(const QString &source, const QString &target)
{
    auto opened = open(source);
    if (QString *error = std::get_if<QString>(&opened))
        return *error;
    const int from = std::get<Opened>(opened).descriptor();
    const QByteArray targetName = QFile::encodeName(target);
    const int to = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0)
        return systemError(errno);
    const Opened written(to);
    QByteArray buffer(qsizetype(kChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = readSome(from, buffer.data(), kChunk);
        if (got < 0 || (got > 0 && !writeAll(to, buffer.constData(), got))) {
            const QString reason = systemError(errno);
            ::unlink(targetName.constData());
            return reason;
        }
        if (got < kChunk)
            return std::nullopt;
    }
}

bool copyDatabase(const QString &database, const QString &target)
{
    if (copy(database, target))
        return false;
    // A missing companion fails to open and is left out like one that can't be read.
    for (const char *suffix : {"-wal", "-shm"})
        copy(database + QLatin1String(suffix), target + QLatin1String(suffix));
    return true;
}

} // namespace GuardedFile
