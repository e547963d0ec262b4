#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

// The full-frame cards the video opens and closes on, and the text style they share with the
// captions. Texts are always plain text.
namespace VideoCard {

// A block of text in the video's style: centred lines of the system font in one colour.
struct Styled
{
    QString text;
    QFont font;
    QColor colour;
};

// `text` in the system font of `size` pixels and `weight`, in `colour`.
Styled attributed(const QString &text, qreal size, QFont::Weight weight, const QColor &colour);

// Draws `block` wrapped within the 1640-pixel column centred on x 960 of `painter`'s picture, its
// middle on the row `centreLine` from the top.
void draw(QPainter &painter, const Styled &block, qreal centreLine);

// The opening card: icon, name and tagline on the background. Null when it cannot be made.
QImage title();

// The closing card: icon, name, the system it runs on and the product site.
QImage end();

} // namespace VideoCard
