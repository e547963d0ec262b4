#pragma once

#include "cleanup/CleanupPlan.h"
#include "widgets/CheckRow.h"

class FigureLabel;

// One plan on the Clean Up page: its tick box, its title with the "Permanent" badge and its size,
// and its detail. The row stands for the plan's title; a new reading of the same plan (another
// size, another detail) is shown in place, so the row keeps its focus and its place on screen.
class PlanRow : public CheckRow
{
    Q_OBJECT
public:
    explicit PlanRow(const CleanupPlan &plan, QWidget *parent = nullptr);

    const QString &planTitle() const { return m_planTitle; }
    // Shows this reading of the plan; only what differs is touched.
    void setPlan(const CleanupPlan &plan);

private:
    QString m_planTitle;
    FigureLabel *m_amount;
    QWidget *m_badge = nullptr;
};
