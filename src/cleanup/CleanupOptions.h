#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/EditorTraces.h"
#include "report/Report.h"

#include <QList>
#include <QString>

struct Cleaner;

// What a whole report offers to clean, computed afresh from the report on every call, with the
// editors' workspaces as the report's reading of them found them.
namespace CleanupOptions {

struct PlanGroup
{
    QString section;
    QList<CleanupPlan> plans;
};

// One option per finding that has one, in report order. A plan that moves files to the Trash and
// has no size yet takes the size the audit reported for its finding.
QList<CleanupOption> options(const Cleaner &cleaner, const ReportSection &section,
                             const EditorTraces::Workspaces &workspaces);
QList<CleanupOption> options(const Cleaner &cleaner, const QList<ReportSection> &sections,
                             const EditorTraces::Workspaces &workspaces);

// The first plan of each title, in order; guides are skipped.
QList<CleanupPlan> plans(const QList<CleanupOption> &options);
// The first guide of each title, in order; plans are skipped.
QList<CleanupGuide> guides(const QList<CleanupOption> &options);
// The sum of the known sizes.
qint64 reclaimable(const QList<CleanupPlan> &plans);
// The plans of `plans(options(cleaner, sections))`, each under the section where its title is first
// met; sections left with none are left out.
QList<PlanGroup> planGroups(const Cleaner &cleaner, const QList<ReportSection> &sections,
                            const EditorTraces::Workspaces &workspaces);
// `plans` with those built from a reading of the editors' workspaces built again from a reading
// taken now, so that what goes is what is gone now; such a plan with nothing left to clear is left
// out, and every other plan stays as it is. Reads the disk: for workers.
QList<CleanupPlan> withWorkspacesNow(const Cleaner &cleaner, const QList<ReportSection> &sections,
                                     const QList<CleanupPlan> &plans);

} // namespace CleanupOptions
