#pragma once

#include <QSet>
#include <QString>

#include <optional>

// A launchd job as it lies on disk: its property list, its label, and who may remove it.
struct LaunchItem
{
    enum class Scope { User, Agent, Daemon };

    QString plist{};  // absolute path of the property list
    QString label{};
    Scope scope = Scope::User;

    friend bool operator==(const LaunchItem &, const LaunchItem &) = default;

    static QString rawValue(Scope scope);

    // The job in `plist`, or nothing when the file is not a readable property-list dictionary.
    static std::optional<LaunchItem> read(const QString &plist, Scope scope);
    // Told from the location alone: under `home` is the user's, in a LaunchDaemons folder a daemon.
    static Scope scopeOf(const QString &plist, const QString &home);
    // Whether the administrator script may touch the file: a property list directly in one of
    // the system's launch-item folders.
    static bool inSystemFolder(const QString &plist);
    // One administrator AppleScript that stops the daemons and moves every property list into
    // `trash` under a name not in `taken` (the Trash's current names), handing it to `user`.
    static QString adminScript(const QList<LaunchItem> &items, const QString &trash, const QString &user,
                               const QSet<QString> &taken = {});
};
