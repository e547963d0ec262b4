/*
 * Tests the parts that turn one recorded moment into a video frame. Camera eases its zoom and
 * focus towards a target and maps window points into the frame, and VideoFrame::ripple sizes the
 * click mark by age. VideoFrame::steps decides from a Stage snapshot whether a frame is captured
 * and sampled. VideoFrame::compose paints the window image, ripple, pointer, captions and card
 * over Backdrop::canvas. The pixel tests feed solid-colour window images at twice the 1120 x 700
 * window and read colours back from the composed frame.
 */
#include "video/Backdrop.h"
#include "video/Camera.h"
#include "video/Pointer.h"
#include "video/VideoFrame.h"

#include "Pictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The table fits k = 1 - exp(-3.2 dt): dt 1/30 gives 1 - exp(-0.1067) ≈ 0.10118, and dt 0 leaves
// the camera where it is.
TEST(Camera, EasesTowardsTheStageWithATimeConstantOfAThirdOfASecond)
{
    struct Case
    {
        double dt, k;
    };
    // The very first frame counts as one second; later ones as the time since the last.
    for (const Case &c : {Case{1, 0.95924}, Case{1.0 / 30, 0.10118}, Case{0.1, 0.27385}, Case{0, 0}})
        EXPECT_NEAR(Camera::step(c.dt), c.k, 1e-5) << "dt " << c.dt;

    const double k = 1 - std::exp(-3.2);
    // A default camera starts at zoom 1 on the window centre (560, 350), so one full step towards
    // zoom 2 and point (0, 700) covers the fraction k of each gap.
    const Camera first = Camera{}.following(2, QPointF(0, 700), 1);
    EXPECT_NEAR(first.zoom, 1 + k, 1e-9);
    EXPECT_NEAR(first.focus.x(), 560 * (1 - k), 1e-9);
    EXPECT_NEAR(first.focus.y(), 350 + 350 * k, 1e-9);
    // A later frame closes the same fraction of the gap that remains.
    const Camera next = first.following(2, QPointF(0, 700), 1.0 / 30);
    EXPECT_NEAR(next.zoom, first.zoom + (2 - first.zoom) * 0.10118, 1e-5);
}

// At zoom z the window is drawn at scale 1.25 z from (260, 50) less the origin times that scale.
// The origin is the focus minus half the visible part, held inside the window. For zoom 1.5 at
// (900, 100) the visible width is 746.7, so the origin is held at 373.3 across and 0 down, and the
// scale is 1.875.
TEST(Camera, PlacesTheWindowAndTheCursorInTheVideo)
{
    struct Case
    {
        double zoom;
        QPointF focus;
        QPointF origin;
        QRectF place;
        QPointF cursorAt560x350;
    };
    const Case cases[] = {
        // Zoom 1 fills the frame whatever the focus.
        {1, QPointF(560, 350), QPointF(0, 0), QRectF(260, 50, 1400, 875), QPointF(960, 487.5)},
        {1, QPointF(0, 0), QPointF(0, 0), QRectF(260, 50, 1400, 875), QPointF(960, 487.5)},
        {1, QPointF(1120, 700), QPointF(0, 0), QRectF(260, 50, 1400, 875), QPointF(960, 487.5)},
        // Zoom 2 shows a quarter of the window, kept within it.
        {2, QPointF(0, 0), QPointF(0, 0), QRectF(260, 50, 2800, 1750), QPointF(1660, 925)},
        {2, QPointF(1120, 700), QPointF(560, 350), QRectF(-1140, -825, 2800, 1750), QPointF(260, 50)},
        {2, QPointF(560, 350), QPointF(280, 175), QRectF(-440, -387.5, 2800, 1750), QPointF(960, 487.5)},
        {1.5, QPointF(900, 100), QPointF(1120 - 1120 / 1.5, 0),
         QRectF(260 - (1120 - 1120 / 1.5) * 1.875, 50, 2100, 1312.5),
         QPointF(260 + (560 - (1120 - 1120 / 1.5)) * 1.875, 50 + 350 * 1.875)},
    };
    for (const Case &c : cases) {
        const Camera camera{c.zoom, c.focus};
        const std::string what = "zoom " + std::to_string(c.zoom) + " focus " + std::to_string(c.focus.x()) + ","
            + std::to_string(c.focus.y());
        EXPECT_NEAR(camera.origin().x(), c.origin.x(), 1e-9) << what;
        EXPECT_NEAR(camera.origin().y(), c.origin.y(), 1e-9) << what;
        const QRectF place = camera.windowPlace();
        EXPECT_NEAR(place.x(), c.place.x(), 1e-9) << what;
        EXPECT_NEAR(place.y(), c.place.y(), 1e-9) << what;
        EXPECT_NEAR(place.width(), c.place.width(), 1e-9) << what;
        EXPECT_NEAR(place.height(), c.place.height(), 1e-9) << what;
        const QPointF cursor = camera.toVideo(QPointF(560, 350));
        EXPECT_NEAR(cursor.x(), c.cursorAt560x350.x(), 1e-9) << what;
        EXPECT_NEAR(cursor.y(), c.cursorAt560x350.y(), 1e-9) << what;
    }
}

