/*
 * Tests Stage, which turns scripted cursor moves, clicks, captions, cards and zoom into snapshots
 * for a given time. Most tests build the stage on a clock the test sets by hand. They call the
 * scripting methods at one time and read snapshot() at others, so easing, fades and expiry are
 * checked as plain numbers. The static position() and Fade::opacity() are checked directly. The
 * window tests use real widgets and refreshWindows() to follow the window list.
 */
#include "video/Stage.h"

#include "fixtures/WaitFor.h"
#include "Pictures.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A stage whose clock the test sets.
struct StageOnClock
{
    QWidget window;
    double time = 0;
    // window and time are declared before stage, so both exist when it is built. The clock lambda
    // reads time through this, so setting time moves the stage's clock.
    Stage stage{&window, [this] { return time; }};
};

void expectPoint(QPointF actual, QPointF expected, const std::string &what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

TEST(StageMove, EasesInAndOutOverItsDuration)
{
    struct Case
    {
        double start, duration, t, fraction;
    };
    // The fractions fit 4u³ before halfway and 1 − 4(1 − u)³ after, where u is elapsed time over
    // duration: u = 0.25 gives 0.0625 and u = 0.75 gives 0.9375. Before the start the point stays
    // at its origin, and past the end it stays at its target. A zero or negative duration goes
    // straight to the target.
    const Case cases[] = {
        {0, 1, 0.25, 0.0625}, {0, 1, 0.5, 0.5}, {0, 1, 0.75, 0.9375}, {0, 1, 1, 1}, {0, 1, 3, 1},
        {2, 1, 1.5, 0},       {2, 1, 2, 0},     {0, 0, 0, 1},         {5, 0, 1, 1}, {0, -1, 0, 1},
    };
    for (const Case &c : cases) {
        const Stage::Move move{QPointF(100, 200), QPointF(500, 600), c.start, c.duration};
        expectPoint(Stage::position(move, c.t), QPointF(100, 200) + QPointF(400, 400) * c.fraction,
                    "start " + std::to_string(c.start) + " duration " + std::to_string(c.duration) + " at "
                        + std::to_string(c.t));
    }
}

TEST(StageMove, AnInterruptedMovementGoesOnFromThePointReached)
{
    StageOnClock s;
    s.stage.placeCursor(QPointF(0, 0));
    s.stage.move(QPointF(400, 0), 1);
    // Halfway through the 1 s move the ease gives 0.5, so the cursor is at (200, 0).
    s.time = 0.5;
    const QPointF reached = *s.stage.snapshot(0.5).cursor;
    expectPoint(reached, QPointF(200, 0), "halfway");
    s.stage.move(QPointF(200, 300), 1);
    expectPoint(*s.stage.snapshot(0.5).cursor, reached, "the new movement starts where the old one was");
    // 0.1 ms into the new move toward (200, 300), the ease gives about 300 × 4 × 0.0001³ ≈ 1.2e-9
    // points, well under the bound.
    const QPointF moved = *s.stage.snapshot(0.5001).cursor - reached;
    EXPECT_LT(std::hypot(moved.x(), moved.y()), 1e-6) << "and moves off slowly";
    expectPoint(*s.stage.snapshot(1.5).cursor, QPointF(200, 300), "at its end");
    expectPoint(s.stage.moveTarget(), QPointF(200, 300), "target");
}

TEST(StageCursor, IsHiddenUntilPlacedOrMoved)
{
    StageOnClock s;
    // Before any placement the snapshot holds no cursor at all.
    EXPECT_FALSE(s.stage.snapshot(0).cursor);
    s.stage.placeCursor(QPointF(30, 40));
    expectPoint(*s.stage.snapshot(0).cursor, QPointF(30, 40), "placed");
}

TEST(StageFade, OpacityOverTime)
{
    const QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    struct Case
    {
        bool hasImage;
        double from, duration;
        bool showing;
        double t, opacity;
    };
    // The fade is linear: from 1 over 2 s, t = 2 is halfway, giving 0.5. Before `from`, a fade-in
    // shows 0 and a fade-out shows 1. A zero duration jumps straight to the end, and with no image
    // the opacity stays 0.
    const Case cases[] = {
        {true, 1, 2, true, 0, 0},    {true, 1, 2, true, 2, 0.5}, {true, 1, 2, true, 4, 1},
        {true, 1, 2, false, 2, 0.5}, {true, 1, 2, false, 3, 0},  {true, 1, 2, false, 0, 1},
        {true, 1, 0, true, 0, 1},    {true, 1, 0, false, 0, 0},  {false, 1, 2, true, 4, 0},
    };
    for (const Case &c : cases) {
        const Stage::Fade fade{c.hasImage ? image : QImage(), c.from, c.duration, c.showing};
        EXPECT_DOUBLE_EQ(fade.opacity(c.t), c.opacity)
            << "from " << c.from << " duration " << c.duration << (c.showing ? " in" : " out") << " at " << c.t;
        EXPECT_EQ(fade.visibleAt(c.t), c.opacity > 0);
    }
}

TEST(StageCard, ShowsAtOnceOrFadesAndHides)
{
    StageOnClock s;
    QImage card(8, 8, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::red);
    s.time = 1;
    s.stage.showCard(card, 0);
    ASSERT_TRUE(s.stage.snapshot(1).card);
    EXPECT_DOUBLE_EQ(s.stage.snapshot(1).card->opacity, 1);

    s.time = 2;
    s.stage.hideCard(0.7);
    // Hidden at 2 over 0.7 s, 2.35 is halfway, and by 2.7 the card is gone from the snapshot.
    EXPECT_NEAR(s.stage.snapshot(2.35).card->opacity, 0.5, 1e-9);
    EXPECT_FALSE(s.stage.snapshot(2.7).card);

    // Showing it again at time 2 over 0.7 s fades in from 0, so 2.35 gives 0.5 again.
    s.stage.showCard(card, 0.7);
    EXPECT_NEAR(s.stage.snapshot(2.35).card->opacity, 0.5, 1e-9);
    s.stage.showCard(QImage(), 0);
    EXPECT_FALSE(s.stage.snapshot(2).card) << "no image: no card, at once";
}

// The opacities of the captions a snapshot holds, the fading-out one first.
std::vector<double> captionOpacities(const Stage &stage, double t)
{
    std::vector<double> opacities;
    for (const Stage::Shown &shown : stage.snapshot(t).captions)
        opacities.push_back(std::round(shown.opacity * 1000) / 1000);
    return opacities;
}

TEST(StageCaption, CrossFadesOneCaptionIntoTheNext)
{
    StageOnClock s;
    s.time = 1;
    s.stage.caption(QStringLiteral("First"));
    const QImage first = s.stage.snapshot(2).captions.at(0).image;
    struct Case
    {
        double t;
        std::vector<double> opacities;
    };
    // The first starts at once and takes 0.35 s.
    for (const Case &c : {Case{1, {}}, Case{1.175, {0.5}}, Case{1.35, {1}}, Case{5, {1}}})
        EXPECT_EQ(captionOpacities(s.stage, c.t), c.opacities) << "first caption at " << c.t;

    // The second waits while the first fades out over 0.25 s.
    s.time = 10;
    s.stage.caption(QStringLiteral("Second"));
    // The first caption fades out from 10 to 10.25. The second then fades in over 0.35 s, so
    // 10.425 = 10.25 + 0.175 is its halfway point.
    for (const Case &c : {Case{10, {1}}, Case{10.125, {0.5}}, Case{10.25, {}}, Case{10.425, {0.5}}, Case{11, {1}}})
        EXPECT_EQ(captionOpacities(s.stage, c.t), c.opacities) << "second caption at " << c.t;
    // At 10.1 the one caption listed is still the first one's picture.
    EXPECT_EQ(s.stage.snapshot(10.1).captions.at(0).image, first);

    // No text fades the caption out and shows nothing after it.
    s.time = 20;
    s.stage.caption(std::nullopt);
    for (const Case &c : {Case{20.125, {0.5}}, Case{20.25, {}}, Case{30, {}}})
        EXPECT_EQ(captionOpacities(s.stage, c.t), c.opacities) << "no caption at " << c.t;
}

TEST(StageCaption, OneReplacedWhileFadingInFadesOutFromFullOpacity)
{
    StageOnClock s;
    s.stage.caption(QStringLiteral("First"));
    s.time = 0.1;
    s.stage.caption(QStringLiteral("Second"));
    // Replaced at 0.1, the first caption shows at 1 instead of its partial fade-in value. It then
    // fades out until 0.35, when the second starts fading in, and the second is half in at 0.525.
    EXPECT_EQ(captionOpacities(s.stage, 0.1), std::vector<double>{1});
    EXPECT_EQ(captionOpacities(s.stage, 0.35 + 0.175), std::vector<double>{0.5});
}

TEST(StageClicks, AreShownForHalfASecond)
{
    StageOnClock s;
    s.time = 1;
    s.stage.click();
    s.time = 1.2;
    s.stage.click();
    struct Case
    {
        double t;
        std::vector<double> clicks;
    };
    // Each click lists its start time for 0.5 s from that start. 1.5 drops the click from 1 while
    // 1.4999 keeps it, and by 1.75 the click from 1.2 has ended as well.
    for (const Case &c : {Case{0.99, {}}, Case{1, {1}}, Case{1.3, {1, 1.2}}, Case{1.4999, {1, 1.2}}, Case{1.5, {1.2}},
                          Case{1.75, {}}}) {
        EXPECT_EQ(s.stage.snapshot(c.t).clicks, c.clicks) << "at " << c.t;
    }
}

TEST(StageFocus, FollowsTheCursorUnlessOneIsAsked)
{
    StageOnClock s;
    // Without placement the cursor starts at (900, 560), and the focus follows it even while
    // hidden.
    expectPoint(s.stage.snapshot(0).focus, QPointF(900, 560), "hidden cursor at its start point");
    s.stage.move(QPointF(100, 60), 1);
    // Moving from (900, 560) to (100, 60) over 1 s, the halfway point is (500, 310).
    expectPoint(s.stage.snapshot(0.5).focus, QPointF(500, 310), "eased cursor");
    s.stage.setZoom(2, QPointF(300, 200));
    const Stage::Snapshot zoomed = s.stage.snapshot(0.5);
    EXPECT_EQ(zoomed.zoom, 2);
    expectPoint(zoomed.focus, QPointF(300, 200), "asked focus");
    // With no focus point the stage follows the cursor again, which has reached (100, 60) by 1 s.
    s.stage.setZoom(1.5, std::nullopt);
    expectPoint(s.stage.snapshot(1).focus, QPointF(100, 60), "back to the cursor");
}

TEST(StageWindows, ListsAVisibleSheetFirstAndKeepsTheLastListWhenTheWindowGoes)
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(160, 100, 1120, 700);
    window->show();
    Stage stage(window.get());
    EXPECT_EQ(stage.snapshot(0).bounds, QRect(160, 100, 1120, 700));
    ASSERT_EQ(stage.snapshot(0).windows.size(), 1);

    auto *sheet = new QDialog(window.get());
    sheet->open();
    ASSERT_TRUE(waitFor([&] { return sheet->isVisible(); }));
    stage.refreshWindows();
    Stage::Windows windows = stage.snapshot(0).windows;
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.at(0), sheet);
    EXPECT_EQ(windows.at(1), window.get());

    sheet->close();
    window->setGeometry(200, 120, 1120, 700);
    stage.refreshWindows();
    EXPECT_EQ(stage.snapshot(0).windows, Stage::Windows{window.get()});
    EXPECT_EQ(stage.snapshot(0).bounds, QRect(200, 120, 1120, 700));

    // After the window is destroyed, refreshing keeps the last list length and bounds rather than
    // emptying them.
    window.reset();
    stage.refreshWindows();
    EXPECT_EQ(stage.snapshot(0).windows.size(), 1);
    EXPECT_EQ(stage.snapshot(0).bounds, QRect(200, 120, 1120, 700));
}

TEST(StageClock, CountsSecondsFromTheStagesMaking)
{
    QWidget window;
    Stage stage(&window);
    // The default clock counts real seconds from the stage's making, so it starts near zero and
    // grows.
    const double first = stage.now();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1);
    EXPECT_TRUE(waitFor([&] { return stage.now() >= first + 0.05; }));
}

} // namespace
