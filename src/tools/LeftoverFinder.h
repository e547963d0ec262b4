#pragma once

#include "cleanup/CleanupPlan.h"
#include "tools/Leftover.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finds data in the user's Library named for apps that are no longer on this Mac. Synchronous,
// never fails: what it can't read contributes nothing. A value copied into the worker that runs it.
struct LeftoverFinder
{
    struct Place
    {
        QString folder;  // under the Library folder
        QString suffix;  // after the identifier in an entry's name; empty for the identifier alone
    };
    // Bundle identifiers of the apps on this Mac. Any thread.
    using Installed = std::function<QSet<QString>()>;
    // Which of the identifiers the system knows an app for, lower-cased; nothing when the system
    // can't be asked. Asked once per search with every candidate left. Any thread.
    using KnownApps = std::function<std::optional<QSet<QString>>(const QStringList &bundleIDs)>;

    QString home;
    Installed installed;
    KnownApps knownApps;

    // A finder over `home` with the system's own lookups.
    static LeftoverFinder live(const QString &home);

    // The leftovers, largest first; none when the system can't tell which apps it knows.
    QList<Leftover> find() const;

    static const QList<Place> &places();
    static const QStringList &notApps();
    // The lower-cased identifier an entry of a place with `suffix` is named for, or nothing.
    static std::optional<QString> bundleID(const QString &name, const QString &suffix);
    static QString vendor(const QString &bundleID);
    // Helpers folded into their main app: identifier -> paths.
    static QMap<QString, QStringList> mergingHelpers(const QMap<QString, QStringList> &found);
    // The running apps and the apps in the application folders (see AppBundle).
    static QSet<QString> installedApps(const QString &home);
    // The plan that moves the leftover to the Trash.
    static CleanupPlan plan(const Leftover &leftover);
};
