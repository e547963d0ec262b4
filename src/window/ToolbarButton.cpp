/*
 * Paints a toolbar button by hand: a rounded pad tinted by the checked, pressed or hovered state,
 * then the symbol, the title and, for a button with a menu, a chevron, all in inkColor. sizeHint
 * and paintEvent use the same constants, so the measured width matches what is drawn, and changing
 * a constant moves both.
 */
#include "window/ToolbarButton.h"

#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// The pad's height; the content is centred on its midline even when the button is taller.
constexpr int padHeight = 28;
constexpr int padding = 8;
constexpr int symbolSize = 16;
constexpr int gap = 5;
constexpr QSizeF chevron{7, 4};
constexpr qreal radius = 6;

} // namespace

ToolbarButton::ToolbarButton(const QString &systemImage, QWidget *parent)
    : QToolButton(parent), m_symbol(systemImage)
{
    setAutoRaise(true);
    // Tab focus only: a click does not take the focus, so the focus ring drawn last appears for
    // keyboard use.
    setFocusPolicy(Qt::TabFocus);
    // Hover events make the widget repaint on enter and leave, so the hover pad appears and
    // disappears.
    setAttribute(Qt::WA_Hover);
}

QSize ToolbarButton::sizeHint() const
{
    // A 40-pixel title gives 8 + 16 + 5 + 40 + 8 = 77; a menu adds 5 + 7, for 89.
    int width = padding + symbolSize + gap + fontMetrics().horizontalAdvance(text()) + padding;
    if (menu())
        width += gap + int(chevron.width());
    return {width, padHeight};
}

QColor ToolbarButton::inkColor() const
{
    // Disabled wins over checked, so a checked but disabled toggle is drawn in the tertiary
    // colour.
    if (!isEnabled())
        return Theme::color(Theme::Color::Tertiary);
    return Theme::color(isChecked() ? Theme::Color::Accent : Theme::Color::Primary);
}

void ToolbarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::scheme() == Theme::Scheme::Dark;
    std::optional<QColor> pad;
    // Checked comes first, so a toggle that is on keeps its accent pad while pressed or hovered;
    // hover tints only an enabled button.
    if (isChecked())
        pad = Theme::color(Theme::Color::Accent, dark ? 0.30 : 0.18);
    else if (isDown())
        pad = Theme::color(Theme::Color::QuaternaryFill, 2.0);
    else if (isEnabled() && underMouse())
        pad = Theme::color(Theme::Color::QuaternaryFill);
    if (pad) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*pad);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

    const QColor ink = inkColor();
    const int middle = padHeight / 2;
    // With a 32-pixel-high button, top is 2 and the symbol lands at 2 + 14 − 8 = 8.
    const int top = (height() - padHeight) / 2;
    int x = padding;
    painter.drawPixmap(QPoint(x, top + middle - symbolSize / 2),
                       Symbols::pixmap(m_symbol, QSize(symbolSize, symbolSize), ink, devicePixelRatioF()));
    x += symbolSize + gap;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    painter.setPen(ink);
    // The text box is exactly the text's width, so the chevron can start right after it.
    painter.drawText(QRect(x, top, textWidth, padHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (menu()) {
        x += textWidth + gap;
        const qreal y = top + middle - chevron.height() / 2;
        QPainterPath path;
        // A V shape 7 wide and 4 high, centred on the midline: down from the left tip to the
        // middle, then up to the right tip.
        path.moveTo(x, y);
        path.lineTo(x + chevron.width() / 2, y + chevron.height());
        path.lineTo(x + chevron.width(), y);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setPen(QPen(Theme::color(Theme::Color::Accent, 0.6), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so the 2-pixel pen stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
}
