/*
 * Checks that CleanupPage shows a clean-up's result only when the model's outcome page matches the
 * page's selection, with no selection on both sides counting as a match. It also checks that a
 * result arriving while the page is open is scrolled into view with an animation, while one
 * already present when the page opens is not, and that the column keeps a capped width at the left
 * edge. makePage builds a page taller than its window, and finish simulates a clean-up ending on a
 * given page.
 */
#include "CleanupUiFixture.h"

#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/OutcomeView.h"
#include "fixtures/WaitFor.h"
#include "widgets/PageHeader.h"
#include "widgets/StatTile.h"
#include "widgets/Theme.h"

#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class CleanupPageTest : public CleanupUiFixture
{
protected:
    // A page whose content is taller than the window, so a result below it needs a scroll.
    CleanupPage *makePage(const QString &id)
    {
        model.setSelection(id);
        auto *content = new QWidget;
        // The content is 900 pixels tall in a 500-pixel page, so a result placed below it can only
        // be reached by scrolling.
        content->setMinimumHeight(900);
        auto *page = new CleanupPage(model, u"Quick Clean"_s, u"bolt"_s, Theme::Color::Orange, u"Remove one site."_s,
                                     content);
        page->resize(700, 500);
        page->show();
        return page;
    }
    void finish(const std::optional<QString> &page)
    {
        // The outcome is cleared before the page and outcome are set, so each call looks like a
        // fresh clean-up starting and then ending.
        model.setCleanupOutcome(std::nullopt);
        model.setCleanupOutcomePage(page);
        model.setCleanupOutcome(Cleaner::Outcome{{u"Chrome (Default)"_s}, {}});
        model.setCleanupSpace(CleanupSpace{100, 200, 0});
    }
};

} // namespace

TEST_F(CleanupPageTest, ResultShowsOnlyOnThePageWhereTheCleanupStarted)
{
    std::unique_ptr<CleanupPage> page(makePage(u"quick-clean"_s));
    EXPECT_EQ(page->header()->title(), u"Quick Clean"_s);
    EXPECT_EQ(page->outcomeView(), nullptr);

    finish(u"cleanup"_s);
    EXPECT_EQ(page->outcomeView(), nullptr) << "started on another page";

    finish(u"quick-clean"_s);
    ASSERT_NE(page->outcomeView(), nullptr);
    // The second tile shows the second space figure, 200 bytes.
    EXPECT_EQ(page->outcomeView()->tiles().at(1)->value(), u"200 bytes"_s) << "the space that came after";

    // No selection on either side counts as the same page.
    model.setSelection(std::nullopt);
    EXPECT_EQ(page->outcomeView(), nullptr);
    finish(std::nullopt);
    EXPECT_NE(page->outcomeView(), nullptr);

    model.setCleanupOutcome(std::nullopt);
    EXPECT_EQ(page->outcomeView(), nullptr);
}

TEST_F(CleanupPageTest, ANewResultScrollsIntoViewAndOneAlreadyThereDoesNot)
{
    // With motion on, the scroll animates, so it can be seen starting and then ending.
    Theme::setReduceMotion(false);
    std::unique_ptr<CleanupPage> page(makePage(u"quick-clean"_s));
    finish(u"quick-clean"_s);
    OutcomeView *first = page->outcomeView();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([&] { return page->isScrollingToResult(); }));
    ASSERT_TRUE(waitFor([&] { return !page->isScrollingToResult(); }));
    const QScrollBar *bar = page->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    // The bottom edge of the panel must fall inside the viewport.
    const QPoint bottom = first->mapTo(page->viewport(), QPoint(0, first->height()));
    EXPECT_LE(bottom.y(), page->viewport()->height());

    // A second clean-up: the old panel goes when it starts, a new one comes when it ends.
    finish(u"quick-clean"_s);
    EXPECT_NE(page->outcomeView(), first);

    // Opened with a result already there: shown, not scrolled to.
    page.reset(makePage(u"quick-clean"_s));
    QCoreApplication::processEvents();
    EXPECT_NE(page->outcomeView(), nullptr);
    EXPECT_FALSE(page->isScrollingToResult());
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
}

TEST_F(CleanupPageTest, ColumnKeepsItsWidthAtTheLeadingEdge)
{
    std::unique_ptr<CleanupPage> page(makePage(u"quick-clean"_s));
    // At 1400 pixels wide, the column must stay at most 760 wide and start at x 0.
    page->resize(1400, 600);
    QCoreApplication::processEvents();
    EXPECT_LE(page->widget()->width(), 760);
    EXPECT_EQ(page->widget()->x(), 0);
}
