/*
 * Reads and removes an item's extended attributes through the system calls, turning each name into
 * the platform's form first and never following a link at the path itself. Reading asks for the
 * size, then fills a buffer of that size.
 */
#include "platform/ExtendedAttribute.h"

#include <QFile>

#include <sys/types.h>
#include <sys/xattr.h>

namespace {

QByteArray systemName(const QString &name)
{
#ifdef Q_OS_MACOS
    return name.toUtf8();
#else
    // Linux keeps user attributes in the "user." namespace, so a name "tag" becomes "user.tag".
    return "user." + name.toUtf8();
#endif
}

} // namespace

namespace ExtendedAttribute {

std::optional<QByteArray> read(const QString &path, const QString &name)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray attribute = systemName(name);
#ifdef Q_OS_MACOS
    const ssize_t size = getxattr(file.constData(), attribute.constData(), nullptr, 0, 0, XATTR_NOFOLLOW);
#else
    const ssize_t size = lgetxattr(file.constData(), attribute.constData(), nullptr, 0);
#endif
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, Qt::Uninitialized);
#ifdef Q_OS_MACOS
    const ssize_t read = getxattr(file.constData(), attribute.constData(), value.data(), size_t(size), 0, XATTR_NOFOLLOW);
#else
    const ssize_t read = lgetxattr(file.constData(), attribute.constData(), value.data(), size_t(size));
#endif
    if (read < 0)
        return std::nullopt;
    // The attribute may change between the two calls: a shorter one is cut to what was read, and a
    // longer one fails the second call and gives nothing.
    value.truncate(read);
    return value;
}

bool remove(const QString &path, const QString &name)
{
    const QByteArray file = QFile::encodeName(path);
#ifdef Q_OS_MACOS
    return removexattr(file.constData(), systemName(name).constData(), XATTR_NOFOLLOW) == 0;
#else
    return lremovexattr(file.constData(), systemName(name).constData()) == 0;
#endif
}

} // namespace ExtendedAttribute
