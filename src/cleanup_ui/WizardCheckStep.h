#pragma once

#include "cleanup_ui/WizardPlans.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CheckRow;
class CleanupWizardView;
class FigureText;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The wizard's second step: every plan of the ticked categories, grouped by category, each with a
// tick box; a summary of the ticks with All and None; a progress line while the ticked plans are
// measured. The list follows the model, so plans that arrive later show, unticked.
class WizardCheckStep : public QWidget
{
    Q_OBJECT
public:
    explicit WizardCheckStep(CleanupWizardView &wizard, QWidget *parent = nullptr);

    FigureText *summaryLabel() const { return m_summary; }
    QPushButton *allButton() const { return m_all; }
    QPushButton *noneButton() const { return m_none; }
    QWidget *measuringLine() const { return m_measuring; }
    // The row of each plan on show, by plan title; null when the plan is not shown.
    CheckRow *row(const QString &title) const;
    // The titles of the group headers on show, in order.
    QStringList groupTitles() const;

private:
    void rebuild();
    void showTicks();

    CleanupWizardView &m_wizard;
    QList<WizardPlans::Offer> m_shown;
    QStringList m_shownKey;
    FigureText *m_summary;
    QPushButton *m_all;
    QPushButton *m_none;
    QVBoxLayout *m_groups;
    QWidget *m_measuring;
    QList<CheckRow *> m_rows;
};
