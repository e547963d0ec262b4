/*
 * Turns cleanup options into short one-line strings that tests can compare, and builds report
 * values by hand. describe walks a plan's steps through step(), which shortens database and trash
 * paths with relative(), then adds the apps to quit and the permanent flag. A guide gives its
 * title and, if set, what it opens. The make helpers only copy their arguments into fresh structs.
 */
#include "CatalogueTestKit.h"

#include <QStringList>

namespace {

// Strips `home` plus a slash from the front, so with home "/h" the path "/h/Library/x" becomes
// "Library/x". An empty home, or a path equal to home itself, comes back unchanged.
QString relative(const QString &path, const QString &home)
{
    return !home.isEmpty() && path.startsWith(home + QLatin1Char('/')) ? path.sliced(home.size() + 1) : path;
}

// Maps each step kind to a token, keeping the paths, tables, keys or labels that tell steps apart.
// A kind not listed here reads "other".
QString step(const CleanupStep &step, const QString &home)
{
    if (const auto *trash = std::get_if<Step::Trash>(&step))
        return QStringLiteral("trash(%1)").arg(relative(trash->path, home));
    if (const auto *clear = std::get_if<Step::ClearTables>(&step))
        return QStringLiteral("clear(%1: %2)").arg(relative(clear->database, home), clear->tables.join(u','));
    if (const auto *edit = std::get_if<Step::EditDatabase>(&step))
        return QStringLiteral("edit(%1)").arg(relative(edit->database, home));
    if (const auto *setting = std::get_if<Step::DeleteSetting>(&step))
        return QStringLiteral("delete(%1 %2)").arg(setting->domain, setting->key);
    if (const auto *restart = std::get_if<Step::RestartProcess>(&step))
        return QStringLiteral("restart(%1)").arg(restart->name);
    if (std::holds_alternative<Step::ClearWhereFroms>(step))
        return QStringLiteral("whereFroms");
    if (const auto *launch = std::get_if<Step::RemoveLaunchItems>(&step)) {
        QStringList labels;
        for (const LaunchItem &item : launch->items)
            labels.append(item.label);
        return QStringLiteral("launchItems(%1)").arg(labels.join(u','));
    }
    if (std::holds_alternative<Step::ResetThumbnails>(step))
        return QStringLiteral("thumbnails");
    if (std::holds_alternative<Step::EmptyTrash>(step))
        return QStringLiteral("emptyTrash");
    if (std::holds_alternative<Step::DeleteLocalSnapshots>(step))
        return QStringLiteral("snapshots");
    if (std::holds_alternative<Step::PurgePrintJobs>(step))
        return QStringLiteral("printJobs");
    return QStringLiteral("other");
}

} // namespace

// An empty optional reads "nothing".
std::string describe(const std::optional<CleanupOption> &option, const QString &home)
{
    if (!option)
        return "nothing";
    if (const auto *plan = std::get_if<CleanupPlan>(&*option)) {
        QStringList parts{QStringLiteral("plan \"%1\"").arg(plan->title)};
        for (const CleanupStep &each : plan->steps)
            parts.append(step(each, home));
        QStringList apps;
        for (const QuitRequirement &app : plan->quit)
            apps.append(app.name);
        // Always appended, so a plan with no apps still ends in "quit()".
        parts.append(QStringLiteral("quit(%1)").arg(apps.join(u',')));
        if (plan->isPermanent)
            parts.append(QStringLiteral("permanent"));
        return parts.join(u' ').toStdString();
    }
    const auto &guide = std::get<CleanupGuide>(*option);
    QString line = QStringLiteral("guide \"%1\"").arg(guide.title);
    if (guide.open)
        line += QStringLiteral(" open(%1)").arg(relative(guide.open->toString(), QStringLiteral("file://") + home));
    return line.toStdString();
}

Finding makeFinding(const QString &label, const std::optional<QString> &path, const QString &value,
                    FindingStatus status)
{
    Finding finding;
    finding.label = label;
    finding.path = path;
    finding.value = value;
    finding.status = status;
    return finding;
}

ReportItem makeItem(const QString &text, const std::optional<QString> &path)
{
    return ReportItem({}, {}, text, path);
}

ReportSection makeSection(const QString &title, const QList<Finding> &findings)
{
    ReportSection section;
    section.title = title;
    section.findings = findings;
    return section;
}
