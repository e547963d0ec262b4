#pragma once

#include "video/Stage.h"

struct Camera;
class QPainter;

// One frame of the demo video drawn from a stage snapshot, apart from the capture and the encoder.
namespace VideoFrame {

// A click's ripple around the cursor, growing and fading over half a second.
struct Ripple
{
    double radius;
    double alpha;
};
Ripple ripple(double age);

// What a frame needs of the window: whether it is captured at all (not under a fully opaque card)
// and whether it counts towards the bad-frame sample (no card, no sheet, every fifth written frame).
struct Steps
{
    bool capture;
    bool sample;
};
Steps steps(const Stage::Snapshot &snapshot, long long lastFrame);

// Draws the frame for stage time `t`: background, the window image (null: none) through the camera,
// ripples and pointer (null: no pointer), captions, card.
void compose(QPainter &painter, const Stage::Snapshot &snapshot, double t, const Camera &camera, const QImage &window,
             const QImage &pointer);

} // namespace VideoFrame
