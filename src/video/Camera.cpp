/*
 * Eases the video's view of the window toward the stage's zoom and focus, and maps window points
 * to video pixels. `following` closes a share of the gap given by `step`, and `origin` keeps the
 * visible region inside the 1120 x 700 window. `windowPlace` and `toVideo` both derive from
 * `origin` and `scale`, so the placed image and every mapped point agree.
 */
#include "video/Camera.h"

#include "video/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWindowWidth = 1120;
constexpr double kWindowHeight = 700;

} // namespace

// At dt = 1/30 this gives 1 - e^-0.107 ≈ 0.10, about a tenth of the remaining gap per frame; at dt
// = 1 it gives ≈ 0.96.
double Camera::step(double dt) { return 1 - std::exp(-3.2 * dt); }

Camera Camera::following(double targetZoom, QPointF targetFocus, double dt) const
{
    const double k = step(dt);
    return Camera{zoom + (targetZoom - zoom) * k, focus + (targetFocus - focus) * k};
}

QPointF Camera::origin() const
{
    // At zoom 2 the visible region is 560 x 350; a focus of (1000, 600) gives x = min(720, 560) =
    // 560 and y = min(425, 350) = 350.
    const double width = kWindowWidth / zoom;
    const double height = kWindowHeight / zoom;
    // Raised to 0 first, then lowered to the far edge, as a zoom below 1 would leave no room.
    const double x = std::min(std::max(focus.x() - width / 2, 0.0), kWindowWidth - width);
    const double y = std::min(std::max(focus.y() - height / 2, 0.0), kWindowHeight - height);
    return QPointF(x, y);
}

QRectF Camera::windowPlace() const
{
    const double s = scale();
    const QPointF o = origin();
    const QPointF frame = Backdrop::windowRect.topLeft();
    // Shifts the scaled window so the origin point lands on the frame's top-left; at zoom 1 with
    // origin (0, 0) this is exactly `windowRect`.
    return QRectF(frame.x() - o.x() * s, frame.y() - o.y() * s, kWindowWidth * s, kWindowHeight * s);
}

QPointF Camera::toVideo(QPointF windowPoint) const
{
    return Backdrop::windowRect.topLeft() + (windowPoint - origin()) * scale();
}
