/*
 * Finds leftovers in the home folder on a worker thread and turns the ticked ones into clean-up
 * plans for review. findLeftovers runs one search at a time and, when it ends, keeps only ticks
 * whose bundle ID is still listed. Demo mode lists no leftovers.
 */
#include "model/AuditModel.h"

#include "audit/ReportExport.h"
#include "tools/LeftoverFinder.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

void AuditModel::findLeftovers()
{
    if (m_demo) {
        setLeftovers(QList<Leftover>());
        return;
    }
    // A call while a search runs is dropped, not queued.
    if (m_isFindingLeftovers)
        return;
    setIsFindingLeftovers(true);
    whenFinished(QtConcurrent::run([finder = LeftoverFinder::live(QDir::homePath())] { return finder.find(); })
        , [this](const QList<Leftover> &found) {
            setLeftovers(found);
            QSet<QString> listed;
            for (const Leftover &leftover : found)
                listed.insert(leftover.bundleID);
            // The intersection drops ticks for leftovers that are no longer found.
            setLeftoverSelection(m_leftoverSelection & listed);
            setIsFindingLeftovers(false);
        });
}

void AuditModel::reviewLeftovers()
{
    QList<CleanupPlan> plans;
    // Leftovers not yet found count as none.
    for (const Leftover &leftover : m_leftovers.value_or(QList<Leftover>())) {
        if (m_leftoverSelection.contains(leftover.bundleID))
            plans.append(LeftoverFinder::plan(leftover));
    }
    // With nothing ticked, or a clean-up under way, no review is published.
    if (plans.isEmpty() || m_isCleaning)
        return;
    setAppsToQuitForReview({});
    publishReview(plans);
}

void AuditModel::showInFinder(const QStringList &paths)
{
    ReportExport::showInFinder(paths);
}
