#pragma once

#include <QImage>
#include <QPointF>

// The cursor of the video: a white arrow with a black outline and a soft shadow, drawn once.
namespace Pointer {

// The arrow 40 pixels high with its shadow around it; null when it cannot be made.
const QImage &picture();

// Where the arrow's tip lies in `picture()`.
QPointF tip();

} // namespace Pointer
