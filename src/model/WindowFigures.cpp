/*
 * Works out the window's figures from the model's report: the number of plans and guides and the
 * reclaimable bytes from one options list, and the sum of found counts over all sections.
 */
#include "model/WindowFigures.h"

#include "model/AuditModel.h"
#include "cleanup/CleanupOptions.h"

namespace WindowFigures {

Cleanup cleanup(const AuditModel &model)
{
    // An empty report gives zeros without walking the catalogue.
    if (model.sections().isEmpty())
        return {};
    // The options are computed once and serve all three figures.
    const QList<CleanupOption> options = CleanupOptions::options(model.cleaner(), model.sections(), model.editorWorkspaces());
    const QList<CleanupPlan> plans = CleanupOptions::plans(options);
    return {plans.size(), CleanupOptions::guides(options).size(), CleanupOptions::reclaimable(plans)};
}

qsizetype placesWithTraces(const AuditModel &model)
{
    qsizetype found = 0;
    for (const ReportSection &section : model.sections())
        found += section.foundCount();
    return found;
}

} // namespace WindowFigures
