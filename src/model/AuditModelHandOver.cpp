#include "model/AuditModel.h"

#include "platform/Defaults.h"
#include "tools/HandOver.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

} // namespace

void AuditModel::setHandOverTicked(const QSet<QString> &value)
{
    assign(m_handOverTicked, value, &AuditModel::handOverTickedChanged);
    // Demo mode leaves the user's own ticks as they were.
    if (m_demo)
        return;
    QStringList stored(m_handOverTicked.begin(), m_handOverTicked.end());
    // Sorting gives the stored list the same order for the same set of ticks.
    std::sort(stored.begin(), stored.end());
    m_defaults.setTexts(u"handOverTicked"_s, stored);
}

void AuditModel::refreshHandOver()
{
    whenFinished(QtConcurrent::run([] { return HandOver::statuses(); }), [this](const HandOverStatuses &statuses) {
        setHandOverStatus(statuses);
    });
}

bool AuditModel::handOverDone(const HandOverStep &step) const
{
    // A step with no status, or one of another kind, goes by the user's tick.
    const auto status = m_handOverStatus.constFind(step.id);
    if (status != m_handOverStatus.cend()) {
        if (status->kind == HandOverStatus::Kind::done)
            return true;
        if (status->kind == HandOverStatus::Kind::toDo)
            return false;
    }
    return m_handOverTicked.contains(step.id);
}
