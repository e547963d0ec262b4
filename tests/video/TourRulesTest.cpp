/*
 * Tests the rules a scripted tour follows, each table-driven with SCOPED_TRACE naming the failing
 * row. The rules cover whether a view's frame counts as on screen, where the pointer aims inside a
 * frame and how long a pointer hop lasts. They also cover how far a pane scrolls, when a view near
 * the bottom must be scrolled into view, and which plan titles the tour picks. Every rule is
 * called with plain values, so no window or model is needed.
 */
#include "video/TourRules.h"

#include <QtMath>

#include <limits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The same 1120 x 700 size TourScriptTest gives the recording window.
constexpr QSizeF window(1120, 700);

// A 10 x 10 frame centred on the point.
QRectF around(double x, double y)
{
    return QRectF(x - 5, y - 5, 10, 10);
}

// With 10-point frames the cases pin the centre to at least 4 points in from the left and top,
// where 4 itself passes, and more than 4 in from the right and bottom, where 1116 and 696 fail.
TEST(TourRulesTest, OnScreenKeepsFourPointsFromTheEdges)
{
    const struct
    {
        QRectF frame;
        bool onScreen;
    } cases[] = {
        {around(560, 350), true},
        {around(3, 350), false},
        {around(4, 350), true},
        {around(560, 4), true},
        {around(560, 3.5), false},
        // The right and bottom edges are outside.
        {around(1116, 350), false},
        {around(1115.5, 350), true},
        {around(560, 696), false},
        {around(560, 695.9), true},
        // Scrolled far out of its pane.
        {QRectF(300, 1400, 600, 44), false},
        {QRectF(300, -200, 600, 44), false},
    };
    // Both coordinates are traced because the rows differ in either one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame.center().x());
        SCOPED_TRACE(c.frame.center().y());
        EXPECT_EQ(TourRules::isOnScreen(c.frame, window), c.onScreen);
    }
}

// With the flag set the aim sits 8 across and 9 down from the frame's top left, so (300, 200)
// gives (308, 209); without it the aim is the frame's centre.
TEST(TourRulesTest, AimPoints)
{
    EXPECT_EQ(TourRules::aimPoint(QRectF(300, 200, 600, 44), true), QPointF(308, 209));
    EXPECT_EQ(TourRules::aimPoint(QRectF(300, 200, 600, 44), false), QPointF(600, 222));
    EXPECT_EQ(TourRules::aimPoint(QRectF(10, 20, 5, 5), false), QPointF(12.5, 22.5));
}

// The rows fit distance / 800 seconds held between 0.4 and 1.0: 400 points give 0.5, the
// 300-by-400 diagonal of 500 points gives 0.625, and 200 points (0.25) are raised to 0.4.
TEST(TourRulesTest, TravelTimes)
{
    const QPointF start(100, 100);
    const struct
    {
        QPointF to;
        double seconds;
    } cases[] = {
        {start, 0.4},                  // no distance: the shortest hop
        {QPointF(100, 300), 0.4},      // 200 points: still the shortest
        {QPointF(500, 100), 0.5},      // 400 points
        {QPointF(580, 740), 1.0},      // 800 points
        {QPointF(2100, 100), 1.0},     // 2,000 points: the longest
        {QPointF(400, 500), 0.625},    // 500 points on a diagonal
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.x());
        EXPECT_DOUBLE_EQ(TourRules::travelTime(start, c.to), c.seconds);
    }
}

// No distance scrolls to the bottom, document minus clip (2000 - 600 = 1400); otherwise current
// plus distance is held within 0 and that bottom, so 100 + 250 gives 350 and 100 - 300 gives 0. A
// document shorter than its clip can only sit at 0.
TEST(TourRulesTest, ScrollTargets)
{
    // The most negative double, to show an extreme distance still lands on the top and not past
    // it.
    const double top = std::numeric_limits<double>::lowest();
    const struct
    {
        double current;
        double document;
        double clip;
        std::optional<double> distance;
        double target;
    } cases[] = {
        {0, 2000, 600, std::nullopt, 1400},
        {100, 2000, 600, -300, 0},
        {100, 2000, 600, 5000, 1400},
        {100, 2000, 600, 250, 350},
        {900, 2000, 600, top, 0},
        {0, 400, 600, std::nullopt, 0},
        {0, 400, 600, 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.distance.value_or(-1));
        EXPECT_DOUBLE_EQ(TourRules::scrollTarget(c.current, c.document, c.clip, c.distance), c.target);
    }
}

// A frame whose bottom reaches past 80 points above the window's foot gets a distance that brings
// its centre to mid-height: centre 577 + 22 = 599, minus 350, gives 249, and 1222 - 350 gives 872.
// Frames above the window are never revealed.
TEST(TourRulesTest, RevealOnlyViewsInTheBottomBand)
{
    const double height = 700;
    const struct
    {
        QRectF frame;
        std::optional<double> distance;
    } cases[] = {
        {QRectF(300, 576, 600, 44), std::nullopt},  // ends exactly 80 points above the bottom
        {QRectF(300, 577, 600, 44), 249},           // one point lower
        {QRectF(300, 1200, 600, 44), 872},          // below the window
        {QRectF(300, 100, 600, 44), std::nullopt},  // comfortably visible
        {QRectF(300, -400, 600, 44), std::nullopt}, // above the visible part
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame.y());
        EXPECT_EQ(TourRules::revealDistance(c.frame, height), c.distance);
    }
}

// The picks are the first title, then the first title holding " history" with a blank and lower
// case, then the first holding "cache" in any case, always in that order. A rule with no match
// adds nothing, and a title matching several rules is added once for each.
TEST(TourRulesTest, PlanPicks)
{
    const struct
    {
        const char *name;
        QStringList titles;
        QStringList picks;
    } cases[] = {
        {"none", {}, {}},
        {"the first only", {u"Recent items"_s, u"Quick Look thumbnails"_s}, {u"Recent items"_s}},
        {"first, history, cache",
         {u"Recent items"_s, u"Safari history"_s, u"Chrome history"_s, u"Font cache"_s, u"Other cache"_s},
         {u"Recent items"_s, u"Safari history"_s, u"Font cache"_s}},
        // The first plan matches rule 2 too and is picked twice.
        {"first is a history", {u"Safari history"_s, u"Web cache"_s},
         {u"Safari history"_s, u"Safari history"_s, u"Web cache"_s}},
        // A history needs the blank and the lower-case word.
        {"History alone", {u"Recent items"_s, u"History"_s, u"Safari History"_s, u"Safari-history"_s},
         {u"Recent items"_s}},
        // Cache in any case.
        {"capital Cache", {u"Recent items"_s, u"QuickLook Cache"_s}, {u"Recent items"_s, u"QuickLook Cache"_s}},
        {"CACHES inside", {u"Recent items"_s, u"Browser CACHES"_s}, {u"Recent items"_s, u"Browser CACHES"_s}},
        // One plan that is everything.
        {"all three", {u"Cache history"_s}, {u"Cache history"_s, u"Cache history"_s, u"Cache history"_s}},
        {"history after cache", {u"A"_s, u"Disk cache"_s, u"Edge history"_s},
         {u"A"_s, u"Edge history"_s, u"Disk cache"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TourRules::planPicks(c.titles), c.picks);
    }
}

} // namespace
