#pragma once

#include <QString>

// The absolute paths of the macOS system tools the program starts. Production code never takes
// them from the environment; only tests may point a tool at a fake.
enum class Tool {
    Bash, Sh, Sqlite3, Osascript, Defaults, Killall, Qlmanage, Tmutil, Cancel, Launchctl,
    Networksetup, Plutil, Mv, Chown, Mdfind, SystemProfiler, Fdesetup, Ditto, Spctl, Codesign,
    Screencapture, Sips, Ps, Open, Lsregister,
};

namespace ToolPaths {

QString path(Tool tool);
QString defaultPath(Tool tool);

// Whether test code has pointed the tool at a stand-in.
bool isOverridden(Tool tool);

// Test code only.
void setOverride(Tool tool, const QString &path);
void clearOverrides();

} // namespace ToolPaths
