/*
 * Prefixes absolute system paths with a root that tests can set; one mutex guards it.
 */
#include "platform/SystemPaths.h"

#include <QMutex>

namespace {
QMutex rootLock;
QString &root()
{
    static QString value;
    return value;
}
} // namespace

namespace SystemPaths {

QString path(const QString &absolute)
{
    QMutexLocker locker(&rootLock);
    return root().isEmpty() ? absolute : root() + absolute;
}

void setRootForTesting(const QString &newRoot)
{
    QMutexLocker locker(&rootLock);
    // The trailing slash is dropped: "/t/" with "/Library" gives "/t/Library".
    root() = newRoot.endsWith(QLatin1Char('/')) ? newRoot.chopped(1) : newRoot;
}

} // namespace SystemPaths
