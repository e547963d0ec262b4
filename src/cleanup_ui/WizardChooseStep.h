#pragma once

#include <QList>
#include <QWidget>

class CleanupWizardView;
class SymbolLabel;
class WizardCategoryRow;

// The wizard's first step: the five categories, each with what the report and the leftovers offer
// in it; a click ticks or unticks a category. Follows the model in place.
class WizardChooseStep : public QWidget
{
    Q_OBJECT
public:
    explicit WizardChooseStep(CleanupWizardView &wizard, QWidget *parent = nullptr);

    const QList<WizardCategoryRow *> &rows() const { return m_rows; }
    SymbolLabel *noReportLine() const { return m_noReport; }

private:
    void refresh();
    void showTicks();

    CleanupWizardView &m_wizard;
    SymbolLabel *m_noReport;
    QList<WizardCategoryRow *> m_rows;
};
