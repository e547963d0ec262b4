/*
 * Builds and sizes the confirmation dialog for one clean-up review. The constructor stacks the
 * title, the plan blocks in their own scroll area, one line per guide, the freed-space line, the
 * quit block, a caption and the buttons. It then wires Cancel to reject, Clear to the clean-up and
 * Check Again to a new reading of the apps to quit. Each change of the model's list of apps to
 * quit rebuilds the warning line and calls fit, which sets the plans' height and the dialog's
 * size. Clear always hands over the plans copied into the member at construction, not the model's
 * current review.
 */
#include "cleanup_ui/CleanupReviewView.h"

#include "audit/AuditText.h"
#include "cleanup_ui/ReviewText.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/DemoTarget.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/SheetSize.h"
#include "widgets/SymbolLabel.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shared by the guide lines, the permanent-plan warning and the quit warning, so all three look
// alike apart from symbol and colour.
SymbolLabel *calloutLine(const QString &symbol, const QString &text, Theme::Color color)
{
    auto *line = new SymbolLabel(symbol, text);
    line->setColor(color);
    line->setTextStyle(Theme::TextStyle::Callout);
    return line;
}

} // namespace

CleanupReviewView::CleanupReviewView(AuditModel &model, const CleanupReview &review, QWidget *parent)
    : QDialog(parent), m_model(model), m_review(review), m_plans(new QScrollArea), m_quit(new QWidget),
      m_quitLine(nullptr), m_checkAgain(new QPushButton(Text::tr("Check Again"))),
      m_cancel(new QPushButton(Text::tr("Cancel"))), m_clear(new QPushButton(Text::tr("Clear")))
{
    const QString title = Text::tr("Clear these traces?");
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(PlainLabel::wrapping(title, Theme::TextStyle::Title2, QFont::DemiBold));

    // The plans scroll on their own, so everything below them stays in view.
    auto *plans = new QWidget;
    // Zero margins line the plan blocks up with the title and the lines outside the scroll area.
    auto *plansColumn = new QVBoxLayout(plans);
    plansColumn->setContentsMargins(0, 0, 0, 0);
    plansColumn->setSpacing(12);
    for (const CleanupPlan &plan : review.plans)
        plansColumn->addWidget(planBlock(plan));
    plansColumn->addStretch(1);
    m_plans->setWidget(plans);
    // A resizable widget follows the viewport's width, so the wrapping labels wrap to it; that is
    // also why the horizontal bar stays off.
    m_plans->setWidgetResizable(true);
    m_plans->setFrameShape(QFrame::NoFrame);
    m_plans->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_plans->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_plans);

    for (const CleanupGuide &guide : review.guides) {
        SymbolLabel *line = calloutLine(
            u"info.circle"_s, Text::fill(Text::tr("%@ isn't changed here: %@"), {AuditText::label(guide.title), guide.steps}),
            Theme::Color::Secondary);
        layout->addWidget(line);
    }
    // The line appears only for a positive amount; zero or less leaves it out.
    if (const qint64 freed = ReviewText::freed(review); freed > 0) {
        layout->addWidget(PlainLabel::wrapping(
            Text::fill(Text::tr("Frees about %@ once the Trash is emptied."), {ByteCount::format(freed)}),
            Theme::TextStyle::Callout));
    }

    // The quit block holds the warning line, which showAppsToQuit inserts at index 0 above Check
    // Again, and is hidden while no app must quit.
    auto *quitColumn = new QVBoxLayout(m_quit);
    quitColumn->setContentsMargins(0, 0, 0, 0);
    quitColumn->setSpacing(6);
    m_checkAgain->setAutoDefault(false);
    quitColumn->addWidget(m_checkAgain, 0, Qt::AlignLeft);
    layout->addWidget(m_quit);

    layout->addWidget(PlainLabel::secondary(Text::tr("Afterwards Vellumark audits again, so you can see what's gone. A record is "
                                         "kept in ~/Library/Logs/Vellumark/cleanup.log."),
                                Theme::TextStyle::Caption));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // With autoDefault off, focus on Cancel or Check Again does not take Return away from Clear,
    // the default button.
    m_cancel->setAutoDefault(false);
    m_clear->setDefault(true);
    m_clear->setObjectName(u"clear"_s);
    demoTarget(m_clear, u"clear"_s);
    buttons->addWidget(m_cancel, 0, Qt::AlignVCenter);
    buttons->addWidget(m_clear, 0, Qt::AlignVCenter);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clear, &QPushButton::clicked, this, &CleanupReviewView::clear);
    connect(m_checkAgain, &QPushButton::clicked, this, &CleanupReviewView::checkAgain);
    connect(&m_model, &AuditModel::appsToQuitForReviewChanged, this, &CleanupReviewView::showAppsToQuit);
    // Run once here so the quit block starts in the right state and fit measures the finished
    // layout.
    showAppsToQuit();
    m_clear->setFocus();
}

