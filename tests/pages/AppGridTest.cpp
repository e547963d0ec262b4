/*
 * Checks that AppGrid makes its cells lazily inside a scroll area and that a new app list reuses
 * the cells it still needs. apps() builds numbered application URLs. Page sets the grid above a
 * stretch in a resizable 500×240 scroll area, so only a few rows fit on screen. The tests read
 * madeCells() and cell(url), where null means no cell exists for that app.
 */
#include "fixtures/WaitFor.h"
#include "pages/AppGrid.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QList<QUrl> apps(int count)
{
    QList<QUrl> urls;
    // The index is padded to three digits, so index 7 gives "/Applications/App 007.app".
    for (int i = 0; i < count; ++i)
        urls.append(QUrl::fromLocalFile(u"/Applications/App %1.app"_s.arg(i, 3, 10, QLatin1Char('0'))));
    return urls;
}

// The grid in a scrolling page, as the Remove an App page holds it.
struct Page
{
    Page()
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(grid);
        // The stretch keeps the grid at its own height instead of spreading it over a short page.
        column->addStretch(1);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(500, 240);
    }
    QScrollArea area;
    // Created without a parent, the grid is reparented into content by the layout and lives in the
    // widget tree that the scroll area owns.
    AppGrid *grid = new AppGrid;
};

} // namespace

TEST(AppGrid, MakesCellsAsTheyComeIntoView)
{
    Page page;
    const QList<QUrl> all = apps(300);
    page.grid->setApps(all);
    EXPECT_EQ(page.grid->madeCells(), 0) << "nothing is made off screen";
    page.area.show();
    ASSERT_TRUE(waitFor([&] { return page.grid->madeCells() > 0; }));
    EXPECT_NE(page.grid->cell(all.first()), nullptr);
    EXPECT_LT(page.grid->madeCells(), 60) << "only the cells near the view";
    EXPECT_EQ(page.grid->cell(all.last()), nullptr);
    // The height exceeds 100×44 pixels before any off-screen cell exists, so the scroll range
    // already covers the whole list.
    EXPECT_GT(page.grid->height(), 100 * 44) << "the page spans every row from the start";

    // Jumping to the bottom must make the last cell while the total count stays bounded.
    page.area.verticalScrollBar()->setValue(page.area.verticalScrollBar()->maximum());
    ASSERT_TRUE(waitFor([&] { return page.grid->cell(all.last()) != nullptr; }));
    const QWidget *last = page.grid->cell(all.last());
    EXPECT_TRUE(last->isVisible());
    EXPECT_LT(page.grid->madeCells(), 120);
}

TEST(AppGrid, AFilterKeepsTheCellsOfTheAppsItStillShows)
{
    Page page;
    const QList<QUrl> all = apps(12);
    page.grid->setApps(all);
    page.area.show();
    ASSERT_TRUE(waitFor([&] { return page.grid->cell(all.at(5)) != nullptr; }));
    // A QPointer turns null when its cell is destroyed, which is how the loop below tells dropped
    // cells from kept ones.
    QList<QPointer<QWidget>> before;
    for (const QUrl &app : all)
        before.append(page.grid->cell(app));

    // As typing "1" would leave the apps whose names hold it.
    const QList<QUrl> filtered{all.at(1), all.at(5), all.at(10)};
    page.grid->setApps(filtered);
    for (int i = 0; i < all.size(); ++i) {
        if (filtered.contains(all.at(i))) {
            EXPECT_EQ(page.grid->cell(all.at(i)), before.at(i).data()) << "kept: " << i;
            ASSERT_FALSE(before.at(i).isNull());
        } else {
            EXPECT_TRUE(before.at(i).isNull()) << "gone: " << i;
        }
    }
    // The kept cells move up into the places of the shown list.
    const QWidget *first = page.grid->cell(filtered.first());
    // all.at(1), now first in the list, must sit at the grid's top-left corner.
    EXPECT_EQ(first->pos(), QPoint(0, 0));

    // Clearing the filter brings the others back as new cells; the kept ones stay.
    const QPointer<QWidget> kept = page.grid->cell(all.at(5));
    page.grid->setApps(all);
    // App 0 was dropped by the filter, so the wait is for a freshly made cell.
    ASSERT_TRUE(waitFor([&] { return page.grid->cell(all.at(0)) != nullptr; }));
    EXPECT_EQ(page.grid->cell(all.at(5)), kept.data());
}
