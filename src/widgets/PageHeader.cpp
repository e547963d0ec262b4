/*
 * Builds the page header as a badge beside a column holding the title and the intro. The badge is
 * animated by a spring that grows and fades it in through its progress, and by a fixed-time
 * animation that lifts its symbol once. Both animations only write fields on the badge and ask it
 * to repaint; the badge turns these into scale, opacity and offset as it paints. reset returns
 * everything to hidden and clears the appeared flag, and appear starts both animations once.
 * Showing, hiding and a new title decide which of the two is called.
 */
#include "widgets/PageHeader.h"

#include "widgets/PlainLabel.h"
#include "widgets/Shapes.h"
#include "widgets/SpringAnimation.h"
#include "widgets/Symbols.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace {

constexpr int badgeSize = 64;
constexpr qreal badgeRadius = 16;
constexpr int symbolSize = 30;
// The badge starts at 85 % of its size and reaches full size as progress goes from 0 to 1.
constexpr qreal hiddenScale = 0.85;
// A spring of 0.45 s response and 0.7 damping settles in about this time, overshooting a little.
constexpr SpringAnimation::Spring entranceSpring{0.45, 0.7};
constexpr int entranceMs = 600;
constexpr int bounceMs = 500;

} // namespace

// The tinted square with the page symbol; the shadow is a graphics effect so it may spill
// outside the 64-point frame.
class PageHeaderBadge : public QWidget
{
public:
    PageHeaderBadge(const QString &symbol, Theme::Color tint, QWidget *parent) : QWidget(parent), m_symbol(symbol)
    {
        setFixedSize(badgeSize, badgeSize);
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setBlurRadius(16);
        m_shadow->setOffset(0, 3);
        setGraphicsEffect(m_shadow);
        setTint(tint);
    }

    void setTint(Theme::Color tint)
    {
        m_tint = tint;
        m_shadow->setColor(Theme::color(tint, 0.35));
        update();
    }

    void setSymbol(const QString &symbol)
    {
        m_symbol = symbol;
        update();
    }

    qreal progress = 1.0; // entrance: 0 hidden, 1 in place (a spring may pass 1 briefly)
    qreal bounce = 0.0;   // 0 to 1 over one bounce of the symbol

    // Progress 0 gives 0.85, 0.5 gives 0.925 and 1 gives 1. An overshoot to 1.04 gives about
    // 1.006, slightly larger than full size, while opacity stays clamped at 1.
    qreal scale() const { return hiddenScale + (1 - hiddenScale) * progress; }
    qreal opacity() const { return std::clamp(progress, 0.0, 1.0); }

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // The shadow's colour is stored when it is set, so it is taken again from the theme when
        // the palette changes. The fill is read on every paint.
        if (event->type() == QEvent::PaletteChange)
            m_shadow->setColor(Theme::color(m_tint, 0.35));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity());
        const QPointF centre = QRectF(rect()).center();
        // Translating to the centre, scaling and translating back shrinks the badge about its
        // middle rather than towards its top-left corner.
        painter.translate(centre);
        painter.scale(scale(), scale());
        painter.translate(-centre);

        const QRectF box = rect();
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        if (layoutDirection() == Qt::RightToLeft)
            gradient = QLinearGradient(box.topRight(), box.bottomLeft());
        gradient.setColorAt(0, Theme::color(m_tint, 0.95));
        gradient.setColorAt(1, Theme::color(m_tint, 0.65));
        Shapes::fill(painter, Shapes::rounded(box, badgeRadius), gradient);

        // One bounce: the symbol rises and falls back once.
        const qreal lift = -5.0 * std::sin(std::numbers::pi * bounce);
        // At bounce 0.5 the lift is -5, so the symbol sits five pixels higher halfway through and
        // rests in place at 0 and 1.
        const QRectF symbol(centre.x() - symbolSize / 2.0, centre.y() - symbolSize / 2.0 + lift, symbolSize, symbolSize);
        Symbols::render(painter, m_symbol, symbol, Qt::white);
    }

private:
    QString m_symbol;
    Theme::Color m_tint;
    QGraphicsDropShadowEffect *m_shadow;
};

