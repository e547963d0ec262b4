#pragma once

#include <QSet>
#include <QString>

// The apps running now, told by the bundle identifiers of the .app bundles that hold their
// executables (read from /bin/ps).
namespace RunningApps {

// One reading: one run of ps, and each bundle's information read once. A bundle whose information
// can't be read counts as no app; none counts when ps gives no answer.
QSet<QString> bundleIDs();

// The innermost ".app" folder that holds the executable at `path`; empty when there is none.
QString enclosingApp(const QString &path);

} // namespace RunningApps
