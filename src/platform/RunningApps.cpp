#include "platform/RunningApps.h"

#include "platform/AppBundle.h"
#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

#include <QHash>

namespace RunningApps {

namespace {

// ps answers within moments; one that doesn't is not waited for, and no app counts as running.
constexpr std::chrono::seconds kPsLimit{30};

} // namespace

QString enclosingApp(const QString &path)
{
    const qsizetype end = path.lastIndexOf(QStringLiteral(".app/"));
    return end < 0 ? QString() : path.left(end + 4);
}

QSet<QString> bundleIDs()
{
    ProcessRunner::Options options;
    options.limit = kPsLimit;
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Ps),
                                                    {QStringLiteral("-axww"), QStringLiteral("-o"), QStringLiteral("comm=")},
                                                    options);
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
            it = bundles.insert(app, AppBundle::identifier(app).value_or(QString()));
        }
        if (!it->isEmpty())
            ids.insert(*it);
    }
    return ids;
}

} // namespace RunningApps
