#pragma once

#include <QPointF>
#include <QRectF>

// The eased view of the recorded window in the video: how far it is zoomed and which window point
// it centres on. Window points are those of the 1120 x 700 window; video places are pixels from the
// top-left corner of the 1920 x 1080 frame.
struct Camera
{
    double zoom = 1;
    QPointF focus{560, 350};

    // The share of the way to its target the camera covers in `dt` seconds (time constant 1/3.2 s).
    static double step(double dt);
    // The camera `dt` seconds on, following the stage's zoom and focus.
    Camera following(double targetZoom, QPointF targetFocus, double dt) const;

    // Video pixels per window point.
    double scale() const { return 1.25 * zoom; }
    // The top-left window point of the visible region, kept within the window.
    QPointF origin() const;
    // Where the whole window image goes; the window frame clips it.
    QRectF windowPlace() const;
    // The video place of a window point.
    QPointF toVideo(QPointF windowPoint) const;
};
