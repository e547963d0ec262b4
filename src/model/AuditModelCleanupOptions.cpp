#include "model/AuditModel.h"

QList<CleanupPlan> AuditModel::cleanupPlans() const
{
    return CleanupOptions::plans(CleanupOptions::options(m_cleaner, m_sections));
}

qint64 AuditModel::reclaimable() const
{
    return CleanupOptions::reclaimable(cleanupPlans());
}

QList<CleanupOptions::PlanGroup> AuditModel::cleanupPlanGroups() const
{
    return CleanupOptions::planGroups(m_cleaner, m_sections);
}

QList<CleanupGuide> AuditModel::cleanupGuides() const
{
    return CleanupOptions::guides(CleanupOptions::options(m_cleaner, m_sections));
}
