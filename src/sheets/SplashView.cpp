/*
 * Paints the splash: a tinted background, the app badge over a blurred shadow, then the product
 * name and tagline, all stacked and centred vertically. On the first show a spring animation
 * drives m_entrance from 0 towards 1, and each change repaints. paintEvent uses that value for the
 * opacity, the badge's scale and the text's rise. Left clicks released inside the view are
 * reported through clicked().
 */
#include "sheets/SplashView.h"

#include "sheets/AppMark.h"
#include "platform/AppInfo.h"
#include "widgets/SpringAnimation.h"
#include "widgets/Theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal markSize = 132;
constexpr qreal markToText = 18;
constexpr qreal lineSpacing = 6;
constexpr qreal textRise = 8;
constexpr qreal startScale = 0.82;
constexpr qreal shadowBlur = 18;
constexpr qreal shadowOffset = 8;

// A spring with a response of 0.55 s and a damping fraction of 0.75, settled after 0.8 s.
constexpr SpringAnimation::Spring entranceSpring{0.55, 0.75};
constexpr int springMilliseconds = 800;

// A soft shadow of the badge's shape: drawn small and scaled up smoothly, which blurs it.
QImage badgeShadow(const QColor &color)
{
    // Padding of twice the blur on each side keeps the soft edge from being clipped: 36 pixels,
    // for a side of 132 + 72 = 204.
    const int pad = int(2 * shadowBlur);
    const int side = int(markSize) + 2 * pad;
    constexpr int shrink = 6;
    // 204 / 6 gives a 34-pixel square; smoothly scaling it back up to 204 spreads its edges into
    // the blur.
    QImage small(side / shrink, side / shrink, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    QPainter painter(&small);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter lets the path be described at full size while it lands in the small
    // image.
    painter.scale(1.0 / shrink, 1.0 / shrink);
    QPainterPath badge;
    // The same 23% corner radius as the badge, so the shadow follows its outline.
    badge.addRoundedRect(QRectF(pad, pad, markSize, markSize), 0.23 * markSize, 0.23 * markSize);
    painter.fillPath(badge, color);
    painter.end();
    return small.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QFont nameFont()
{
    QFont font = Theme::font(Theme::TextStyle::LargeTitle, QFont::Bold);
    // The pixel size overrides the style's size, so the name is always 44 pixels tall.
    font.setPixelSize(44);
    return font;
}

} // namespace

SplashView::SplashView(QWidget *parent)
    : QWidget(parent)
    , m_animation(new SpringAnimation(entranceSpring, springMilliseconds, this))
{
    // paintEvent fills the whole area first, so Qt need not clear the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(AppInfo::productName.toString() + QStringLiteral(", ") + AppInfo::tagline());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_entrance = value.toReal();
        update();
    });
}

bool SplashView::isEntering() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void SplashView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The entrance runs once, the first time the splash comes on screen.
    if (!m_appeared) {
        m_appeared = true;
        m_animation->start();
    }
}

void SplashView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.fillRect(area, Theme::color(Theme::Color::WindowBackground));
    QLinearGradient wash(area.topLeft(), area.bottomRight());
    wash.setColorAt(0, Theme::color(Theme::Color::Indigo, 0.22));
    wash.setColorAt(0.5, Theme::color(Theme::Color::Blue, 0.1));
    wash.setColorAt(1, Qt::transparent);
    painter.fillRect(area, wash);

    const QFont name = nameFont();
    const QFont tagline = Theme::font(Theme::TextStyle::Title3);
    const qreal nameHeight = QFontMetricsF(name).height();
    const qreal taglineHeight = QFontMetricsF(tagline).height();
    // The stack is badge, gap, name, spacing and tagline; starting half of it above the centre
    // centres the group vertically.
    const qreal total = markSize + markToText + nameHeight + lineSpacing + taglineHeight;
    const qreal top = area.center().y() - total / 2;

    // Clamped because the spring may carry the value past 1.
    painter.setOpacity(std::clamp(m_entrance, 0.0, 1.0));

    // The scale runs from 0.82 to 1; an overshoot such as 1.05 gives 0.82 + 0.18 × 1.05 ≈ 1.009, a
    // slight swell before it settles.
    const qreal scale = startScale + (1 - startScale) * m_entrance;
    const QPointF markCentre(area.center().x(), top + markSize / 2);
    painter.save();
    painter.translate(markCentre);
    painter.scale(scale, scale);
    const QImage shadow = badgeShadow(Theme::color(Theme::Color::Indigo, 0.35));
    // Drawn in the scaled coordinates, so the shadow grows with the badge; it is centred on the
    // badge and moved 8 pixels down.
    painter.drawImage(QPointF(-shadow.width() / 2.0, -shadow.height() / 2.0 + shadowOffset), shadow);
    AppMark::paint(painter, QRectF(-markSize / 2, -markSize / 2, markSize, markSize));
    painter.restore();

    // The text starts 8 pixels low and rises into place as m_entrance reaches 1.
    const qreal textTop = top + markSize + markToText + textRise * (1 - m_entrance);
    painter.setFont(name);
    painter.setPen(Theme::color(Theme::Color::Primary));
    painter.drawText(QRectF(area.left(), textTop, area.width(), nameHeight), Qt::AlignCenter,
                     AppInfo::productName.toString());
    painter.setFont(tagline);
    painter.setPen(Theme::color(Theme::Color::Secondary));
    painter.drawText(QRectF(area.left(), textTop + nameHeight + lineSpacing, area.width(), taglineHeight),
                     Qt::AlignCenter, AppInfo::tagline());
}

void SplashView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the view counts, so pressing and then dragging out sends no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
