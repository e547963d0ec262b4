/*
 * Builds one hand-over checklist card and keeps it in step with the audit model. The constructor
 * puts a numbered badge beside a column holding the title row (title, an optional tag, the check's
 * status text), the step's why and how, and an action row with a button and a Done tick, then
 * calls refresh once. refresh reads the model's done state, the step's status entry and the set of
 * ticked ids, and sets the badge, the card's fill, the status text and colour, and the tick from
 * them. Ticking the box writes back to the model through withTick. perform routes the button:
 * wizard steps set the model's wizard flag, the Erase Assistant link raises eraseRequested, and
 * any other link opens through the desktop.
 */
#include "pages/HandOverStepCard.h"

#include "platform/SetTick.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "tools/HandOver.h"
#include "widgets/BaselineRow.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/Motion.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;

constexpr int kBadgeSize = 28;
// The spring that carries the badge between number and check mark; paintEvent allows for the
// overshoot it produces.
constexpr SpringAnimation::Spring kBadgeSpring{0.35, 0.6};
constexpr int kPadding = 14;
constexpr int kBadgeFontPixels = 13;
// Against the space after the tag: the title's share of the room comes first.
constexpr int kTitleStretch = 1000;

} // namespace

// The step's number on a tinted circle, or a white check mark on green once the step is done.
class HandOverBadge : public QWidget
{
public:
    explicit HandOverBadge(int number, QWidget *parent = nullptr) : QWidget(parent), m_number(number)
    {
        setFixedSize(kBadgeSize, kBadgeSize);
    }
    // An unchanged state returns early, so a refresh that repeats the same result does not restart
    // the animation. The run starts from the current m_shown rather than 0 or 1, so a change
    // mid-flight turns back from where it is: at m_shown 0.4, undoing the step runs 0.4 down to 0.
    void setDone(bool done)
    {
        if (m_done == done)
            return;
        m_done = done;
        const qreal from = m_shown;
        const qreal to = done ? 1 : 0;
        Motion::play(
            this, u"badge"_s,
            [this, from, to](qreal progress) {
                m_shown = from + (to - from) * progress;
                update();
            },
            {}, kBadgeSpring);
    }
    bool isDone() const { return m_done; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The number's circle, and the green one with the check mark growing over it as the step
        // is done (the spring lets it swell a little past its size before it rests).
        const qreal done = std::clamp(m_shown, 0.0, 1.2);
        painter.setBrush(Theme::color(PageTint::handOver, 0.15));
        // The number fades as m_shown rises: at 0.3 it draws at 0.7 opacity, and at 1 or beyond it
        // is gone.
        painter.setOpacity(std::clamp(1 - m_shown, 0.0, 1.0));
        painter.drawEllipse(rect());
        QFont font = this->font();
        font.setPixelSize(kBadgeFontPixels);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(Theme::color(PageTint::handOver));
        painter.drawText(rect(), Qt::AlignCenter, Text::fill(Text::tr("%lld"), {qint64(m_number)}));
        // Nothing green is drawn while the spring sits at or below 0.
        if (done <= 0)
            return;
        painter.setOpacity(std::clamp(done, 0.0, 1.0));
        // Scaling about the centre makes the green circle grow from the middle: at done 0.5 it is
        // half the badge's width.
        painter.translate(QRectF(rect()).center());
        painter.scale(done, done);
        painter.translate(-QRectF(rect()).center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::color(Theme::Color::Green));
        painter.drawEllipse(rect());
        // The check mark as a bold symbol of the number's size.
        const int side = Symbols::side(kBadgeFontPixels);
        QRectF mark(0, 0, side, side);
        mark.moveCenter(QRectF(rect()).center());
        Symbols::render(painter, u"checkmark", mark, Theme::color(Theme::Color::White), QFont::Bold);
    }

private:
    int m_number;
    bool m_done = false;
    // 0 showing the number, 1 the check mark.
    qreal m_shown = 0;
};

