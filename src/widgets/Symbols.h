#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

class QPainter;

// The system symbols the interface names, drawn from the icon set compiled into the program.
// An unknown name draws a fallback symbol instead of nothing.
namespace Symbols {

// Follows the theme's text colour, so it reads in light and dark alike.
QIcon icon(const QString &name);
// Always drawn in the given colour.
QIcon icon(const QString &name, const QColor &color);

// A weight other than the regular one draws the symbol's lines thinner or bolder, as a symbol set
// in a font of that weight.
QPixmap pixmap(QStringView name, const QSize &size, const QColor &color, qreal devicePixelRatio = 1.0,
               QFont::Weight weight = QFont::Normal);
void render(QPainter &painter, QStringView name, const QRectF &rect, const QColor &color,
            QFont::Weight weight = QFont::Normal);
// The side of a symbol's box beside text of `pixelSize`: the set draws inside a margin, so its
// box is a third larger than the text.
int side(qreal pixelSize);

bool isKnown(QStringView name);
QStringList names();
// The resource that draws the symbol (the fallback's for an unknown name).
QString fileFor(QStringView name);

} // namespace Symbols
