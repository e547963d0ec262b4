#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;

// One line of a symbol (optional) and a text after it, drawn in one colour: the body of badges and
// link buttons. The symbol is as tall as the text.
namespace SymbolText {

// With `figures`, every digit of the text takes the width of the widest, as in a FigureLabel.
QSize size(const QFontMetrics &metrics, const QString &symbol, const QString &text, bool figures = false);
// Draws into the rectangle, vertically centred, cutting the text with an ellipsis if it must
// (figures are measured to fit and never cut).
void draw(QPainter &painter, const QRect &rect, const QString &symbol, const QString &text, const QColor &color,
          qreal devicePixelRatio, bool figures = false);

} // namespace SymbolText
