#pragma once

#include "cleanup/CleanupError.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Browsers' lists of sites that asked for secure connections only, which clearing the history
// leaves behind: Chromium's "TransportSecurity" (JSON, hashed host names) and Firefox's
// "SiteSecurityServiceState.txt" (a line per host).
namespace SecureSites {

enum class Format { Chrome, Firefox };

QString rawValue(Format format);

// The names a site may have been stored under: the site with the usual prefixes, and `alsoSeen`.
QSet<QString> names(const QString &site, const QStringList &alsoSeen);

// The form Chromium stores a host name in: Base64 of the SHA-256 of its DNS wire form; nothing
// for a name with a label too long to encode.
std::optional<QString> chromeHash(const QString &host);

// How many entries of `sites` were removed from `file` (or, with `dryRun`, would be). A missing
// file counts 0; a file of another layout counts 0 and stays as it is. The file is replaced as a
// whole, and only when an entry goes.
std::variant<int, CleanupError> forget(const QStringList &sites, const QString &file, Format format,
                                       const QStringList &alsoSeen, bool dryRun);

} // namespace SecureSites
