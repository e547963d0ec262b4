/*
 * Shows a spinner line while the clean-up or the audit after it runs, then a headline and an
 * OutcomeView of the model's clean-up outcome. refresh runs on four model signals and chooses
 * between the two states. It keeps a single OutcomeView, replacing it only when the outcome
 * differs and otherwise just updating its space figure.
 */
#include "cleanup_ui/WizardDoneStep.h"

#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/OutcomeView.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolLabel.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WizardDoneStep::WizardDoneStep(CleanupWizardView &wizard, QWidget *parent)
    : QWidget(parent), m_wizard(wizard), m_progress(new QWidget), m_progressText(PlainLabel::make({})),
      m_result(new QWidget), m_resultLayout(new QVBoxLayout(m_result)), m_headline(new SymbolLabel({}, {}))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto *progress = new QHBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(10);
    progress->addWidget(new Spinner, 0, Qt::AlignVCenter);
    Theme::setTextColor(m_progressText, Theme::Color::Secondary);
    progress->addWidget(m_progressText, 1, Qt::AlignVCenter);
    column->addWidget(m_progress);

    m_resultLayout->setContentsMargins(0, 0, 0, 0);
    m_resultLayout->setSpacing(12);
    m_headline->setTextStyle(Theme::TextStyle::Title2, QFont::DemiBold);
    m_resultLayout->addWidget(m_headline);
    QLabel *note = PlainLabel::wrapping(Text::tr("Empty the Trash from Clean Up to free the space it holds, and save a "
                                                 "before and after PDF from there too."),
                                        Theme::TextStyle::Callout);
    Theme::setTextColor(note, Theme::Color::Secondary);
    m_resultLayout->addWidget(note);
    column->addWidget(m_result);
    column->addStretch(1);

    AuditModel &model = wizard.model();
    // Each of these four signals can change whether the step is busy or what the result shows.
    for (auto changed : {&AuditModel::isCleaningChanged, &AuditModel::isRunningChanged,
                         &AuditModel::cleanupOutcomeChanged, &AuditModel::cleanupSpaceChanged})
        connect(&model, changed, this, &WizardDoneStep::refresh);
    refresh();
}

void WizardDoneStep::refresh()
{
    AuditModel &model = m_wizard.model();
    // Also counts as busy until the wizard has started, so an outcome from before the start is
    // never shown.
    const bool busy = model.isCleaning() || model.isRunning() || !m_wizard.isStarted();
    m_progress->setVisible(busy);
    // The cleaning text wins while both are running.
    m_progressText->setText(model.isCleaning() ? Text::tr("Clearing what you chose…")
                                               : Text::tr("Auditing again to show what's gone…"));
    const std::optional<Cleaner::Outcome> &outcome = model.cleanupOutcome();
    m_result->setVisible(!busy && outcome);
    if (busy || !outcome)
        return;

    const bool allDone = outcome->failed.isEmpty();
    m_headline->setSystemImage(allDone ? u"checkmark.seal.fill"_s : u"exclamationmark.triangle.fill"_s);
    m_headline->setText(allDone ? Text::tr("All done") : Text::tr("Done, with some left"));
    m_headline->setColor(allDone ? Theme::Color::Green : Theme::Color::Orange);
    // Bounces only when a count was shown before and has changed, say from 3 to 5, so the first
    // result does not bounce.
    if (m_doneCount && *m_doneCount != outcome->done.size())
        m_headline->symbol()->bounce();
    m_doneCount = outcome->done.size();
    // m_outcome is a QPointer, so after this delete it reads null and the branch below builds a
    // new view.
    if (m_outcome && m_outcome->outcome() != *outcome)
        delete m_outcome;
    if (!m_outcome) {
        m_outcome = new OutcomeView(model, *outcome, model.cleanupSpace(), false);
        // Index 1 puts the view between the headline and the note.
        m_resultLayout->insertWidget(1, m_outcome);
    } else {
        m_outcome->setSpace(model.cleanupSpace());
    }
}
