#pragma once

#include "report/Report.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// Taking a report out of the program: suggested names, complete-or-nothing files, the file manager.
namespace ReportExport {

// Writes the content into a device; gives the failure's description when it could not.
using Writer = std::function<std::optional<QString>(QIODevice &device)>;

// "Vellumark report " and the first ten characters of the audit's date, without extension.
QString fileName(const std::optional<ReportMeta> &meta);

// Writes through a temporary file that replaces `path` only once complete, so a failure never
// leaves a partial file or destroys the one there; gives the failure's description.
std::optional<QString> save(const QString &path, const Writer &writer);
std::optional<QString> saveText(const QString &path, const QString &text);

// The platform's description of a write that failed for no particular reason.
QString genericWriteError();

// Selects the item in the file manager, or opens the folder that would hold it.
void showInFinder(const QString &path);
// Selects all the items at once where the file manager can; else as one item.
void showInFinder(const QStringList &paths);

} // namespace ReportExport
