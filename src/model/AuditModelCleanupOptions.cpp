#include "model/AuditModel.h"

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

QList<CleanupPlan> AuditModel::cleanupPlans() const
{
    return CleanupOptions::plans(CleanupOptions::options(m_cleaner, m_sections, m_editorWorkspaces));
}

qint64 AuditModel::reclaimable() const
{
    return CleanupOptions::reclaimable(cleanupPlans());
}

QList<CleanupOptions::PlanGroup> AuditModel::cleanupPlanGroups() const
{
    return CleanupOptions::planGroups(m_cleaner, m_sections, m_editorWorkspaces);
}

QList<CleanupGuide> AuditModel::cleanupGuides() const
{
    return CleanupOptions::guides(CleanupOptions::options(m_cleaner, m_sections, m_editorWorkspaces));
}

// An audit publishes its report once per read of the script's output: the report is looked at
// once per turn of the event loop, and a folder is read only the first time the report names it.
void AuditModel::watchEditorWorkspaces()
{
    connect(this, &AuditModel::sectionsChanged, this, [this] {
        // A report given whole, not streamed by an audit, is a new one.
        if (!m_isRunning)
            forgetEditorWorkspaces();
        if (std::exchange(m_workspacesDue, true))
            return;
        QMetaObject::invokeMethod(this, [this] {
            m_workspacesDue = false;
            readEditorWorkspaces();
        }, Qt::QueuedConnection);
    });
}

void AuditModel::forgetEditorWorkspaces()
{
    ++m_workspacesReport;
    m_workspacesAsked.clear();
    if (m_editorWorkspaces.gone.isEmpty())
        return;
    m_editorWorkspaces = {};
    Q_EMIT editorWorkspacesChanged();
}

void AuditModel::readEditorWorkspaces()
{
    QStringList folders;
    for (const QString &folder : EditorTraces::workspaceFolders(m_sections)) {
        if (!m_workspacesAsked.contains(folder))
            folders.append(folder);
    }
    if (folders.isEmpty())
        return;
    m_workspacesAsked.append(folders);
    whenFinished(QtConcurrent::run([folders] { return EditorTraces::read(folders); }),
                 [this, report = m_workspacesReport](const EditorTraces::Workspaces &read) {
                     // A reading of an earlier report is no reading of this one.
                     if (report != m_workspacesReport)
                         return;
                     m_editorWorkspaces.gone.insert(read.gone);
                     Q_EMIT editorWorkspacesChanged();
                 });
}
