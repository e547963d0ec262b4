/*
 * A fixed-size capsule badge. The constructor sets the caption font at semibold weight, and
 * setters update the text, padding or fill. Its size is the extent of the symbol and text plus
 * padding on each side. Painting fills the capsule shape, then draws the symbol and text inside
 * the padded rectangle.
 */
#include "widgets/CapsuleBadge.h"

#include "widgets/Shapes.h"
#include "widgets/SymbolText.h"

#include <QPainter>

namespace {
constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 2;
constexpr qreal fillOpacity = 0.15;
} // namespace

CapsuleBadge::CapsuleBadge(const QString &text, Theme::Color color, const QString &systemImage, QWidget *parent)
    : QWidget(parent), m_text(text), m_symbol(systemImage), m_color(color), m_fill(color), m_fillOpacity(fillOpacity),
      m_horizontal(horizontalPadding), m_vertical(verticalPadding)
{
    setFont(Theme::font(Theme::TextStyle::Caption, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void CapsuleBadge::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    // Text and padding change the size, so they call updateGeometry; setFill changes only colour
    // and just repaints.
    updateGeometry();
    update();
}

void CapsuleBadge::setPadding(int horizontal, int vertical)
{
    m_horizontal = horizontal;
    m_vertical = vertical;
    updateGeometry();
    update();
}

void CapsuleBadge::setFill(Theme::Color fill, qreal opacity)
{
    m_fill = fill;
    m_fillOpacity = opacity;
    update();
}

QSize CapsuleBadge::sizeHint() const
{
    // One pixel more: the advance is rounded, and eliding compares the exact, slightly wider text.
    return SymbolText::size(fontMetrics(), m_symbol, m_text) + QSize(2 * m_horizontal + 1, 2 * m_vertical);
}

void CapsuleBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Shapes::fill(painter, Shapes::capsule(rect()), Theme::color(m_fill, m_fillOpacity));
    // The inner rectangle removes the padding from every side, and the widget's device pixel ratio
    // is passed along for drawing the symbol.
    SymbolText::draw(painter, rect().adjusted(m_horizontal, m_vertical, -m_horizontal, -m_vertical),
                     m_symbol, m_text, Theme::color(m_color), devicePixelRatioF());
}
