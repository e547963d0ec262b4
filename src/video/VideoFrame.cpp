/*
 * Turns a stage snapshot into one finished video frame. steps decides from the card and the window
 * count whether the window is captured and sampled, and ripple turns a click's age into a ring's
 * size and fade. compose paints in a fixed order: backdrop, the camera-placed window clipped to
 * the frame, ripples and pointer, captions, and the card last. Later layers cover earlier ones.
 */
#include "video/VideoFrame.h"

#include "video/Backdrop.h"
#include "video/Camera.h"
#include "video/Pointer.h"

#include <QPainter>

namespace VideoFrame {

namespace {

// The 150-pixel caption strip centred in the band below the window frame.
constexpr QRectF kCaptionStrip(0, 1080 - 2.5 - 150, 1920, 150);

// Opacity goes back to 1 afterwards, so later drawing with the same painter is not faded.
void drawImage(QPainter &painter, const QRectF &place, const QImage &image, double opacity)
{
    painter.setOpacity(opacity);
    painter.drawImage(place, image);
    painter.setOpacity(1);
}

} // namespace

Ripple ripple(double age)
{
    // p runs from 0 at the click to 1 at half a second. At age 0.25, p is 0.5, giving radius 16 +
    // 15 = 31 and alpha 0.4 × 0.5 = 0.2; at 0.5 s the alpha reaches 0.
    const double p = 2 * age;
    return Ripple{16 + 30 * p, 0.4 * (1 - p)};
}

Steps steps(const Stage::Snapshot &snapshot, long long lastFrame)
{
    // Capture is skipped only when a card exists at full opacity, since it then covers the whole
    // frame.
    const bool capture = !snapshot.card || snapshot.card->opacity < 1;
    // Sampling needs no card at all, exactly one window, and a written-frame index that is
    // non-negative and a multiple of 5: 0, 5 and 10 qualify, while a negative index never samples.
    const bool sample =
        capture && !snapshot.card && snapshot.windows.size() == 1 && lastFrame >= 0 && lastFrame % 5 == 0;
    return Steps{capture, sample};
}

void compose(QPainter &painter, const Stage::Snapshot &snapshot, double t, const Camera &camera, const QImage &window,
             const QImage &pointer)
{
    const QRectF frame(QPointF(0, 0), QSizeF(Backdrop::videoSize));
    // Medium quality: bilinear, without the cost of smoothing over several pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a backdrop image the frame falls back to plain black.
    const QImage &background = Backdrop::withWindow();
    if (background.isNull())
        painter.fillRect(frame, Qt::black);
    else
        painter.drawImage(QPointF(0, 0), background);

    if (!window.isNull()) {
        painter.save();
        // The window frame's path clips the captured image, which the camera places and scales, to
        // the frame's outline.
        painter.setClipPath(Backdrop::windowFrame());
        painter.drawImage(camera.windowPlace(), window);
        painter.restore();
    }

    if (snapshot.cursor) {
        // Ripples and pointer centre on the cursor mapped into video coordinates. save/restore
        // keeps the antialiasing, no-pen and brush settings from reaching the captions.
        const QPointF at = camera.toVideo(*snapshot.cursor);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (double click : snapshot.clicks) {
            const Ripple r = ripple(t - click);
            QColor colour = Backdrop::glow;
            colour.setAlphaF(static_cast<float>(r.alpha));
            painter.setBrush(colour);
            painter.drawEllipse(at, r.radius, r.radius);
        }
        painter.restore();
        // Subtracting the tip offset puts the pointer's tip, not its top-left corner, on the
        // cursor.
        if (!pointer.isNull())
            painter.drawImage(at - Pointer::tip(), pointer);
    }

    // Captions share one strip in snapshot order, later over earlier; the card is drawn last
    // across the whole frame.
    for (const Stage::Shown &caption : snapshot.captions)
        drawImage(painter, kCaptionStrip, caption.image, caption.opacity);
    if (snapshot.card)
        drawImage(painter, frame, snapshot.card->image, snapshot.card->opacity);
}

} // namespace VideoFrame