// Radius grows as 16 + 60 × age and alpha falls as 0.4 × (1 - age / 0.5): at 0.25 s that is 31 and
// 0.2.
TEST(VideoFrameRipple, GrowsAndFadesOverHalfASecond)
{
    struct Case
    {
        double age, radius, alpha;
    };
    for (const Case &c : {Case{0, 16, 0.4}, Case{0.25, 31, 0.2}, Case{0.45, 43, 0.04}}) {
        EXPECT_NEAR(VideoFrame::ripple(c.age).radius, c.radius, 1e-9) << c.age;
        EXPECT_NEAR(VideoFrame::ripple(c.age).alpha, c.alpha, 1e-9) << c.age;
    }
}

// Only the number of window entries matters to the callers, so the pointers are left null; a card
// is a 4 x 4 image at the given opacity.
Stage::Snapshot snapshotWith(int windows, std::optional<double> cardOpacity)
{
    Stage::Snapshot snapshot;
    for (int i = 0; i < windows; ++i)
        snapshot.windows.append(QPointer<QWidget>());
    if (cardOpacity) {
        QImage card(4, 4, QImage::Format_ARGB32_Premultiplied);
        snapshot.card = Stage::Shown{card, *cardOpacity};
    }
    return snapshot;
}

// The rows show capture is skipped only under a fully opaque card. Sampling needs one window, no
// card and a last frame that is a multiple of 5, so -1 and 11 fail while 0 and 10 pass.
TEST(VideoFrameSteps, CaptureUnlessACardCoversAllAndSampleOnlyThePlainWindow)
{
    struct Case
    {
        const char *what;
        int windows;
        std::optional<double> card;
        long long lastFrame;
        bool capture, sample;
    };
    const Case cases[] = {
        {"first frame", 1, {}, -1, true, false},  {"slot 0 written", 1, {}, 0, true, true},
        {"every fifth", 1, {}, 10, true, true},   {"between", 1, {}, 11, true, false},
        {"half a card", 1, 0.5, 10, true, false}, {"full card", 1, 1.0, 10, false, false},
        {"sheet", 2, {}, 10, true, false},
    };
    for (const Case &c : cases) {
        const VideoFrame::Steps steps = VideoFrame::steps(snapshotWith(c.windows, c.card), c.lastFrame);
        EXPECT_EQ(steps.capture, c.capture) << c.what;
        EXPECT_EQ(steps.sample, c.sample) << c.what;
    }
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Paints onto a fresh backdrop canvas with the real pointer picture, so every pixel test sees what
// a recorded frame would.
QImage composed(const Stage::Snapshot &snapshot, double t, const Camera &camera, const QImage &window)
{
    QImage frame = Backdrop::canvas();
    QPainter painter(&frame);
    VideoFrame::compose(painter, snapshot, t, camera, window, Pointer::picture());
    return frame;
}

// At zoom 1 the window covers x 260 to 1660 and y 50 to 925. Points just inside are red and points
// just outside are not, and (261, 51) fails because the corner is rounded.
TEST(VideoFrameCompose, WindowFillsTheFrameWithinItsCurvedCorners)
{
    const QImage window = solid(QSize(2240, 1400), Qt::red);
    const QImage frame = composed(snapshotWith(1, {}), 0, Camera{}, window);
    keep(frame, QStringLiteral("compose-window"));
    for (const QPoint in : {QPoint(960, 500), QPoint(261, 500), QPoint(1658, 500), QPoint(960, 51), QPoint(960, 923)})
        EXPECT_EQ(frame.pixelColor(in), QColor(Qt::red)) << in.x() << "," << in.y();
    for (const QPoint out : {QPoint(258, 500), QPoint(1661, 500), QPoint(960, 48), QPoint(960, 926), QPoint(261, 51)})
        EXPECT_NE(frame.pixelColor(out), QColor(Qt::red)) << out.x() << "," << out.y();
}

// Zoom 2 at the bottom right sets the origin to (560, 350), whose visible quarter lies wholly in
// the image's right half. At (0, 0) only the blue left half can show.
TEST(VideoFrameCompose, ZoomShowsThePartOfTheWindowAroundTheFocus)
{
    // Left half blue, right half green: zoomed on the right bottom, only green shows.
    QImage window = solid(QSize(2240, 1400), Qt::blue);
    {
        QPainter painter(&window);
        painter.fillRect(1120, 0, 1120, 1400, Qt::green);
    }
    const QImage frame = composed(snapshotWith(1, {}), 0, Camera{2, QPointF(1120, 700)}, window);
    for (const QPoint at : {QPoint(270, 60), QPoint(960, 500), QPoint(1650, 915)})
        EXPECT_EQ(frame.pixelColor(at), QColor(Qt::green)) << at.x() << "," << at.y();
    const QImage left = composed(snapshotWith(1, {}), 0, Camera{2, QPointF(0, 0)}, window);
    EXPECT_EQ(left.pixelColor(270, 60), QColor(Qt::blue));
    EXPECT_EQ(left.pixelColor(1650, 915), QColor(Qt::blue));
}

// The window is black so the ripple's glow and the white arrow stand out against it.
TEST(VideoFrameCompose, RippleCursorCaptionAndCardGoOverTheWindow)
{
    const QImage window = solid(QSize(2240, 1400), Qt::black);
    Stage::Snapshot snapshot = snapshotWith(1, {});
    snapshot.cursor = QPointF(560, 350); // (960, 487.5) in the video
    const QImage plain = composed(snapshot, 10, Camera{}, window);
    // At t = 10 a click at 9.75 is 0.25 s old, so its ripple has radius 31 and alpha 0.2.
    snapshot.clicks = {9.75};
    const QImage clicked = composed(snapshot, 10, Camera{}, window);
    keep(clicked, QStringLiteral("compose-click"));
    // Left of the cursor, inside the 31-pixel ripple and outside the arrow: the glow at alpha 0.2.
    const QColor ripple = clicked.pixelColor(960 - 25, 487);
    // A glow whose blue channel is 0.867 of full, drawn at alpha 0.2 over black, reads about 44.
    EXPECT_NEAR(ripple.blue(), 0.867 * 255 * 0.2, 2.5);
    EXPECT_EQ(clicked.pixelColor(960 - 35, 487), QColor(Qt::black));
    EXPECT_EQ(plain.pixelColor(960 - 25, 487), QColor(Qt::black));
    // The arrow's white body lies just below and right of its tip.
    EXPECT_EQ(plain.pixelColor(963, 500), QColor(Qt::white));

    // A white caption at opacity 0.5 should land halfway between the pixel beneath and white.
    snapshot.captions = {Stage::Shown{solid(QSize(1920, 150), Qt::white), 0.5}};
    const QImage captioned = composed(snapshot, 10, Camera{}, window);
    const QColor strip = captioned.pixelColor(960, 1000);
    const QColor under = plain.pixelColor(960, 1000);
    EXPECT_NEAR(strip.red(), (under.red() + 255) / 2, 2);
    EXPECT_EQ(captioned.pixelColor(960, 926), plain.pixelColor(960, 926)) << "the strip starts at row 927.5";

    // An opaque card should hide everything beneath it, corner to corner.
    snapshot.card = Stage::Shown{solid(QSize(1920, 1080), Qt::yellow), 1};
    const QImage carded = composed(snapshot, 10, Camera{}, window);
    for (const QPoint at : {QPoint(0, 0), QPoint(960, 487), QPoint(960, 1000), QPoint(1919, 1079)})
        EXPECT_EQ(carded.pixelColor(at), QColor(Qt::yellow));
}

} // namespace
