#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

class QPainter;

// The fixed look of the demo video: a dark blue gradient with a soft glow over the 1920 x 1080 frame,
// and the frame with curved corners the recorded window sits in. Places are video pixels from the
// top-left corner.
namespace Backdrop {

inline constexpr QSize videoSize(1920, 1080);
// The recorded window fills this at zoom 1: its 1120 x 700 points at 1.25 pixels each.
inline constexpr QRectF windowRect(260, 50, 1400, 875);

inline const QColor top = QColor::fromRgbF(0.075f, 0.086f, 0.2f);
inline const QColor bottom = QColor::fromRgbF(0.043f, 0.051f, 0.094f);
inline const QColor glow = QColor::fromRgbF(0.231f, 0.282f, 0.867f, 0.45f);
inline const QColor soft = QColor::fromRgbF(0.85f, 0.87f, 0.95f);
inline const QColor accentLight = QColor::fromRgbF(0.557f, 0.612f, 1.0f);

// `windowRect` with corners of radius 20: the clip of the window image.
const QPainterPath &windowFrame();

// The gradient and the glow over the whole frame.
void fill(QPainter &painter);

// The background of every video frame: `fill` and the empty window frame with its shadow. Made once;
// null when its bitmap could not be made.
const QImage &withWindow();

// A 1920 x 1080 picture in the video's pixel format, transparent; null when it cannot be made.
QImage canvas(QSize size = videoSize);

} // namespace Backdrop
