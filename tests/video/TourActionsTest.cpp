/*
 * Tests the Tour's scripted actions (click, scroll, reveal, frame lookup and scroll-view listing)
 * against a test window and the DemoTargets table of frames reported by name. The fixture's Tour
 * takes a wait callback. fakeTimeTour records each wait and moves the stage's clock by it, so
 * timings read back exactly. realTimeTour runs the event loop until the window's scroll animations
 * stop, so scrolling has landed before values are read. The table is a shared global, cleared
 * before and after each test.
 */
#include "video/Tour.h"

#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "fixtures/WaitFor.h"
#include "video/Stage.h"
#include "widgets/DemoTarget.h"

#include <QApplication>
#include <QDialog>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A 1120 x 700 window, its stage and a tour whose waits only move the stage's clock on.
class TourActionsTest : public testing::Test
{
protected:
    // Members initialise in declared order. The folder of work exists before defaults opens its
    // ini file inside it, and model gets defaults only after defaults is built.
    TourActionsTest()
        : defaults(std::make_unique<QSettings>(work.filePath(u"defaults.ini"_s), QSettings::IniFormat)),
          model(defaults)
    {
        window.resize(1120, 700);
        DemoTargets::table().clear();
    }
    ~TourActionsTest() override { DemoTargets::table().clear(); }

    Tour fakeTimeTour()
    {
        return Tour(model, window, stage, [this](double seconds) {
            waits.push_back(seconds);
            time += seconds;
        });
    }

    // Runs the scroll animations to their end at each wait.
    Tour realTimeTour()
    {
        return Tour(model, window, stage, [this](double) {
            // The seconds are ignored. Each wait lasts until no QPropertyAnimation under the
            // window is running, and the test fails if waitFor gives up.
            EXPECT_TRUE(waitFor([this] {
                const QList<QPropertyAnimation *> animations = window.findChildren<QPropertyAnimation *>();
                return std::ranges::none_of(animations, [](const QPropertyAnimation *animation) {
                    return animation->state() == QAbstractAnimation::Running;
                });
            }));
        });
    }

    QTemporaryDir work;
    Defaults defaults;
    AuditModel model;
    QWidget window;
    double time = 0;
    // time is declared before stage, whose clock reads it through this.
    Stage stage{&window, [this] { return time; }};
    std::vector<double> waits;
};

