/*
 * Turns report findings into cleanup options through `Cleaner::option`. It then narrows them to
 * plans or guides, keeping the first of each title. It also groups plans under their sections and
 * sums their known sizes. `withWorkspacesNow` rebuilds the workspace-based plans from a fresh
 * reading of the disk, so what runs matches current state.
 */
#include "cleanup/CleanupOptions.h"

#include "cleanup/Cleaner.h"
#include "audit/AuditSummary.h"

#include <QSet>

#include <algorithm>

namespace CleanupOptions {

namespace {

bool trashes(const CleanupPlan &plan)
{
    return std::any_of(plan.steps.cbegin(), plan.steps.cend(),
                       [](const CleanupStep &step) { return std::holds_alternative<Step::Trash>(step); });
}

// Keeps the first option of each title among those of type T.
template<typename T>
QList<T> firstOfEachTitle(const QList<CleanupOption> &options, QSet<QString> &seen)
{
    QList<T> kept;
    for (const CleanupOption &option : options) {
        const T *one = std::get_if<T>(&option);
        // Options of the other kind are skipped without entering `seen`, so a plan and a guide
        // with the same title both survive in their own lists.
        if (!one || seen.contains(one->title))
            continue;
        seen.insert(one->title);
        kept.append(*one);
    }
    return kept;
}

} // namespace

QList<CleanupOption> options(const Cleaner &cleaner, const ReportSection &section,
                             const EditorTraces::Workspaces &workspaces)
{
    QList<CleanupOption> found;
    for (const Finding &finding : section.findings) {
        std::optional<CleanupOption> option = cleaner.option(finding, section, workspaces);
        if (!option)
            continue;
        // Only a plan that trashes something and has no measured bytes takes the audit's figure; a
        // measured size is never replaced.
        if (auto *plan = std::get_if<CleanupPlan>(&*option); plan && !plan->bytes && trashes(*plan))
            plan->bytes = AuditSummary::entry(section.title, finding).bytes;
        found.append(std::move(*option));
    }
    return found;
}

QList<CleanupOption> options(const Cleaner &cleaner, const QList<ReportSection> &sections,
                             const EditorTraces::Workspaces &workspaces)
{
    QList<CleanupOption> found;
    for (const ReportSection &section : sections)
        found.append(options(cleaner, section, workspaces));
    return found;
}

QList<CleanupPlan> plans(const QList<CleanupOption> &options)
{
    QSet<QString> seen;
    return firstOfEachTitle<CleanupPlan>(options, seen);
}

QList<CleanupGuide> guides(const QList<CleanupOption> &options)
{
    QSet<QString> seen;
    return firstOfEachTitle<CleanupGuide>(options, seen);
}

qint64 reclaimable(const QList<CleanupPlan> &plans)
{
    qint64 total = 0;
    // An unmeasured plan adds 0.
    for (const CleanupPlan &plan : plans)
        total += plan.bytes.value_or(0);
    return total;
}

QList<PlanGroup> planGroups(const Cleaner &cleaner, const QList<ReportSection> &sections,
                            const EditorTraces::Workspaces &workspaces)
{
    QList<PlanGroup> groups;
    // Shared across sections: a title already kept under an earlier section is dropped from every
    // later one.
    QSet<QString> seen;
    for (const ReportSection &section : sections) {
        QList<CleanupPlan> kept = firstOfEachTitle<CleanupPlan>(options(cleaner, section, workspaces), seen);
        if (!kept.isEmpty())
            groups.append(PlanGroup{section.title, std::move(kept)});
    }
    return groups;
}

QList<CleanupPlan> withWorkspacesNow(const Cleaner &cleaner, const QList<ReportSection> &sections,
                                     const QList<CleanupPlan> &plans)
{
    // When no plan came from workspaces, the input is returned unchanged and the disk is not read.
    if (std::none_of(plans.cbegin(), plans.cend(), EditorTraces::fromWorkspaces))
        return plans;
    const QList<CleanupPlan> offered =
        CleanupOptions::plans(options(cleaner, sections, EditorTraces::read(EditorTraces::workspaceFolders(sections))));
    QList<CleanupPlan> kept;
    for (const CleanupPlan &plan : plans) {
        if (!EditorTraces::fromWorkspaces(plan)) {
            kept.append(plan);
            continue;
        }
        const auto now = std::find_if(offered.cbegin(), offered.cend(),
                                      [&plan](const CleanupPlan &one) { return one.title == plan.title; });
        // A workspace plan whose title is no longer offered has nothing left to clear and is
        // dropped; a found one is replaced by its fresh version.
        if (now != offered.cend())
            kept.append(*now);
    }
    return kept;
}

} // namespace CleanupOptions
