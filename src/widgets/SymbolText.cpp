/*
 * Measures and draws one line made of an optional symbol and a text. size() and draw() share
 * symbolSize and the gap, so a rectangle of the measured size holds what draw paints. An empty
 * symbol name takes no room at all.
 */
#include "widgets/SymbolText.h"

#include "widgets/FigureLabel.h"
#include "widgets/Symbols.h"

#include <QPainter>

namespace SymbolText {

namespace {

constexpr int gap = 4;

int symbolSize(const QFontMetrics &metrics, const QString &symbol)
{
    // Two pixels under the line height: a 16-pixel line gives a 14-pixel symbol.
    return symbol.isEmpty() ? 0 : metrics.height() - 2;
}

} // namespace

QSize size(const QFontMetrics &metrics, const QString &symbol, const QString &text, bool figures)
{
    const int s = symbolSize(metrics, symbol);
    const int width = figures ? FigureLabel::textWidth(metrics, text) : metrics.horizontalAdvance(text);
    // A pixel of slack: the eliding in draw() measures in fractions and would cut a text that
    // was measured, rounded, to fit exactly.
    return {width + 1 + (s > 0 ? s + gap : 0), metrics.height()};
}

void draw(QPainter &painter, const QRect &rect, const QString &symbol, const QString &text, const QColor &color,
          qreal devicePixelRatio, bool figures)
{
    const QFontMetrics metrics = painter.fontMetrics();
    QRect content = rect;
    if (const int s = symbolSize(metrics, symbol); s > 0) {
        // The symbol is centred vertically and starts at the rectangle's left edge.
        const QPoint corner(content.left(), content.top() + (content.height() - s) / 2);
        painter.drawPixmap(corner, Symbols::pixmap(symbol, QSize(s, s), color, devicePixelRatio));
        content.setLeft(content.left() + s + gap);
    }
    painter.setPen(color);
    if (figures) {
        // Figures are placed on the baseline plain text would get when centred, and they are drawn
        // without eliding.
        const int baseline = content.top() + (content.height() - metrics.height()) / 2 + metrics.ascent();
        FigureLabel::draw(painter, QPointF(content.left(), baseline), text);
        return;
    }
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, content.width()));
}

} // namespace SymbolText
