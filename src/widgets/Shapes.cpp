/*
 * Path and painting helpers for rounded shapes. Each painting helper saves and restores the
 * painter, so its antialiasing, pen and brush settings do not carry over to the caller.
 */
#include "widgets/Shapes.h"

#include <QPainter>

#include <algorithm>

namespace Shapes {

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    // Caps the radius at half the shorter side: a 40×20 rect with radius 15 gets 10 and becomes a
    // capsule.
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF &rect)
{
    return rounded(rect, rect.height() / 2);
}

void fill(QPainter &painter, const QPainterPath &path, const QBrush &brush)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, brush);
    painter.restore();
}

void outlineInside(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal width)
{
    const qreal inset = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded(rect.adjusted(inset, inset, -inset, -inset), radius - inset));
    painter.restore();
}

} // namespace Shapes
