/*
 * Summarises the wizard's measured plans before they are cleared. It shows three stat tiles, one
 * line per plan with a warning mark on those that can't be undone, a warning line when any are
 * permanent, a row naming apps to quit with Check Again, and a note. Everything is built once from
 * measured() in the constructor, so it shows the plans as they were then. Only the quit row
 * follows the model. Check Again asks the cleaner which apps to quit and stores the answer in the
 * model; appsToQuitForReviewChanged then runs showAppsToQuit.
 */
#include "cleanup_ui/WizardConfirmStep.h"

#include "audit/AuditText.h"
#include "cleanup_ui/CleanupWizardView.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/StatTile.h"
#include "widgets/SymbolLabel.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One baseline-aligned line per plan, named "plan:" plus the raw title so it can be found by
// title.
QWidget *planRow(const CleanupPlan &plan)
{
    auto *row = new QWidget;
    auto *layout = new BaselineRow(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *mark = new SymbolView(plan.isPermanent ? u"exclamationmark.triangle.fill"_s : u"checkmark.circle"_s);
    mark->setColor(plan.isPermanent ? Theme::Color::Orange : Theme::Color::Green);
    mark->setTextStyle(Theme::TextStyle::Callout);
    layout->addWidget(mark);
    layout->addWidget(PlainLabel::wrapping(AuditText::label(plan.title), Theme::TextStyle::Callout), 1);
    if (plan.bytes.value_or(0) > 0)
        layout->addWidget(FigureLabel::secondary(ByteCount::format(*plan.bytes), Theme::TextStyle::Callout));
    row->setObjectName(u"plan:"_s + plan.title);
    return row;
}

} // namespace

WizardConfirmStep::WizardConfirmStep(CleanupWizardView &wizard, QWidget *parent)
    : QWidget(parent), m_wizard(wizard), m_quitRow(new QWidget), m_quitLine(new SymbolLabel(u"exclamationmark.circle.fill"_s, {})),
      m_checkAgain(new QPushButton(Text::tr("Check Again")))
{
    const QList<CleanupPlan> &measured = wizard.measured();
    qint64 bytes = 0;
    qint64 rows = 0;
    bool permanent = false;
    // Sums only known values, so unknown bytes or rows count as zero, and permanent is true if any
    // one plan is.
    for (const CleanupPlan &plan : measured) {
        bytes += plan.bytes.value_or(0);
        rows += plan.rows.value_or(0);
        permanent = permanent || plan.isPermanent;
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    const qint64 count = measured.size();
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // With 1 plan the count tile uses the singular label. Total bytes of 0, including all sizes
    // unknown, show "Little" in place of an amount.
    m_tiles = {
        new StatTile(Text::fill(Text::tr("%lld"), {count}),
                     count == 1 ? Text::tr("thing to clear", "Below the number 1")
                                : Text::tr("things to clear", "Below a number"),
                     u"checklist"_s),
        new StatTile(bytes > 0 ? ByteCount::format(bytes)
                               : Text::tr("Little", "Too little space to show, in place of an amount"),
                     Text::tr("freed once the Trash is emptied", "Below an amount of disk space"),
                     u"arrow.down.right.circle"_s),
        new StatTile(Text::fill(Text::tr("%lld"), {rows}), Text::tr("database entries removed", "Below a number"),
                     u"cylinder.split.1x2"_s),
    };
    for (StatTile *tile : std::as_const(m_tiles))
        tiles->addWidget(tile, 1, Qt::AlignVCenter);
    column->addLayout(tiles);

    for (const CleanupPlan &plan : measured)
        column->addWidget(planRow(plan));

    // Without a permanent plan m_permanent stays null, and permanentLine returns null.
    if (permanent) {
        m_permanent = new SymbolLabel(u"exclamationmark.triangle.fill"_s, Text::tr("Items marked with a warning can't be undone."));
        m_permanent->setColor(Theme::Color::Orange);
        column->addWidget(m_permanent);
    }

    auto *quit = new QHBoxLayout(m_quitRow);
    quit->setContentsMargins(0, 0, 0, 0);
    m_quitLine->setColor(Theme::Color::Orange);
    quit->addWidget(m_quitLine, 1, Qt::AlignVCenter);
    m_checkAgain->setAutoDefault(false);
    quit->addWidget(m_checkAgain, 0, Qt::AlignVCenter);
    column->addWidget(m_quitRow);

    QLabel *note = PlainLabel::wrapping(Text::tr("Files go to the Trash and databases are backed up for a week first. "
                                                 "Afterwards Vellumark audits again, so you can see what's gone."),
                                        Theme::TextStyle::Callout);
    Theme::setTextColor(note, Theme::Color::Secondary);
    column->addWidget(note);
    column->addStretch(1);

    connect(m_checkAgain, &QPushButton::clicked, this, &WizardConfirmStep::checkAgain);
    connect(&wizard.model(), &AuditModel::appsToQuitForReviewChanged, this, &WizardConfirmStep::showAppsToQuit);
    // Fills the quit row once, since the signal only reports later changes.
    showAppsToQuit();
}

void WizardConfirmStep::showAppsToQuit()
{
    const QStringList &apps = m_wizard.model().appsToQuitForReview();
    // Text is set even for an empty list; the row is then hidden instead.
    m_quitLine->setText(Text::fill(Text::tr("Quit %@ first. Nothing of theirs is changed while they're open."),
                                   {Text::conjunction(apps)}));
    m_quitRow->setVisible(!apps.isEmpty());
}

void WizardConfirmStep::checkAgain()
{
    AuditModel &model = m_wizard.model();
    // In demo mode the list is empty, which hides the quit row.
    model.setAppsToQuitForReview(model.demo() ? QStringList() : model.cleaner().appsToQuit(m_wizard.measured()));
}