HandOverStepCard::HandOverStepCard(AuditModel &model, int number, const HandOverStep &step, QWidget *parent)
    : Card(parent), m_model(model), m_step(step), m_badge(new HandOverBadge(number)), m_status(new QLabel),
      m_action(new QPushButton(step.actionLabel)), m_done(new QCheckBox(Text::tr("Done")))
{
    setPadding({kPadding, kPadding, kPadding, kPadding});
    auto *row = new QHBoxLayout;
    row->setSpacing(kPadding);
    row->addWidget(m_badge, 0, Qt::AlignTop);
    auto *body = new QVBoxLayout;
    body->setSpacing(6);
    row->addLayout(body, 1);
    content()->addLayout(row);

    auto *titleRow = new BaselineRow;
    auto *title = new SymbolLabel(step.systemImage, step.title);
    title->setTextStyle(Theme::TextStyle::Headline);
    // The title takes the room it needs on one line first, so the tag follows its text.
    title->setMaximumWidth(title->lineWidth());
    titleRow->addWidget(title, kTitleStretch);
    if (step.optional) {
        auto *optional = new CapsuleBadge(Text::tr("Optional"), Theme::Color::Primary);
        optional->setFont(Theme::font(Theme::TextStyle::Caption));
        optional->setPadding(6, 1);
        optional->setFill(Theme::Color::QuaternaryFill, 1.0);
        titleRow->addWidget(optional);
    }
    // This stretch pushes the status text to the right end of the row.
    titleRow->addStretch(1);
    Theme::setTextStyle(m_status, Theme::TextStyle::Callout);
    titleRow->addWidget(m_status);
    body->addLayout(titleRow);

    QLabel *why = PlainLabel::wrapping(step.why);
    Theme::setTextColor(why, Theme::Color::Secondary);
    body->addWidget(why);
    body->addWidget(PlainLabel::wrapping(step.how));

    auto *actions = new QHBoxLayout;
    m_action->setAutoDefault(false);
    // Only the step with id "erase" gets red button text.
    if (step.id == u"erase") {
        Theme::setPaletteColor(m_action, QPalette::ButtonText, Theme::Color::Red);
    }
    actions->addWidget(m_action);
    actions->addStretch(1);
    actions->addWidget(m_done);
    body->addLayout(actions);

    connect(m_action, &QPushButton::clicked, this, &HandOverStepCard::perform);
    connect(m_done, &QCheckBox::toggled, this, [this](bool ticked) {
        // Only the model's tick set changes here; the badge and fill follow only when refresh runs
        // again.
        m_model.setHandOverTicked(withTick(m_model.handOverTicked(), m_step.id, ticked));
    });
    refresh();
}

// Asks the model rather than reading the tick box, so the answer holds while the box is hidden for
// a decided step.
bool HandOverStepCard::isDone() const
{
    return m_model.handOverDone(m_step);
}

void HandOverStepCard::refresh()
{
    const bool done = isDone();
    m_badge->setDone(done);
    // The fill is slightly fainter for a done step (green at 0.07) than for an open one (secondary
    // at 0.08).
    setFill(done ? Theme::Color::Green : Theme::Color::Secondary, done ? 0.07 : 0.08);

    // A step with no entry in the status map counts as unknown: its status label is hidden and its
    // tick is shown.
    const auto status = m_model.handOverStatus().constFind(m_step.id);
    const bool has = status != m_model.handOverStatus().cend();
    const HandOverStatus::Kind kind = has ? status->kind : HandOverStatus::Kind::unknown;
    m_status->setVisible(kind != HandOverStatus::Kind::unknown);
    if (kind != HandOverStatus::Kind::unknown) {
        m_status->setText(status->text);
        // Green for done, orange for to do, secondary for any other known kind.
        Theme::setTextColor(m_status, kind == HandOverStatus::Kind::done   ? Theme::Color::Green
                                      : kind == HandOverStatus::Kind::toDo ? Theme::Color::Orange
                                                                           : Theme::Color::Secondary);
    }
    // A decided step takes no tick: the check has said.
    const bool decided = kind == HandOverStatus::Kind::done || kind == HandOverStatus::Kind::toDo;
    m_done->setVisible(!decided);
    // Blocks toggled while the box is set from the model, so syncing does not write the same tick
    // back through the toggled handler.
    const QSignalBlocker quiet(m_done);
    m_done->setChecked(m_model.handOverTicked().contains(m_step.id));
    update();
}

void HandOverStepCard::perform()
{
    // Wizard steps only set the model's wizard flag and open nothing.
    if (std::holds_alternative<HandOverStep::Wizard>(m_step.action)) {
        m_model.setShowWizard(true);
        return;
    }
    const QUrl &url = std::get<HandOverStep::Open>(m_step.action).url;
    // Only the Erase Assistant URL is held back; it leaves as eraseRequested instead of being
    // opened.
    if (url == HandOver::eraseAssistant())
        Q_EMIT eraseRequested();
    else
        QDesktopServices::openUrl(url);
}