QWidget *CleanupReviewView::planBlock(const CleanupPlan &plan) const
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto *titleRow = new BaselineRow;
    titleRow->addWidget(PlainLabel::wrapping(AuditText::label(plan.title), Theme::TextStyle::Body, QFont::Medium), 1);
    if (const QString amount = ReviewText::amount(plan); !amount.isEmpty())
        titleRow->addWidget(FigureLabel::secondary(amount));
    column->addLayout(titleRow);
    if (!plan.detail.isEmpty())
        column->addWidget(PlainLabel::secondary(plan.detail, Theme::TextStyle::Callout));

    // One fixed-pitch font at caption size, and one home path, serve every step line of the plan.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::pixelSize(Theme::TextStyle::Caption));
    const QString home = QDir::homePath();
    for (const CleanupStep &step : plan.steps) {
        auto *line = new ElidedLabel(ReviewText::describe(step, home));
        // Middle elision over at most two lines keeps both the start and the end of a long step
        // description.
        line->setElideMode(Qt::ElideMiddle);
        line->setMaximumLines(2);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->setFont(mono);
        Theme::setTextColor(line, Theme::Color::Secondary);
        column->addWidget(line);
    }
    if (plan.isPermanent)
        column->addWidget(calloutLine(u"exclamationmark.triangle.fill"_s, Text::tr("This can't be undone."),
                                      Theme::Color::Orange));
    return block;
}

void CleanupReviewView::showAppsToQuit()
{
    const QStringList &apps = m_model.appsToQuitForReview();
    // The old line is deleted on every call and rebuilt from the current list, so an emptied list
    // leaves no stale warning.
    delete m_quitLine;
    m_quitLine = nullptr;
    if (!apps.isEmpty()) {
        m_quitLine = calloutLine(u"exclamationmark.circle.fill"_s,
                                 Text::fill(Text::tr("Quit %@ first. Nothing of theirs is changed while they are open."),
                                            {Text::conjunction(apps)}),
                                 Theme::Color::Orange);
        static_cast<QVBoxLayout *>(m_quit->layout())->insertWidget(0, m_quitLine);
    }
    m_quit->setVisible(!apps.isEmpty());
    fit();
}

void CleanupReviewView::fit()
{
    // The plans take their own height up to the limit; the sheet is as tall as its content.
    QWidget *plans = m_plans->widget();
    // The dialog's margins are 24 on each side, so the plans get 560 - 48 = 512 pixels of width.
    const int inner = sheetWidth - 48;
    // The layout is activated first so the height asked for below reflects the rows just added or
    // removed.
    plans->layout()->activate();
    const int wanted = plans->layout()->totalHeightForWidth(inner);
    // Capped height: wanted 500 gives 340 and a scroll bar; wanted 200 gives 200 and no bar.
    m_plans->setFixedHeight(std::min(wanted, maxPlansHeight));
    SheetSize::fitToWidth(this, sheetWidth);
}

void CleanupReviewView::checkAgain()
{
    // Nothing happens when the model holds no review. The new list reaches this sheet only through
    // appsToQuitForReviewChanged, which the constructor connected to showAppsToQuit.
    if (const std::optional<CleanupReview> &current = m_model.cleanupReview())
        m_model.setAppsToQuitForReview(m_model.cleaner().appsToQuit(current->plans));
}

void CleanupReviewView::clear()
{
    // A second press, or Return after a click, must not start a second clean-up.
    if (m_decided)
        return;
    // The flag is set before accept so a repeated call returns early. The dialog closes before the
    // clean-up starts, and the clean-up gets the plans fixed at construction.
    m_decided = true;
    accept();
    m_model.performCleanup(m_review.plans);
}
