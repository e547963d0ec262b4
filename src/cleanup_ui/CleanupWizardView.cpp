/*
 * Runs a four-step modal sheet: choose categories, check the preticked plans, confirm the measured
 * plans, then follow the clean-up to its end. The footer buttons call back, next and clear. Each
 * of these changes step through go, which records the new step and rebuilds the step view in
 * showStep, sliding and fading in from the previous one. Next on the check step hands the chosen
 * plans to the model to be measured in the background, and the sheet reaches confirm only when
 * that result arrives. Clear hands the measured plans to the model's clean-up. The header and
 * footer are redrawn from the step and from the wizard's and the model's flags whenever one of
 * them signals a change.
 */
#include "cleanup_ui/CleanupWizardView.h"

#include "cleanup_ui/WizardCheckStep.h"
#include "cleanup_ui/WizardChooseStep.h"
#include "cleanup_ui/WizardConfirmStep.h"
#include "cleanup_ui/WizardDoneStep.h"
#include "cleanup_ui/WizardStepIndicator.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/Motion.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Fixed sheet size. The step area scrolls inside it, so the sheet does not grow with a long step.
constexpr QSize sheetSize(640, 600);
// Side of the gradient square in device-independent pixels. The label size, the wand's geometry
// and the pixmap all use it, so they stay aligned.
constexpr int markSide = 50;

// The blue to purple square the wand stands on.
QPixmap mark(qreal devicePixelRatio)
{
    // The pixmap is allocated in device pixels and tagged with the ratio. At a ratio of 2 it holds
    // 100×100 pixels but lays out as 50×50, so it stays sharp.
    QPixmap pixmap(QSize(markSide, markSide) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // Cleared to transparent so the corners outside the rounded rectangle show the header behind
    // them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Diagonal gradient running from the square's top-left corner to its bottom-right corner.
    QLinearGradient gradient(0, 0, markSide, markSide);
    gradient.setColorAt(0, Theme::color(Theme::Color::Blue));
    gradient.setColorAt(1, Theme::color(Theme::Color::Purple));
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, markSide, markSide), 12, 12);
    painter.fillPath(square, gradient);
    return pixmap;
}

// Horizontal rule tinted with the theme's separator colour. Each call makes a new one, owned by
// the layout that takes it.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    Theme::setTextColor(line, Theme::Color::Separator);
    return line;
}

} // namespace

