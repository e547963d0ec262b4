/*
 * Draws the video's cursor once: an arrow path scaled to 40 pixels high, filled white over a black
 * outline, with a soft shadow. A margin around the arrow leaves room for that shadow. `tip` gives
 * where the arrow's point lands in the bitmap, so a caller can place the picture by its tip.
 */
#include "video/Pointer.h"

#include "video/Shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace Pointer {

namespace {

// The arrow in a 34 x 50 point box with its tip at (8, 8), drawn 40 pixels high.
constexpr qreal kDrawScale = 40.0 / 50.0;
constexpr QPointF kBoxTip(8, 8);
// Room for the shadow's blur and offset around the box.
constexpr qreal kMargin = 8;

QPainterPath arrow()
{
    QPainterPath path;
    // The first point is visited twice, by `moveTo` and by the loop's first `lineTo`, and the last
    // point returns to it, closing the shape.
    const QPointF points[] = {{0, 0}, {0, 31}, {7.2, 24.1}, {12.4, 35.8}, {17, 33.8}, {12, 22.4}, {22, 22.4}, {0, 0}};
    path.moveTo(kBoxTip + points[0]);
    for (const QPointF &point : points)
        path.lineTo(kBoxTip + point);
    return path;
}

QImage make()
{
    // 34 x 50 points at 0.8 become 27.2 x 40 pixels; with two 8-pixel margins that is 43.2 x 56,
    // rounded to 43 x 56.
    const QSizeF box = QSizeF(34, 50) * kDrawScale;
    QImage image((box + QSizeF(2 * kMargin, 2 * kMargin)).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the margin in pixels, while the path below stays in box
    // points.
    painter.translate(kMargin, kMargin);
    painter.scale(kDrawScale, kDrawScale);
    const QPainterPath path = arrow();
    QPainterPathStroker outline;
    outline.setWidth(3);
    outline.setJoinStyle(Qt::MiterJoin);
    // A 3-point stroke united with the path reaches 1.5 points beyond it on each side, so the
    // white fill leaves a 1.2-pixel black rim. Miter joins keep the tip sharp.
    const QPainterPath outer = path.united(outline.createStroke(path));
    // The painter is scaled by 0.8, so dividing by it makes the offset 2 and the blur 5 actual
    // pixels.
    drawShadow(painter, outer, QPointF(0, 2 / kDrawScale), 5 / kDrawScale, QColor::fromRgbF(0, 0, 0, 0.35f));
    painter.fillPath(outer, Qt::black);
    painter.fillPath(path, Qt::white);
    return image;
}

} // namespace

const QImage &picture()
{
    static const QImage image = make();
    return image;
}

// (8, 8) + (8, 8) × 0.8 = (14.4, 14.4).
QPointF tip() { return QPointF(kMargin, kMargin) + kBoxTip * kDrawScale; }

} // namespace Pointer
