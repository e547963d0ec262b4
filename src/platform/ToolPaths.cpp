/*
 * Maps each tool to a fixed absolute path from a built-in table, unless test code has set an
 * override. Overrides live in one process-wide hash guarded by a mutex. path checks that hash
 * first and only then falls back to the table, so setOverride and clearOverrides change what every
 * later path call returns.
 */
#include "platform/ToolPaths.h"

#include <QHash>
#include <QMutex>

#include <array>
#include <utility>

namespace {

// The table is searched linearly rather than indexed, so its entries need not follow the enum's
// order; a tool missing from it gets an empty path.
constexpr std::array kDefaults = {
    std::pair{Tool::Bash, "/bin/bash"},
    std::pair{Tool::Sh, "/bin/sh"},
    std::pair{Tool::Sqlite3, "/usr/bin/sqlite3"},
    std::pair{Tool::Osascript, "/usr/bin/osascript"},
    std::pair{Tool::Defaults, "/usr/bin/defaults"},
    std::pair{Tool::Killall, "/usr/bin/killall"},
    std::pair{Tool::Qlmanage, "/usr/bin/qlmanage"},
    std::pair{Tool::Tmutil, "/usr/bin/tmutil"},
    std::pair{Tool::Cancel, "/usr/bin/cancel"},
    std::pair{Tool::Launchctl, "/bin/launchctl"},
    std::pair{Tool::Networksetup, "/usr/sbin/networksetup"},
    std::pair{Tool::Plutil, "/usr/bin/plutil"},
    std::pair{Tool::Mv, "/bin/mv"},
    std::pair{Tool::Chown, "/usr/sbin/chown"},
    std::pair{Tool::Mdfind, "/usr/bin/mdfind"},
    std::pair{Tool::SystemProfiler, "/usr/sbin/system_profiler"},
    std::pair{Tool::Fdesetup, "/usr/bin/fdesetup"},
    std::pair{Tool::Ditto, "/usr/bin/ditto"},
    std::pair{Tool::Spctl, "/usr/sbin/spctl"},
    std::pair{Tool::Codesign, "/usr/bin/codesign"},
    std::pair{Tool::Screencapture, "/usr/sbin/screencapture"},
    std::pair{Tool::Sips, "/usr/bin/sips"},
    std::pair{Tool::Ps, "/bin/ps"},
    std::pair{Tool::Open, "/usr/bin/open"},
    std::pair{Tool::Lsregister,
              "/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/Support/lsregister"},
};

QMutex overridesLock;
// A function-local static, so the hash is built on first use.
QHash<Tool, QString> &overrides()
{
    static QHash<Tool, QString> table;
    return table;
}

} // namespace

namespace ToolPaths {

QString defaultPath(Tool tool)
{
    for (const auto &[key, value] : kDefaults) {
        if (key == tool)
            return QString::fromLatin1(value);
    }
    return {};
}

QString path(Tool tool)
{
    {
        // The lock is released before defaultPath runs, because that reads only the constant
        // table.
        QMutexLocker locker(&overridesLock);
        const auto it = overrides().constFind(tool);
        if (it != overrides().constEnd())
            return *it;
    }
    return defaultPath(tool);
}

bool isOverridden(Tool tool)
{
    QMutexLocker locker(&overridesLock);
    return overrides().contains(tool);
}

void setOverride(Tool tool, const QString &path)
{
    QMutexLocker locker(&overridesLock);
    // insert replaces any earlier override of the same tool.
    overrides().insert(tool, path);
}

void clearOverrides()
{
    QMutexLocker locker(&overridesLock);
    overrides().clear();
}

} // namespace ToolPaths