// The wand is created as a child of the mark label, so it paints on top of the square. The
// indicator gets four places, one for each value of Step.
CleanupWizardView::CleanupWizardView(AuditModel &model, QWidget *parent)
    : QDialog(parent), m_model(model), m_mark(new QLabel), m_wand(new SymbolView(u"wand.and.stars"_s, m_mark)),
      m_subtitle(PlainLabel::make({})), m_indicator(new WizardStepIndicator(4)), m_scroll(new QScrollArea),
      m_back(new QPushButton(Text::tr("Back"))), m_cancel(new QPushButton(Text::tr("Cancel"))),
      m_next(new QPushButton(Text::tr("Next"))), m_clear(new QPushButton(Text::tr("Clear"))),
      m_done(new QPushButton(Text::tr("Done")))
{
    const QString title = Text::tr("Clean Up Wizard");
    setWindowTitle(title);
    setFixedSize(sheetSize);
    auto *layout = new QVBoxLayout(this);
    // No outer margins, because the header and footer set their own and the dividers run edge to
    // edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(14);
    m_mark->setFixedSize(markSide, markSide);
    // Rendered at the current pixel ratio. The whenChanged hook below renders it again, so a theme
    // change picks up the theme's new blue and purple.
    m_mark->setPixmap(mark(devicePixelRatioF()));
    Theme::whenChanged(m_mark, [this] { m_mark->setPixmap(mark(devicePixelRatioF())); });
    // The wand fills the square so it has room to bounce.
    m_wand->setSymbolSize(26);
    // The wand covers the whole square, at the label's origin.
    m_wand->setGeometry(0, 0, markSide, markSide);
    // Only the WindowText role is changed to white, so the wand reads against the gradient. The
    // rest of its palette is kept.
    QPalette white = m_wand->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_wand->setPalette(white);
    header->addWidget(m_mark, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(PlainLabel::make(title, Theme::TextStyle::Title2, QFont::Bold));
    Theme::setTextColor(m_subtitle, Theme::Color::Secondary);
    titles->addWidget(m_subtitle);
    // The titles column takes the stretch, which pushes the step indicator to the trailing edge.
    header->addLayout(titles, 1);
    header->addWidget(m_indicator, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    layout->addWidget(divider());

    // Resizable so the step view takes the viewport's width. With the horizontal bar off, a step
    // scrolls only vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stretch factor 1: the step area takes all the height left between the header and the footer.
    layout->addWidget(m_scroll, 1);
    layout->addWidget(divider());

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    // Buttons side by side stand apart as the platform spaces them, not touching as the column does.
    footer->setSpacing(12);
    footer->addWidget(m_back);
    // Back sits alone at the leading edge and the other buttons are packed at the trailing edge.
    // refreshFooter shows only the ones that belong to the current step.
    footer->addStretch(1);
    footer->addWidget(m_cancel);
    footer->addWidget(m_next);
    footer->addWidget(m_clear);
    footer->addWidget(m_done);
    layout->addLayout(footer);
    // Auto-default is off, so moving focus between buttons does not change which one Return
    // presses. refreshFooter sets the default explicitly.
    for (QPushButton *button : {m_back, m_cancel, m_next, m_clear, m_done})
        button->setAutoDefault(false);
    m_clear->setObjectName(u"clear"_s);

    connect(m_back, &QPushButton::clicked, this, &CleanupWizardView::back);
    // Cancel and Done go through reject and accept. Both end in the overridden done, so its guard
    // against closing mid-clean-up covers them too.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_next, &QPushButton::clicked, this, &CleanupWizardView::next);
    connect(m_clear, &QPushButton::clicked, this, &CleanupWizardView::clear);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    // Every input to refreshFooter's visibility and enabling is connected here, so the footer
    // follows any change in the wizard's or the model's flags.
    connect(this, &CleanupWizardView::categoriesChanged, this, &CleanupWizardView::refreshFooter);
    connect(this, &CleanupWizardView::chosenChanged, this, &CleanupWizardView::refreshFooter);
    connect(this, &CleanupWizardView::isMeasuringChanged, this, &CleanupWizardView::refreshFooter);
    connect(&m_model, &AuditModel::appsToQuitForReviewChanged, this, &CleanupWizardView::refreshFooter);
    connect(&m_model, &AuditModel::isCleaningChanged, this, &CleanupWizardView::refreshFooter);
    // The done step's subtitle depends on the model's cleaning and running flags, so the header
    // listens to both.
    connect(&m_model, &AuditModel::isCleaningChanged, this, &CleanupWizardView::refreshHeader);
    connect(&m_model, &AuditModel::isRunningChanged, this, &CleanupWizardView::refreshHeader);

    // Builds the first step with from equal to the current step. No slide plays and the wand does
    // not bounce.
    showStep(m_step);
}

void CleanupWizardView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event every time it is shown again. The leftovers check below runs only
    // on the first one.
    if (m_appeared)
        return;
    m_appeared = true;
    // The choose step counts the leftovers too; once looked for, the list is the model's to renew.
    if (!m_model.leftovers())
        m_model.findLeftovers();
}

// The setters return early on an unchanged value. Their change signals, and the footer refresh
// they drive, fire only on a real change.
void CleanupWizardView::setCategories(const QSet<WizardCategory> &categories)
{
    if (categories == m_categories)
        return;
    m_categories = categories;
    Q_EMIT categoriesChanged();
}

void CleanupWizardView::setChosen(const QSet<QString> &chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    Q_EMIT chosenChanged();
}

// While measuring, next refuses to move on and the Next button is disabled.
void CleanupWizardView::setMeasuring(bool measuring)
{
    if (measuring == m_isMeasuring)
        return;
    m_isMeasuring = measuring;
    Q_EMIT isMeasuringChanged();
}

QList<WizardPlans::Offer> CleanupWizardView::offered() const
{
    // Computed from the model's current plan groups and leftovers on each call, with nothing
    // cached here. Leftovers found after the sheet opened show up on the next call.
    return WizardPlans::offered(m_model.cleanupPlanGroups(), m_model.leftovers());
}

QString CleanupWizardView::stepTitle() const
{
    // Only three steps are numbered. The done step has no number and falls through to a title
    // chosen from the model's state.
    switch (m_step) {
    case Step::choose:
        return Text::tr("Step 1 of 3: choose what to clear");
    case Step::check:
        return Text::tr("Step 2 of 3: check the list");
    case Step::confirm:
        return Text::tr("Step 3 of 3: confirm");
    case Step::done:
        break;
    }
    // While the clean-up or a run is still going, the done step reads as in progress. When both
    // flags drop, the signals connected in the constructor refresh the header to the finished
    // title.
    if (m_model.isCleaning() || m_model.isRunning())
        return Text::tr("Clearing…");
    // The disambiguation context keeps this Done apart from the Done button's label for
    // translators.
    return Text::tr("Done", "The wizard's last step, when the clean-up has finished");
}

void CleanupWizardView::go(Step step)
{
    // The old step is kept so showStep can tell a real move from a rebuild and animate from it.
    // stepChanged fires after the new view is in place.
    const Step from = m_step;
    m_step = step;
    showStep(from);
    Q_EMIT stepChanged();
}

void CleanupWizardView::back()
{
    // Only check and confirm go back, one step each: from confirm, Step(2 - 1) is check. Choose
    // has nothing before it, and the done step is left only by closing.
    if (m_step == Step::check || m_step == Step::confirm)
        go(Step(int(m_step) - 1));
}

void CleanupWizardView::next()
{
    if (m_step == Step::choose) {
        // With no category nothing is offered. The Next button is disabled in that case too, so
        // this check guards Return and direct calls.
        if (m_categories.isEmpty())
            return;
        // Entering check resets the ticks to the plans preticked for the current categories. Going
        // back to choose and forward again replaces any ticks changed by hand.
        setChosen(WizardPlans::preticked(offered(), m_categories));
        go(Step::check);
    } else if (m_step == Step::check) {
        // Nothing ticked means nothing to measure. A measure already under way must not start a
        // second one.
        if (m_chosen.isEmpty() || m_isMeasuring)
            return;
        // Confirm is not entered here. prepareConfirm moves there once the measure completes.
        prepareConfirm();
    }
}

void CleanupWizardView::prepareConfirm()
{
    // The chosen identifiers are resolved to plans now, against the current offer, before the
    // background work starts.
    const QList<CleanupPlan> plans = WizardPlans::chosenPlans(offered(), m_chosen);
    // Set before the work starts, so Next is disabled at once and a second press is refused.
    setMeasuring(true);
    // The watcher goes with the sheet, and a closed sheet ignores a result still on its way.
    auto *watcher = new QFutureWatcher<QList<CleanupPlan>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deleted later rather than at once, because the watcher is still in the middle of
        // emitting finished.
        watcher->deleteLater();
        if (m_closed)
            return;
        // The measured list is what confirm shows and what clear later hands to performCleanup.
        m_measured = watcher->result();
        // In demo mode no apps are put up for quitting. Otherwise the cleaner names the apps these
        // plans need closed, and a non-empty list keeps Clear disabled.
        m_model.setAppsToQuitForReview(m_model.demo() ? QStringList() : m_model.cleaner().appsToQuit(m_measured));
        setMeasuring(false);
        go(Step::confirm);
    });
    // The future is attached after the connection is made, so the lambda still runs if the future
    // has already finished.
    watcher->setFuture(m_model.measured(plans));
}

