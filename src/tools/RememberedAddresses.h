#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/SQLChange.h"
#include "tools/RememberedAddress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The addresses Mail, Messages and other apps suggest as the user types, read from the recents
// service's store, and the plan that makes macOS forget chosen ones.
namespace RememberedAddresses {

// The store, relative to the home folder.
inline constexpr char kStore[] = "Library/Containers/com.apple.corerecents.recentsd/Data/Library/Recents/Recents";
// The private copy's folder in the temporary folder starts with this, followed by a UUID.
inline constexpr char kCopyFolderPrefix[] = "vellumark-recents-";

struct Forgetting
{
    QList<SQLChange> changes;  // applied in order, in one transaction
    QList<SQLChange> count;    // how many of the addresses the store holds
};

// Every address of the store, newest first; nothing when the store cannot be read. Reads a
// private copy, never the store itself. Blocks while sqlite3 runs.
std::optional<QList<RememberedAddress>> read(const QString &home);
// One line of the reader's query output; nothing when it does not have exactly five fields.
std::optional<RememberedAddress> parse(const QString &line);
// A `last_date` value: milliseconds or seconds since 1970, or seconds since 2001, by its size.
std::optional<QDateTime> lastUsed(const QString &field);
// The display name of an app from its bundle identifier.
QString appName(const QString &bundleID);

Forgetting forgetting(const QStringList &addresses);
// The addresses as shown, in list order.
CleanupPlan plan(const QStringList &addresses, const QString &home);

} // namespace RememberedAddresses
