#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What an item on disk is, read without following a link at its own path.
namespace FileKind {

// A folder of the user running the program, not a link to one: a place safe to write into
// and to empty.
bool isOwnFolder(const QString &path);

// Plainly nothing at `path` (a link counts as something). A path that cannot be checked, in a
// folder that cannot be read for instance, is not absent.
bool isAbsent(const QString &path);

// A pipe, a device file or a socket, or a link to one: a place where a file is expected that
// would block a reader or never end, so it is never read or copied.
bool isSpecial(const QString &path);

// When the item itself was last modified: a link's own date, not its target's. Nothing when the
// item can't be read.
std::optional<QDateTime> modified(const QString &path);

} // namespace FileKind
