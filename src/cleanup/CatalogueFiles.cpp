/*
 * Gives the catalogue shallow, one-level looks at the file system. Paths are built by joining a
 * folder and names, then filtered to those that are absolute or present on disk. A folder is
 * listed without recursion, and no file contents are read.
 */
#include "cleanup/CatalogueFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace CatalogueFiles {

std::optional<QString> usable(const std::optional<QString> &path)
{
    // Both an absent path and a relative one, such as "~/x", give nullopt.
    if (!path || !QDir::isAbsolutePath(*path))
        return std::nullopt;
    return path;
}

QStringList listing(const QString &folder)
{
    // Hidden and system entries are included, while "." and ".." are not. A folder that is missing
    // or can't be read yields an empty list.
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    return inside(folder, names);
}

QStringList existing(const QStringList &paths)
{
    QStringList kept;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.exists())
            kept.append(path);
    }
    return kept;
}

QStringList pathOrdered(QStringList paths)
{
    std::stable_sort(paths.begin(), paths.end());
    return paths;
}

QStringList inside(const QString &folder, const QStringList &names)
{
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths.append(folder + QLatin1Char('/') + name);
    return paths;
}

} // namespace CatalogueFiles
