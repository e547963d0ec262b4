#pragma once

#include <QSet>
#include <QString>

// The apps running now, told by the bundle identifiers of the .app bundles that hold their
// executables (read from /bin/ps).
namespace RunningApps {

QSet<QString> bundleIDs();
bool isRunning(const QString &bundleID);

// The innermost ".app" folder that holds the executable at `path`; empty when there is none.
QString enclosingApp(const QString &path);

} // namespace RunningApps
