/*
 * Reports the free space on the home volume, taken from QStorageInfo or from a reader that a test
 * installs; that reader is shared state guarded by one mutex.
 */
#include "platform/FreeSpace.h"

#include <QDir>
#include <QMutex>
#include <QStorageInfo>

namespace {

QMutex readerLock;
std::function<std::optional<qint64>()> &reader()
{
    static std::function<std::optional<qint64>()> value;
    return value;
}

std::optional<qint64> readVolume()
{
    const QStorageInfo volume(QDir::homePath());
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    const qint64 bytes = volume.bytesAvailable();
    if (bytes < 0)
        return std::nullopt;
    return bytes;
}

} // namespace

namespace FreeSpace {

std::optional<qint64> home()
{
    std::function<std::optional<qint64>()> read;
    {
        QMutexLocker locker(&readerLock);
        // The reader is copied under the lock and called after the lock is released, so a slow
        // reader never holds the lock.
        read = reader();
    }
    return read ? read() : readVolume();
}

void setReaderForTesting(std::function<std::optional<qint64>()> newReader)
{
    QMutexLocker locker(&readerLock);
    reader() = std::move(newReader);
}

} // namespace FreeSpace