TEST_F(TourActionsTest, ClicksGlideToTheTargetThenRipple)
{
    const struct
    {
        const char *name;
        QRectF reported; // empty: no entry
        std::optional<QPointF> fallback;
        bool checkbox;
        QPointF start;
        std::optional<QPointF> aim; // none: nothing drawn
        double travel;
    } cases[] = {
        {"centre", QRectF(400, 80, 200, 40), std::nullopt, false, QPointF(500, 100), QPointF(500, 100), 0.4},
        {"check box", QRectF(300, 200, 600, 44), std::nullopt, true, QPointF(308, 609), QPointF(308, 209), 0.5},
        {"far", QRectF(1000, 600, 20, 20), std::nullopt, false, QPointF(10, 10), QPointF(1010, 610), 1.0},
        {"missing, fallback", QRectF(), QPointF(690, 370), false, QPointF(690, 770), QPointF(690, 370), 0.5},
        {"off the window, fallback", QRectF(-20, 300, 40, 40), QPointF(690, 370), false, QPointF(690, 370),
         QPointF(690, 370), 0.4},
        {"missing, no fallback", QRectF(), std::nullopt, true, QPointF(900, 560), std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DemoTargets::table().clear();
        if (!c.reported.isNull())
            DemoTargets::table().insert(u"target"_s, c.reported);
        waits.clear();
        // Moving time on by 10 s per case lets the previous case's click, shown for half a second,
        // expire.
        time += 10;
        stage.placeCursor(c.start);
        const double called = time;

        testing::internal::CaptureStderr();
        fakeTimeTour().click(u"target"_s, c.fallback, c.checkbox);
        const std::string errors = testing::internal::GetCapturedStderr();

        // Missing or off-window targets print the warning even when a fallback is used.
        const bool onScreen = !c.reported.isNull() && c.reported.x() >= 0;
        EXPECT_EQ(errors, onScreen ? "" : "Demo video: no target on screen\n");
        // With no aim, the tour neither waits, nor moves the cursor, nor clicks.
        if (!c.aim) {
            EXPECT_TRUE(waits.empty());
            EXPECT_EQ(stage.moveTarget(), c.start);
            EXPECT_TRUE(stage.snapshot(time).clicks.empty());
            continue;
        }
        EXPECT_EQ(stage.moveTarget(), *c.aim);
        ASSERT_EQ(waits.size(), 2u);
        // The first wait covers the travel plus a 0.15 s dwell; the second is 0.15 s after the
        // click.
        EXPECT_NEAR(waits[0], c.travel + 0.15, 1e-9);
        EXPECT_NEAR(waits[1], 0.15, 1e-9);
        // The ripple starts once the cursor has arrived and dwelt.
        const std::vector<double> clicks = stage.snapshot(time).clicks;
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_NEAR(clicks.front(), called + c.travel + 0.15, 1e-9);
        EXPECT_EQ(*stage.snapshot(time).cursor, *c.aim);
    }
}

TEST_F(TourActionsTest, TheClearButtonIsMovedBySheetOffset)
{
    window.move(100, 100);
    window.show();
    DemoTargets::table().insert(u"clear"_s, QRectF(300, 250, 80, 28));
    DemoTargets::table().insert(u"review"_s, QRectF(300, 250, 80, 28));
    const Tour tour = fakeTimeTour();
    EXPECT_EQ(tour.frame(u"clear"_s), QRectF(300, 250, 80, 28));

    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.resize(500, 400);
    sheet.open();
    sheet.move(260, 140);
    QApplication::processEvents();
    // The offset is the sheet's top-left relative to the window's, in global coordinates, so it
    // holds for whatever placement the platform gives the sheet.
    const QPoint offset = sheet.mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
    ASSERT_NE(offset, QPoint(0, 0));
    EXPECT_EQ(tour.frame(u"clear"_s), QRectF(300, 250, 80, 28).translated(offset));
    // Only the Clear button lives on the sheet.
    EXPECT_EQ(tour.frame(u"review"_s), QRectF(300, 250, 80, 28));
}

// A detail pane right of a 230-point sidebar: a page of `height` points in a 600-point clip.
QScrollArea *page(QWidget *parent, int x, int height)
{
    // The area is frameless, so the viewport fills the full 600-point height and a page of height
    // h scrolls up to h − 600.
    auto *area = new QScrollArea(parent);
    area->setGeometry(x, 100, 500, 600);
    auto *document = new QWidget;
    document->setFixedSize(480, height);
    area->setWidget(document);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

TEST_F(TourActionsTest, ScrollsThePageOfTheDetailPane)
{
    QScrollArea *sidebar = page(&window, 0, 5000);
    QScrollArea *detail = page(&window, 300, 2000);
    window.show();
    QApplication::processEvents();
    const int end = 2000 - detail->viewport()->height();
    ASSERT_EQ(end, 1400);
    const struct
    {
        int from;
        std::optional<double> distance;
        int to;
    } cases[] = {
        {0, std::nullopt, end}, {100, -300, 0}, {100, 5000, end}, {100, 250, 350},
        {900, std::numeric_limits<double>::lowest(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        detail->verticalScrollBar()->setValue(c.from);
        realTimeTour().scroll(c.distance, 0.1);
        EXPECT_EQ(detail->verticalScrollBar()->value(), c.to);
    }
    // The page at x 0 is taller, yet it stays at the top, so only the detail pane was scrolled.
    EXPECT_EQ(sidebar->verticalScrollBar()->value(), 0);
}

TEST_F(TourActionsTest, ScrollChoosesTheTallestShownPageFirstOnATie)
{
    QScrollArea *first = page(&window, 300, 2000);
    QScrollArea *second = page(&window, 600, 2000);
    QScrollArea *hidden = page(&window, 300, 9000);
    window.show();
    hidden->hide();
    QApplication::processEvents();
    // The two shown pages tie at 2000 points and the first one made is scrolled; the taller hidden
    // page is passed over.
    realTimeTour().scroll(std::nullopt, 0.05);
    EXPECT_GT(first->verticalScrollBar()->value(), 0);
    EXPECT_EQ(second->verticalScrollBar()->value(), 0);
    EXPECT_EQ(hidden->verticalScrollBar()->value(), 0);

    // A shorter document than its clip stays at the top.
    QWidget other;
    other.resize(1120, 700);
    QScrollArea *shortPage = page(&other, 300, 300);
    other.show();
    Stage otherStage(&other);
    // The wait does nothing here. A document shorter than its 600-point clip has no range to
    // scroll.
    Tour(model, other, otherStage, [](double) {}).scroll(std::nullopt, 0);
    EXPECT_EQ(shortPage->verticalScrollBar()->value(), 0);
}

TEST_F(TourActionsTest, RevealScrollsOnlyViewsLowInTheWindow)
{
    QScrollArea *detail = page(&window, 300, 3000);
    window.show();
    QApplication::processEvents();
    const struct
    {
        QRectF frame;
        int scrolled;
    } cases[] = {
        {QRectF(300, 576, 600, 44), 0},   // ends 80 points above the bottom
        {QRectF(300, 577, 600, 44), 249}, // one point lower: its middle comes to the window's
        {QRectF(300, 100, 600, 44), 0},
    };
    // The second frame's middle is 577 + 22 = 599, and bringing it to the window's middle at 350
    // scrolls 249.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scrolled);
        detail->verticalScrollBar()->setValue(0);
        DemoTargets::table().insert(u"plan:Safari history"_s, c.frame);
        realTimeTour().reveal(u"plan:Safari history"_s);
        EXPECT_EQ(detail->verticalScrollBar()->value(), c.scrolled);
    }
    // Nothing reported: nothing scrolls.
    waits.clear();
    // No frame is reported for this name, so reveal returns without waiting.
    fakeTimeTour().reveal(u"plan:Chrome history"_s);
    EXPECT_TRUE(waits.empty());
}

TEST_F(TourActionsTest, ScrollViewsAreListedDepthFirst)
{
    QWidget root;
    auto *outer = new QScrollArea(&root);
    auto *inside = new QWidget;
    auto *nested = new QScrollArea(inside);
    outer->setWidget(inside);
    auto *after = new QScrollArea(&root);
    // A sheet is a window of its own.
    auto *sheet = new QDialog(&root);
    new QScrollArea(sheet);
    // The listing is depth first: outer, then nested inside its page, then after. The sheet's area
    // is left out, and a scroll area passed in lists itself.
    EXPECT_EQ(Tour::scrollViews(&root), (QList<QScrollArea *>{outer, nested, after}));
    EXPECT_EQ(Tour::scrollViews(nested), QList<QScrollArea *>{nested});
}

} // namespace
