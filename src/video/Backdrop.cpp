/*
 * Paints the fixed background of the demo video: a vertical gradient with a radial glow over the
 * whole frame, and the rounded window frame with its shadow on top. `windowFrame` and `withWindow`
 * build their result on first use in a function-local static and return that same object
 * afterwards. `canvas` supplies the transparent bitmap that the drawing starts from.
 */
#include "video/Backdrop.h"

#include "video/Shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace Backdrop {

namespace {

constexpr QPointF kGlowCentre(960, 410.4);
constexpr qreal kGlowRadius = 1056;

// The shadow goes down before the frame is filled with `top`, so only its blurred edges show
// around the window. A null canvas is handed back untouched, which leaves `withWindow` null as
// well.
QImage makeWithWindow()
{
    QImage image = canvas();
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    fill(painter);
    drawShadow(painter, windowFrame(), QPointF(0, 18), 50, QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.fillPath(windowFrame(), top);
    return image;
}

} // namespace

const QPainterPath &windowFrame()
{
    static const QPainterPath path = [] {
        QPainterPath p;
        p.addRoundedRect(windowRect, 20, 20);
        return p;
    }();
    return path;
}

void fill(QPainter &painter)
{
    // Stop 0 sits at the bottom edge and stop 1 at the top, so `bottom` shades up into `top`.
    QLinearGradient gradient(0, videoSize.height(), 0, 0);
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(videoSize)), gradient);

    // The glow fades to its own colour at zero alpha, so the hue stays the same all the way out to
    // the rim.
    QColor faded = glow;
    faded.setAlphaF(0);
    QRadialGradient light(kGlowCentre, kGlowRadius);
    light.setColorAt(0, glow);
    light.setColorAt(1, faded);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(videoSize)), light);
}

const QImage &withWindow()
{
    static const QImage image = makeWithWindow();
    return image;
}

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

} // namespace Backdrop
