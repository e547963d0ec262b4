/*
 * Shows the hand-over steps as numbered cards under a progress line, a Check Again button and a
 * bar. The constructor makes one HandOverStepCard per entry of HandOver::steps(), in order;
 * whenever the model reports a new check status or a changed tick, every card refreshes and then
 * the progress does. refreshChecks runs on each show that is not spontaneous and on Check Again,
 * and in demo mode it takes the demo statuses instead of checking. refreshProgress counts the
 * finished cards and animates the bar, and confirmErase asks before opening Erase Assistant.
 */
#include "pages/HandOverPage.h"

#include "model/AuditModel.h"
#include "pages/HandOverStepCard.h"
#include "platform/Text.h"
#include "tools/DemoTables.h"
#include "tools/HandOver.h"
#include "widgets/Motion.h"
#include "widgets/PageTint.h"
#include "widgets/Theme.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using namespace Qt::StringLiterals;

// Bar units per step.
constexpr int kBarSteps = 100;

} // namespace

HandOverPage::HandOverPage(AuditModel &model, QWidget *parent)
    : ScrollPage(Text::tr("Hand Over This Mac"), u"laptopcomputer.and.arrow.down"_s, PageTint::handOver,
                 Text::tr("Selling this Mac, giving it away or passing it on? Work down these steps, in order, so "
                          "nothing of yours goes with it. Vellumark ticks the steps it can check; tick the others "
                          "as you do them."),
                 new QWidget, parent),
      m_model(model),
      m_progressText(new QLabel), m_progressBar(new QProgressBar), m_checkAgain(new QPushButton(Text::tr("Check Again")))
{
    auto *column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *progress = new QVBoxLayout;
    progress->setSpacing(6);
    auto *progressRow = new QHBoxLayout;
    Theme::setTextStyle(m_progressText, Theme::TextStyle::Headline);
    progressRow->addWidget(m_progressText);
    progressRow->addStretch(1);
    m_checkAgain->setAutoDefault(false);
    progressRow->addWidget(m_checkAgain);
    progress->addLayout(progressRow);
    m_progressBar->setTextVisible(false);
    // Fine steps, so the bar can move between whole steps.
    m_progressBar->setRange(0, int(HandOver::steps().size()) * kBarSteps);
    Theme::setPaletteColor(m_progressBar, QPalette::Highlight, PageTint::handOver);
    progress->addWidget(m_progressBar);
    column->addLayout(progress);

    int number = 0;
    for (const HandOverStep &step : HandOver::steps()) {
        // Cards are numbered from 1 in the order of the steps.
        auto *card = new HandOverStepCard(model, ++number, step);
        connect(card, &HandOverStepCard::eraseRequested, this, &HandOverPage::confirmErase);
        column->addWidget(card);
        m_cards.append(card);
    }

    connect(m_checkAgain, &QPushButton::clicked, this, &HandOverPage::refreshChecks);
    // Both signals take the same path: every card rereads the model, then the count is redone from
    // the cards.
    for (auto changed : {&AuditModel::handOverStatusChanged, &AuditModel::handOverTickedChanged}) {
        connect(&model, changed, this, [this] {
            for (HandOverStepCard *card : std::as_const(m_cards))
                card->refresh();
            refreshProgress();
        });
    }
    refreshProgress();
}

void HandOverPage::showEvent(QShowEvent *event)
{
    ScrollPage::showEvent(event);
    // Coming on screen, not the window coming back from the Dock.
    if (!event->spontaneous())
        refreshChecks();
}

void HandOverPage::refreshChecks()
{
    // Demo mode shows the demo content's statuses; this Mac is never checked.
    if (model().demo()) {
        model().setHandOverStatus(DemoTables::handOver());
        return;
    }
    model().refreshHandOver();
}

void HandOverPage::refreshProgress()
{
    // Counted from the cards themselves, which have just refreshed.
    const auto done = std::count_if(m_cards.cbegin(), m_cards.cend(),
                                    [](const HandOverStepCard *card) { return card->isDone(); });
    m_progressText->setText(
        Text::fill(Text::tr("%lld of %lld done"), {qint64(done), qint64(HandOver::steps().size())}));
    const int from = m_progressBar->value();
    const int to = int(done) * kBarSteps;
    // With nothing to move, no animation is started.
    if (from == to)
        return;
    // The animation runs from the bar's current value to the new one: halfway from 200 to 300 it
    // sets 250; the clamp keeps every value inside the bar's range.
    Motion::play(this, u"progress"_s, [this, from, to](qreal progress) {
        m_progressBar->setValue(std::clamp(int(std::lround(from + (to - from) * progress)), 0, m_progressBar->maximum()));
    });
}

void HandOverPage::confirmErase()
{
    // A Mac shows no window title on an alert (here a sheet): the question is the headline.
    m_confirmErase = new QMessageBox(QMessageBox::Warning, QString(), Text::tr("Open Erase Assistant?"),
                                     QMessageBox::NoButton, window());
    m_confirmErase->setTextFormat(Qt::PlainText);
    m_confirmErase->setInformativeText(Text::tr("Erase Assistant erases everything on this Mac, your account, files "
                                                "and apps included. It asks for your password and confirms again "
                                                "before it starts. Make sure your backup has finished."));
    // The button's pointer is captured so the click handler can tell Open from Cancel.
    QPushButton *open = m_confirmErase->addButton(Text::tr("Open Erase Assistant"), QMessageBox::DestructiveRole);
    m_confirmErase->addButton(Text::tr("Cancel"), QMessageBox::RejectRole);
    // The box deletes itself when closed; the destroyed handler below clears m_confirmErase, so it
    // never points at a deleted box.
    m_confirmErase->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_confirmErase, &QMessageBox::buttonClicked, this, [open](QAbstractButton *button) {
        if (button == open)
            QDesktopServices::openUrl(HandOver::eraseAssistant());
    });
    connect(m_confirmErase, &QObject::destroyed, this, [this] { m_confirmErase = nullptr; });
    // open() shows the box modal to its window without blocking; the answer comes back through
    // buttonClicked.
    m_confirmErase->open();
}
