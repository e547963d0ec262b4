#pragma once

#include "cleanup_ui/WizardCategory.h"
#include "widgets/Card.h"

class FigureLabel;
class QLabel;
class SymbolView;

// One category of the wizard's choose step: its tick, symbol, title, status and explanation. The
// whole row is one button; a row that offers nothing is dimmed and cannot be clicked.
class WizardCategoryRow : public Card
{
    Q_OBJECT
public:
    explicit WizardCategoryRow(WizardCategory category, QWidget *parent = nullptr);

    WizardCategory category() const { return m_category; }
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    QString status() const;
    void setStatus(const QString &status);
    // Whether there is something to tick; dims and disables the row when not.
    void setOffers(bool offers);

private:
    WizardCategory m_category;
    bool m_ticked = false;
    SymbolView *m_tick;
    FigureLabel *m_status;
};