PageHeader::PageHeader(const QString &title, const QString &systemImage, Theme::Color tint, QWidget *intro,
                       QWidget *parent)
    : QWidget(parent),
      m_badge(new PageHeaderBadge(systemImage, tint, this)),
      m_title(PlainLabel::wrapping(title, Theme::TextStyle::LargeTitle, QFont::Bold)),
      m_texts(new QVBoxLayout),
      m_entrance(new SpringAnimation(entranceSpring, entranceMs, this)),
      m_bounce(new QVariantAnimation(this))
{
    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(6);
    m_texts->addWidget(m_title);
    // The stretch keeps the texts at the top when the badge is taller than they are. setIntro
    // inserts the intro at index 1, between the title and this stretch.
    m_texts->addStretch(1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(16);
    row->addWidget(m_badge, 0, Qt::AlignTop);
    row->addLayout(m_texts, 1);

    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_badge->progress = value.toReal();
        m_badge->update();
    });

    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(1.0);
    m_bounce->setDuration(bounceMs);
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_badge->bounce = value.toReal();
        m_badge->update();
    });
    connect(m_bounce, &QVariantAnimation::finished, this, [this] {
        // Setting bounce to exactly 0 when the animation ends leaves no tiny offset from sin π
        // computed in floating point.
        m_badge->bounce = 0;
        m_badge->update();
    });

    setIntro(intro);
    // reset leaves the badge at progress 0, so the first showEvent plays the entrance from the
    // start.
    reset();
}

PageHeader::PageHeader(const QString &title, const QString &systemImage, Theme::Color tint, const QString &introText,
                       QWidget *parent)
    : PageHeader(title, systemImage, tint, nullptr, parent)
{
    setIntroText(introText);
}

QString PageHeader::title() const
{
    return m_title->text();
}

void PageHeader::setTitle(const QString &title)
{
    // An unchanged title returns early, so setting the same title again never replays the
    // entrance.
    if (title == m_title->text())
        return;
    m_title->setText(title);
    // Another title is another header: it starts hidden and enters again.
    reset();
    if (isVisible())
        appear();
}

void PageHeader::setSystemImage(const QString &name)
{
    m_badge->setSymbol(name);
}

void PageHeader::setTint(Theme::Color tint)
{
    m_badge->setTint(tint);
}

void PageHeader::setIntro(QWidget *intro)
{
    // Without this check, the same widget passed again would be deleted below and then kept as the
    // intro.
    if (m_intro == intro)
        return;
    // m_intro is a QPointer, so an intro already destroyed elsewhere is null here and nothing is
    // deleted twice.
    delete m_intro;
    m_intro = intro;
    if (!intro)
        return;
    Theme::setTextColor(intro, Theme::Color::Secondary);
    m_texts->insertWidget(1, intro);
}

void PageHeader::setIntroText(const QString &text)
{
    // Only a plain-text label is updated in place. Any other intro, including a rich-text label,
    // is replaced by a new wrapping label, and setIntro deletes the old one.
    if (auto *label = qobject_cast<QLabel *>(m_intro.data()); label && label->textFormat() == Qt::PlainText) {
        label->setText(text);
        return;
    }
    setIntro(PlainLabel::wrapping(text));
}

qreal PageHeader::badgeScale() const
{
    return m_badge->scale();
}

qreal PageHeader::badgeOpacity() const
{
    return m_badge->opacity();
}

QWidget *PageHeader::badge() const
{
    return m_badge;
}

void PageHeader::reset()
{
    m_entrance->stop();
    m_bounce->stop();
    m_appeared = false;
    m_badge->progress = 0;
    m_badge->bounce = 0;
    m_badge->update();
}

void PageHeader::appear()
{
    // Once the entrance has started for this title, repeated shows do nothing until reset clears
    // the flag.
    if (m_appeared)
        return;
    m_appeared = true;
    m_entrance->start();
    m_bounce->start();
}

void PageHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    appear();
}

void PageHeader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A header that leaves the screen enters afresh next time; a minimised window is not leaving.
    if (!event->spontaneous())
        reset();
}
