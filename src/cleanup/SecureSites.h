#pragma once

#include "CleanupError.h"

#include <QString>
#include <QStringList>

#include <variant>

// Browsers' lists of sites that asked for secure connections only.
namespace SecureSites {

enum class Format { Chrome, Firefox };

QString rawValue(Format format);

// How many entries of `sites` were removed from `file` (or, with `dryRun`, would be).
std::variant<int, CleanupError> forget(const QStringList &sites, const QString &file, Format format,
                                       const QStringList &alsoSeen, bool dryRun);

} // namespace SecureSites
