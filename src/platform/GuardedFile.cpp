#include "platform/GuardedFile.h"

#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>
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

// The size of the open file, -1 when it can't be read.
qint64 sizeOf(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return -1;
    return qint64(info.st_size);
}

// Opens `path` without waiting, and keeps it only when it is a plain file.
std::variant<Opened, QString> openPlain(const QString &path, int flags, mode_t mode)
{
    // Without O_NONBLOCK, opening a pipe waits for the other end that may never come; O_NOCTTY
    // keeps a terminal from becoming this process's own.
    int descriptor = -1;
    do {
        descriptor = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return systemError(errno);
    Opened opened(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return systemError(errno);
    if (!S_ISREG(info.st_mode))
        return notPlain(path);
    // A plain file never blocks; its reads and writes are ordinary ones again.
    const int status = ::fcntl(descriptor, F_GETFL);
    if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0)
        return systemError(errno);
    return opened;
}

// Puts what was written to the file on the disk itself, past the drive's own cache where the
// system can.
bool flushToDisk(int descriptor)
{
#ifdef F_FULLFSYNC
    // Some file systems (network and FAT volumes) don't take the full flush; a plain one is next best.
    if (::fcntl(descriptor, F_FULLFSYNC) == 0)
        return true;
    // These say the data did not reach the disk, not that the flush was refused: a plain flush
    // that succeeded after them would count a copy that is not there.
    if (errno == EIO || errno == ENOSPC || errno == EDQUOT)
        return false;
#endif
    int result = -1;
    do {
        result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Copies the open plain file `from` (at `source`) into a new file at `target`, failing when it holds
// more than `room` bytes, which it uses up; a failed copy leaves no file.
std::optional<QString> copyOpened(const Opened &from, const QString &source, const QString &target,
                                  Durability durability, qint64 &room)
{
    const QByteArray targetName = QFile::encodeName(target);
    const int to = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0)
        return systemError(errno);
    Opened written(to);
    std::optional<QString> failure;
    QByteArray buffer(qsizetype(kChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = readSome(from.descriptor(), buffer.data(), kChunk);
        if (got < 0 || (got > 0 && !writeAll(to, buffer.constData(), got))) {
            failure = systemError(errno);
            break;
        }
        room -= got;
        if (room < 0) {
            failure = tooLarge(source);
            break;
        }
        if (got < kChunk)
            break;
    }
    if (!failure && durability == Durability::OnDisk && !flushToDisk(to))
        failure = systemError(errno);
    if (!written.close() && !failure)
        failure = systemError(errno);
    if (failure)
        ::unlink(targetName.constData());
    return failure;
}

} // namespace

Opened::~Opened()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool Opened::close()
{
    const int descriptor = std::exchange(m_descriptor, -1);
    return descriptor < 0 || ::close(descriptor) == 0;
}

QString Opened::path() const
{
    return QStringLiteral("/dev/fd/") + QString::number(m_descriptor);
}

std::variant<Opened, QString> open(const QString &path)
{
    return openPlain(path, O_RDONLY, 0);
}

std::variant<QByteArray, QString> readAll(const QString &path, qint64 limit)
{
    auto opened = open(path);
    if (QString *error = std::get_if<QString>(&opened))
        return *error;
    const int descriptor = std::get<Opened>(opened).descriptor();
    const qint64 size = sizeOf(descriptor);
    if (size < 0)
        return systemError(errno);
    if (size > limit)
        return tooLarge(path);
    // The file may grow while it is read: room for one byte past the limit tells when it grew too far.
    QByteArray bytes(qsizetype(std::min<qint64>(std::max<qint64>(size + 1, kChunk), limit + 1)), Qt::Uninitialized);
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

std::optional<QString> append(const QString &path, const QByteArray &bytes)
{
    auto opened = openPlain(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (QString *error = std::get_if<QString>(&opened))
        return *error;
    Opened file = std::get<Opened>(std::move(opened));
    if (!writeAll(file.descriptor(), bytes.constData(), bytes.size()))
        return systemError(errno);
    if (!file.close())
        return systemError(errno);
    return std::nullopt;
}

std::optional<QString> copy(const QString &source, const QString &target, Durability durability)
{
    auto opened = open(source);
    if (QString *error = std::get_if<QString>(&opened))
        return *error;
    qint64 room = std::numeric_limits<qint64>::max();
    return copyOpened(std::get<Opened>(opened), source, target, durability, room);
}

bool copyDatabase(const QString &database, const QString &target)
{
    // The sizes are those of the files opened, so what is measured is what is copied.
    auto opened = open(database);
    if (!std::holds_alternative<Opened>(opened))
        return false;
    const Opened &main = std::get<Opened>(opened);
    qint64 total = sizeOf(main.descriptor());
    std::vector<std::pair<Opened, QLatin1String>> companions;
    // A missing companion fails to open and is left out like one that can't be read.
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-shm")}) {
        auto companion = open(database + suffix);
        if (Opened *file = std::get_if<Opened>(&companion)) {
            total += std::max<qint64>(sizeOf(file->descriptor()), 0);
            companions.emplace_back(std::move(*file), suffix);
        }
    }
    if (total < 0 || total > kLargestCopy)
        return false;
    // Files that grow while they are copied are still held to the bound of the whole.
    qint64 room = kLargestCopy;
    if (copyOpened(main, database, target, Durability::Cached, room))
        return false;
    for (const auto &[file, suffix] : companions)
        copyOpened(file, database + suffix, target + suffix, Durability::Cached, room);
    return true;
}

} // namespace GuardedFile
