#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The few file-system looks the catalogue takes. They stay shallow on purpose: the catalogue runs
// on the main thread each time the report's options are read.
namespace CatalogueFiles {

// A path from a report, used only when it is absolute; a leading "~" is not expanded.
std::optional<QString> usable(const std::optional<QString> &path);

// The entries directly inside `folder` (hidden ones too), in the file system's order; a folder
// that cannot be listed has none.
QStringList listing(const QString &folder);

// The paths that name an existing file or folder, in their order.
QStringList existing(const QStringList &paths);

// Sorted by path text, ascending, stable.
QStringList pathOrdered(QStringList paths);

// `folder` + "/" + each of `names`, in order.
QStringList inside(const QString &folder, const QStringList &names);

} // namespace CatalogueFiles
