#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;

// Draws the soft shadow `path` would cast: the shape in `colour`, moved by `offset` and blurred by
// `blur` pixels, under whatever the painter draws next.
void drawShadow(QPainter &painter, const QPainterPath &path, QPointF offset, qreal blur, const QColor &colour);
