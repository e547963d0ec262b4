#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

class QPainter;

// The rounded shapes the views are drawn on: cards, tiles, badges and capsules.
namespace Shapes {

QPainterPath rounded(const QRectF &rect, qreal radius);
// A rounded rectangle whose radius is half its height.
QPainterPath capsule(const QRectF &rect);

void fill(QPainter &painter, const QPainterPath &path, const QBrush &brush);
// A line drawn inside the shape's edge, so the shape keeps its size.
void outlineInside(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal width = 1.0);

} // namespace Shapes
