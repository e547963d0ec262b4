// A sheet in the captured picture stands apart from its window as on screen, even where both have
// the same colour: an edge around it and a shadow below it.
#include "video/Recorder.h"
#include "video/Stage.h"

#include "fixtures/WaitFor.h"
#include "window/ActiveLookingWindow.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

const QColor kSurface(236, 236, 236);

// How much darker a pixel is than the surface, in its darkest channel.
int darkerBy(QColor pixel)
{
    return std::max({kSurface.red() - pixel.red(), kSurface.green() - pixel.green(), kSurface.blue() - pixel.blue()});
}

TEST(SheetLook, TheSheetHasAnEdgeAndCastsAShadowOnItsWindow)
{
    ActiveLookingWindow window;
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: rgb(236, 236, 236)"));
    content->setAttribute(Qt::WA_StyledBackground);
    window.setContent(content);
    window.setGeometry(100, 100, 1120, 700);
    window.show();
    auto *sheet = new QDialog(&window);
    sheet->setStyleSheet(QStringLiteral("background: rgb(236, 236, 236)"));
    const QRect place(360, 52, 400, 300);
    sheet->setGeometry(place.translated(window.geometry().topLeft()));
    sheet->open();
    ASSERT_TRUE(waitFor([sheet] { return sheet->isVisible(); }));
    auto stage = std::make_shared<Stage>(&window);
    stage->refreshWindows();
    ASSERT_EQ(stage->snapshot(0).windows.size(), 2);
    const QImage picture = Recorder::grabWindows(stage->snapshot(0).windows, stage->snapshot(0).bounds);
    ASSERT_FALSE(picture.isNull());
    // The picture has two pixels a point.
    auto at = [&](int x, int y) { return picture.pixelColor(2 * x, 2 * y); };

    EXPECT_EQ(at(place.center().x(), place.center().y()), kSurface) << "the sheet itself";
    EXPECT_EQ(at(100, 600), kSurface) << "the window far from the sheet";
    EXPECT_GE(darkerBy(at(place.left(), place.center().y())), 20) << "the left edge";
    EXPECT_GE(darkerBy(at(place.center().x(), place.bottom() + 1)), 20) << "the bottom edge";
    EXPECT_GE(darkerBy(at(place.center().x(), place.bottom() + 10)), 10) << "the shadow below";
    EXPECT_GE(darkerBy(at(place.right() + 6, place.center().y())), 4) << "the shadow beside";
}

} // namespace