void CleanupWizardView::clear()
{
    // The same conditions as Clear's enabling, plus the step check. A stray call cannot start a
    // clean-up that the footer would forbid.
    if (m_step != Step::confirm || !m_model.appsToQuitForReview().isEmpty() || m_model.isCleaning())
        return;
    // Records that this sheet started a clean-up, readable through isStarted.
    m_started = true;
    m_model.performCleanup(m_measured);
    // Done is entered right after the start. Its title and its Done button follow the model's
    // isCleaning until the work ends.
    go(Step::done);
}

void CleanupWizardView::done(int result)
{
    // While the clean-up runs on the done step, closing through accept, reject or Escape is
    // ignored, because all of them arrive here.
    if (m_step == Step::done && m_model.isCleaning())
        return;
    // Tells a measure still in flight to drop its result instead of moving a closed sheet to
    // confirm.
    m_closed = true;
    QDialog::done(result);
}

void CleanupWizardView::showStep(Step from)
{
    // A fresh step view is built on every call, even when the step is unchanged.
    QWidget *view = nullptr;
    switch (m_step) {
    case Step::choose:
        view = new WizardChooseStep(*this);
        break;
    case Step::check:
        view = new WizardCheckStep(*this);
        break;
    case Step::confirm:
        view = new WizardConfirmStep(*this);
        break;
    case Step::done:
        view = new WizardDoneStep(*this);
        break;
    }
    // Held in a QPointer, so stepView returns null rather than a dangling pointer once the view is
    // destroyed.
    m_stepView = view;
    // A step still sliding out goes at once.
    Motion::finish(this, u"step"_s);
    // The step shown now leaves as a picture: its rows carry effects of their own, which do not draw
    // inside another effect.
    QPointer<QLabel> old;
    // The picture is taken only for a real move on a visible sheet with motion allowed. It must be
    // grabbed before setWidget, which deletes the widget it replaces.
    if (QWidget *shown = m_scroll->widget(); shown && from != m_step && isVisible() && !Theme::reduceMotion()) {
        // Parented to the viewport, so it lies over the new step and is deleted along with the
        // sheet if the sheet goes first.
        old = new QLabel(m_scroll->viewport());
        old->setPixmap(shown->grab());
        old->resize(shown->size());
    }
    m_scroll->setWidget(view);
    m_indicator->setCurrent(int(m_step));
    refreshHeader();
    refreshFooter();
    // A rebuild of the same step stops here, with the view in place and no animation.
    if (from == m_step)
        return;
    m_wand->bounce();

    // The new view starts fully transparent. The effect is parented to the view and goes with it.
    auto *fadeIn = new QGraphicsOpacityEffect(view);
    fadeIn->setOpacity(0);
    view->setGraphicsEffect(fadeIn);
    QGraphicsOpacityEffect *fadeOut = nullptr;
    QPoint oldPlace;
    if (old) {
        fadeOut = new QGraphicsOpacityEffect(old);
        old->setGraphicsEffect(fadeOut);
        // The picture is placed where the new view sits, which is where the old step was shown.
        oldPlace = view->pos();
        old->move(oldPlace);
        old->show();
        old->raise();
    }
    // A new step slides in from the trailing edge of the step area, the old one out to its leading
    // edge. The step moves whole, laid out at its own width, so its text never reflows on the way.
    const int slide = m_scroll->viewport()->width();
    view->move(slide, view->y());
    Motion::play(
        this, u"step"_s,
        [=, shown = QPointer<QWidget>(view)](qreal progress) {
            fadeIn->setOpacity(std::clamp(progress, 0.0, 1.0));
            if (shown)
                shown->move(int(std::lround(slide * (1 - progress))), shown->y());
            if (old) {
                fadeOut->setOpacity(std::clamp(1 - progress, 0.0, 1.0));
                old->move(oldPlace - QPoint(int(std::lround(slide * progress)), 0));
            }
        },
        [view = QPointer<QWidget>(view), old] {
            // At the end the picture is deleted and the opacity effect removed, so the rows' own
            // effects can draw again. The view also snaps to x 0 in case the animation was cut
            // short.
            delete old;
            if (!view)
                return;
            view->move(0, view->y());
            view->setGraphicsEffect(nullptr);
        });
}

void CleanupWizardView::refreshHeader()
{
    m_subtitle->setText(stepTitle());
}

void CleanupWizardView::refreshFooter()
{
    const bool choose = m_step == Step::choose;
    const bool check = m_step == Step::check;
    const bool confirm = m_step == Step::confirm;
    const bool done = m_step == Step::done;
    m_back->setVisible(check || confirm);
    m_cancel->setVisible(!done);
    m_next->setVisible(choose || check);
    m_clear->setVisible(confirm);
    m_done->setVisible(done);

    // On check, Next needs at least one tick and no measure in progress. This value matters only
    // where Next is visible.
    m_next->setEnabled(choose ? !m_categories.isEmpty() : !m_chosen.isEmpty() && !m_isMeasuring);
    // Clear waits until the list of apps to quit for review is empty and no clean-up is running.
    m_clear->setEnabled(m_model.appsToQuitForReview().isEmpty() && !m_model.isCleaning());
    // Done stays disabled while cleaning, which matches the guard in done.
    m_done->setEnabled(!m_model.isCleaning());
    // Return presses the step's forward button.
    m_next->setDefault(choose || check);
    m_clear->setDefault(confirm);
    m_done->setDefault(done);
}
