#pragma once

#include "cleanup_ui/OutcomeView.h"

#include <QPointer>
#include <QWidget>

class CleanupWizardView;
class QLabel;
class QVBoxLayout;
class SymbolLabel;

// The wizard's last step: progress while the clean-up and the audit after it run, then the result
// with its headline, the result panel without its buttons and a pointer to the Clean Up page.
class WizardDoneStep : public QWidget
{
    Q_OBJECT
public:
    explicit WizardDoneStep(CleanupWizardView &wizard, QWidget *parent = nullptr);

    QWidget *progressRow() const { return m_progress; }
    QLabel *progressText() const { return m_progressText; }
    QWidget *resultBlock() const { return m_result; }
    SymbolLabel *headline() const { return m_headline; }
    OutcomeView *outcomeView() const { return m_outcome; }

private:
    void refresh();

    CleanupWizardView &m_wizard;
    QWidget *m_progress;
    QLabel *m_progressText;
    QWidget *m_result;
    QVBoxLayout *m_resultLayout;
    SymbolLabel *m_headline;
    QPointer<OutcomeView> m_outcome;
    // How many plans the shown result counts as done; the headline bounces when it changes.
    std::optional<qsizetype> m_doneCount;
};
