/*
 * Paints one symbol pixmap centred in the widget, scaled by two animated values. m_swell comes
 * from bounce and m_replace from replaceName, each driven by Motion::play under its own key.
 * During a replace, paintEvent draws the old name shrinking and fading out and the new one growing
 * and fading in. Both finish handlers reset their value, so the next paint shows the plain symbol.
 */
#include "widgets/SymbolView.h"

#include "widgets/Motion.h"
#include "widgets/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// How much larger a bouncing symbol grows at the top of its bounce.
constexpr qreal swellBy = 0.15;
constexpr SpringAnimation::Spring bounceSpring{0.4, 0.6};
// A replaced symbol starts this small.
constexpr qreal replaceFrom = 0.5;

} // namespace

SymbolView::SymbolView(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void SymbolView::replaceName(const QString &name)
{
    if (name == m_name)
        return;
    // The outgoing name is kept only for the transition; the finish handler clears it.
    m_replaced = m_name;
    m_name = name;
    Motion::play(
        this, u"replace"_s,
        [this](qreal progress) {
            m_replace = progress;
            update();
        },
        [this] {
            m_replaced.clear();
            m_replace = 1;
            update();
        });
}

void SymbolView::bounce()
{
    // Over the spring's swing past its end the symbol dips a little below its size before it rests.
    Motion::play(
        this, u"bounce"_s,
        [this](qreal progress) {
            // sin(πp) is 0 at both ends and 1 at p = 0.5. Once the spring's progress passes 1, it
            // turns negative and the scale drops below 1.
            m_swell = std::sin(M_PI * progress);
            update();
        },
        [this] {
            m_swell = 0;
            update();
        },
        bounceSpring);
}

void SymbolView::setColor(std::optional<Theme::Color> color)
{
    m_color = color;
    update();
}

void SymbolView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void SymbolView::setSymbolSize(int pixels)
{
    m_size = pixels;
    updateGeometry();
    update();
}

void SymbolView::setTextStyle(Theme::TextStyle style)
{
    setSymbolSize(Symbols::side(Theme::pixelSize(style)));
}

void SymbolView::setWeight(QFont::Weight weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    update();
}

void SymbolView::setSlotWidth(int pixels)
{
    m_slot = pixels;
    updateGeometry();
}

QSize SymbolView::sizeHint() const
{
    // The slot only widens the widget; the height is always the symbol size.
    return {std::max(m_size, m_slot), m_size};
}

void SymbolView::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal swell = 1 + swellBy * m_swell;
    const qreal grown = replaceFrom + (1 - replaceFrom) * m_replace;
    // The old symbol at m_replace 0.5 is drawn at 1 - 0.5 * 0.5 = 0.75 scale and half opaque.
    if (!m_replaced.isEmpty() && m_replace < 1)
        draw(painter, m_replaced, swell * (1 - (1 - replaceFrom) * m_replace), 1 - m_replace);
    // The new symbol grows from 0.5 to full size, reaching 0.75 at m_replace 0.5. Without a
    // replace in progress it is fully opaque.
    draw(painter, m_name, swell * grown, m_replaced.isEmpty() ? 1 : m_replace);
}

void SymbolView::draw(QPainter &painter, const QString &name, qreal scale, qreal opacity) const
{
    if (name.isEmpty())
        return;
    painter.setOpacity(m_opacity * std::clamp(opacity, 0.0, 1.0));
    const QColor color = m_color ? Theme::color(*m_color)
                                 : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                   foregroundRole());
    // The pixmap is always rendered at the full symbol size and scaled while drawing, so its cache
    // key in Symbols::pixmap stays the same through every animation frame.
    const QPixmap pixmap = Symbols::pixmap(name, QSize(m_size, m_size), color, devicePixelRatioF(), m_weight);
    const qreal side = m_size * std::max(scale, 0.0);
    painter.drawPixmap(QRectF((width() - side) / 2, (height() - side) / 2, side, side), pixmap, pixmap.rect());
}
