/*
 * Tests demoTarget and the DemoTargets table. While recording, a widget tagged with a name keeps
 * its frame under that name, in the coordinates of its window or sheet. The entry changes as the
 * widget moves, resizes or scrolls, or as a parent moves. When not recording, tagging adds
 * nothing. The table is shared, so the fixture empties it before each test, and afterwards it also
 * turns recording off.
 */
#include "widgets/DemoTarget.h"

#include "fixtures/WaitFor.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DemoTargetTest : public testing::Test
{
protected:
    void SetUp() override { DemoTargets::table().clear(); }
    void TearDown() override
    {
        DemoTargets::setRecording(false);
        DemoTargets::table().clear();
    }

    // Returns no value when the name has no entry, which keeps a missing frame apart from any real
    // frame.
    static std::optional<QRectF> frame(const QString &name)
    {
        const auto found = DemoTargets::table().constFind(name);
        if (found == DemoTargets::table().cend())
            return std::nullopt;
        return *found;
    }
};

TEST_F(DemoTargetTest, NotRecordingAttachesNothing)
{
    DemoTargets::setRecording(false);
    QWidget window;
    auto *button = new QPushButton(u"Run Audit"_s, &window);
    button->setGeometry(40, 50, 100, 30);
    // The children are compared to show that tagging while not recording leaves no object on the
    // widget.
    const QObjectList before = button->children();
    demoTarget(button, u"run"_s);
    EXPECT_EQ(button->children(), before);
    window.show();
    button->move(60, 70);
    QApplication::processEvents();
    EXPECT_TRUE(DemoTargets::table().isEmpty());
}

TEST_F(DemoTargetTest, FramesFollowTheViewAndItsParents)
{
    DemoTargets::setRecording(true);
    QWidget window;
    window.resize(400, 300);
    auto *pane = new QWidget(&window);
    pane->setGeometry(100, 20, 300, 280);
    auto *button = new QPushButton(u"Review…"_s, pane);
    button->setGeometry(10, 30, 80, 24);
    demoTarget(button, u"review"_s);
    // Not on screen yet: nothing reported.
    EXPECT_FALSE(frame(u"review"_s));

    window.show();
    QApplication::processEvents();
    // Frames are in window coordinates: pane (100, 20) plus button (10, 30) gives (110, 50).
    EXPECT_EQ(frame(u"review"_s), QRectF(110, 50, 80, 24));

    // A resize shows in the table at once, with no events processed first.
    button->resize(120, 24);
    EXPECT_EQ(frame(u"review"_s), QRectF(110, 50, 120, 24));
    // The view keeps its place in a parent that moves.
    pane->move(150, 40);
    EXPECT_EQ(frame(u"review"_s), QRectF(160, 70, 120, 24));

    // Hidden, the view keeps its last frame.
    button->hide();
    pane->move(0, 0);
    EXPECT_EQ(frame(u"review"_s), QRectF(160, 70, 120, 24));
    button->show();
    // Once shown again the frame is read afresh, now with the pane at (0, 0).
    EXPECT_EQ(frame(u"review"_s), QRectF(10, 30, 120, 24));
}

TEST_F(DemoTargetTest, ScrollingMovesTheFrame)
{
    DemoTargets::setRecording(true);
    QScrollArea area;
    area.resize(300, 200);
    auto *document = new QWidget;
    document->setFixedSize(280, 1000);
    auto *row = new QWidget(document);
    row->setGeometry(0, 600, 280, 44);
    demoTarget(row, u"plan:Safari history"_s);
    area.setWidget(document);
    area.show();
    QApplication::processEvents();
    ASSERT_TRUE(frame(u"plan:Safari history"_s));
    const double before = frame(u"plan:Safari history"_s)->y();

    area.verticalScrollBar()->setValue(300);
    QApplication::processEvents();
    // Scrolling by 300 moves the frame up by the same amount.
    EXPECT_EQ(frame(u"plan:Safari history"_s)->y(), before - 300);
}

TEST_F(DemoTargetTest, AViewOnASheetReportsInTheSheet)
{
    DemoTargets::setRecording(true);
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    auto *clear = new QPushButton(u"Clear"_s, &sheet);
    clear->setGeometry(200, 150, 80, 28);
    demoTarget(clear, u"clear"_s);
    sheet.resize(300, 200);
    sheet.open();
    QApplication::processEvents();
    // The frame is relative to the sheet, so it equals the button's own geometry.
    EXPECT_EQ(frame(u"clear"_s), QRectF(200, 150, 80, 28));
}

TEST_F(DemoTargetTest, LastReportWinsAndARenameMovesTheEntry)
{
    DemoTargets::setRecording(true);
    QWidget window;
    window.resize(400, 300);
    auto *first = new QWidget(&window);
    first->setGeometry(0, 0, 50, 50);
    auto *second = new QWidget(&window);
    second->setGeometry(100, 100, 50, 50);
    demoTarget(first, u"section:Safari"_s);
    demoTarget(second, u"section:Safari"_s);
    window.show();
    QApplication::processEvents();
    // With two widgets under one name, the entry belongs to whichever reported last.
    first->move(10, 10);
    EXPECT_EQ(frame(u"section:Safari"_s), QRectF(10, 10, 50, 50));
    second->move(120, 120);
    EXPECT_EQ(frame(u"section:Safari"_s), QRectF(120, 120, 50, 50));

    // A row that shows another section now reports under its new name, and only there.
    demoTarget(second, u"section:Chrome"_s);
    EXPECT_EQ(frame(u"section:Chrome"_s), QRectF(120, 120, 50, 50));
    second->move(130, 130);
    // After the rename, moving the widget no longer changes the old entry.
    EXPECT_EQ(frame(u"section:Safari"_s), QRectF(120, 120, 50, 50));
    // Tagging twice leaves one child on the widget rather than adding a second one.
    EXPECT_EQ(second->children().size(), 1);
}

} // namespace
