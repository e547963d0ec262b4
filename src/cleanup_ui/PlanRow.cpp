/*
 * Shows one clean-up plan as a tickable row, keyed by the plan's title, and updates it in place
 * from each new reading of that plan. The constructor builds the fixed parts and passes the
 * changing ones to setPlan, which touches only what differs.
 */
#include "cleanup_ui/PlanRow.h"

#include "audit/AuditText.h"
#include "cleanup_ui/PageParts.h"
#include "platform/ByteCount.h"
#include "widgets/DemoTarget.h"
#include "widgets/FigureLabel.h"

using namespace Qt::StringLiterals;

PlanRow::PlanRow(const CleanupPlan &plan, QWidget *parent)
    : CheckRow(AuditText::label(plan.title), plan.detail, 0, parent), m_planTitle(plan.title),
      m_amount(FigureLabel::secondary({}, Theme::TextStyle::Callout))
{
    setProperty("plan", plan.title);
    setObjectName(u"plan:"_s + plan.title);
    demoTarget(this, u"plan:"_s + plan.title);
    Theme::setTextStyle(titleLabel(), Theme::TextStyle::Body, QFont::Medium);
    // Hidden until it has a size to show: a plan without one has none.
    m_amount->setVisible(false);
    addAccessory(m_amount);
    setPlan(plan);
}

void PlanRow::setPlan(const CleanupPlan &plan)
{
    if (detail() != plan.detail)
        setDetail(plan.detail);
    // The badge is made the first time a reading is permanent; later readings only show or hide
    // it.
    if (plan.isPermanent && !m_badge) {
        m_badge = PageParts::permanentBadge(1);
        addTitleBadge(m_badge);
    } else if (m_badge) {
        m_badge->setVisible(plan.isPermanent);
    }
    // A size of zero counts the same as no size: bytes of 0 leaves the amount empty and hidden.
    const bool sized = plan.bytes.value_or(0) > 0;
    const QString amount = sized ? ByteCount::format(*plan.bytes) : QString();
    if (m_amount->text() != amount)
        m_amount->setText(amount);
    if (m_amount->isHidden() == sized)
        m_amount->setVisible(sized);
}
