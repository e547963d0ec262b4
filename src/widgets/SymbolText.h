#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;

// One line of a symbol (optional) and a text after it, drawn in one colour: the body of badges and
// link buttons. The symbol is as tall as the text.
namespace SymbolText {

QSize size(const QFontMetrics &metrics, const QString &symbol, const QString &text);
// Draws into the rectangle, vertically centred, cutting the text with an ellipsis if it must.
void draw(QPainter &painter, const QRect &rect, const QString &symbol, const QString &text, const QColor &color,
          qreal devicePixelRatio);

} // namespace SymbolText
