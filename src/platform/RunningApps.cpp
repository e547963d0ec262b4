/*
 * Works out which apps are running. One ps listing of every process's command path is reduced to
 * the enclosing .app bundles, and each bundle is read once for its identifier; the identifiers are
 * gathered into a set.
 */
#include "platform/RunningApps.h"

#include "platform/AppBundle.h"
#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

#include <QHash>

namespace RunningApps {

QString enclosingApp(const QString &path)
{
    const qsizetype end = path.lastIndexOf(QStringLiteral(".app/"));
    // end + 4 keeps ".app" but drops the slash: "/A/Foo.app/Contents/MacOS/Foo" gives
    // "/A/Foo.app".
    return end < 0 ? QString() : path.left(end + 4);
}

QSet<QString> bundleIDs()
{
    // A ps that does not answer within its bound counts no app as running.
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Ps),
                                                    {QStringLiteral("-axww"), QStringLiteral("-o"), QStringLiteral("comm=")},
                                                    ToolUse::Ps);
    QSet<QString> ids;
    if (!result.started || result.status != 0)
        return ids;
    QHash<QString, QString> bundles;  // many processes share one bundle
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString app = enclosingApp(line.trimmed());
        if (app.isEmpty())
            continue;
        auto it = bundles.find(app);
        if (it == bundles.end()) {
            // A bundle that cannot be read is cached as an empty identifier, so it is not read
            // again and is skipped below.
            it = bundles.insert(app, AppBundle::identifier(app).value_or(QString()));
        }
        if (!it->isEmpty())
            ids.insert(*it);
    }
    return ids;
}

} // namespace RunningApps
