/*
 * Finds resource files by locating the running executable, resolving links, and trying three
 * folders relative to it in a fixed order, returning the first that exists.
 */
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Resources {

QString executableFolder()
{
    QString exe = QCoreApplication::applicationFilePath();
    // When Qt reports no path, the process's own link is read, and canonicalFilePath resolves it
    // to its target.
    if (exe.isEmpty())
        exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty())
        return {};
    // A symlinked launcher still finds resources beside the real binary; a path that cannot be
    // resolved is used as it is.
    const QString real = QFileInfo(exe).canonicalFilePath();
    return QFileInfo(real.isEmpty() ? exe : real).absolutePath();
}

std::optional<QString> path(const QString &name)
{
    const QString folder = executableFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QStringList candidates = {
        folder + QStringLiteral("/../Resources/") + name,
        folder + QStringLiteral("/resources/") + name,
        folder + QStringLiteral("/../share/vellumark/") + name,
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return std::nullopt;
}

} // namespace Resources
