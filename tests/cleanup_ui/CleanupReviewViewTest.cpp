/*
 * Checks CleanupReviewView, the sheet that lists plans before they run. It shows sizes, permanence
 * and a freed-space line; scrolls long lists inside a capped area while the Clear button stays
 * visible; shows a block of apps to quit that follows the model; and accepts once on Clear or
 * rejects on Escape. Each test publishes a review through the model, then builds the sheet from
 * the review the model stores.
 */
#include "CleanupUiFixture.h"

#include "cleanup_ui/CleanupReviewView.h"
#include "widgets/ElidedLabel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

class CleanupReviewViewTest : public CleanupUiFixture
{
protected:
    // Each plan has a single Trash step whose path is derived from its title, so every plan yields
    // exactly one step line.
    static CleanupPlan plan(const QString &title, std::optional<qint64> bytes = std::nullopt, bool permanent = false)
    {
        return CleanupPlan{.title = title,
                           .detail = u"What it is, in a sentence that explains the plan."_s,
                           .steps = {Step::Trash{u"/tmp/"_s + title}},
                           .bytes = bytes,
                           .isPermanent = permanent};
    }
    CleanupReview publish(const QList<CleanupPlan> &plans)
    {
        // A fresh UUID is used for each review, so consecutive publishes never reuse an
        // identifier.
        model.setCleanupReview(CleanupReview{QUuid::createUuid(), plans, {}});
        return *model.cleanupReview();
    }
    static void press(QWidget *widget, int key)
    {
        // Only a key press is sent, and it is delivered synchronously, so the result can be
        // checked right after.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
    }
};

} // namespace

TEST_F(CleanupReviewViewTest, ShowsPlansSizesPermanenceAndTheFreedLine)
{
    // Only the first plan has a size, so the total is 2'000'000 bytes, read as "2 MB"; the
    // permanent plan is the one that adds the "can't be undone" warning.
    const CleanupReview review = publish({plan(u"Chrome caches"_s, 2'000'000), plan(u"Empty the Trash"_s, {}, true)});
    CleanupReviewView sheet(model, review);
    sheet.show();
    EXPECT_TRUE(shows(&sheet, u"Clear these traces?"_s));
    EXPECT_TRUE(shows(&sheet, u"Chrome caches"_s));
    EXPECT_TRUE(showsFigure(&sheet, u"2 MB"_s));
    EXPECT_TRUE(shows(&sheet, u"This can't be undone."_s));
    EXPECT_TRUE(shows(&sheet, u"Frees about 2 MB once the Trash is emptied."_s));
    EXPECT_EQ(sheet.findChildren<ElidedLabel *>().size(), 2) << "one line per step";
    EXPECT_EQ(sheet.width(), CleanupReviewView::sheetWidth);

    // Sizes that add up to nothing give no freed line.
    CleanupReviewView unmeasured(model, publish({plan(u"Wi-Fi"_s), plan(u"Zero"_s, 0)}));
    unmeasured.show();
    for (const QLabel *label : unmeasured.findChildren<QLabel *>())
        EXPECT_FALSE(label->text().startsWith(u"Frees about"_s));
}

TEST_F(CleanupReviewViewTest, ManyPlansScrollInsideTheirAreaAndTheButtonsStayInView)
{
    QList<CleanupPlan> plans;
    // Thirty plans are more than the capped area can hold, so it stops at maxPlansHeight. The
    // Clear button's rectangle must still lie inside the sheet.
    for (int i = 0; i < 30; ++i)
        plans.append(plan(u"Plan %1"_s.arg(i), 1000));
    CleanupReviewView sheet(model, publish(plans));
    sheet.show();
    EXPECT_EQ(sheet.plansArea()->height(), CleanupReviewView::maxPlansHeight);
    const QRect clear(sheet.clearButton()->mapTo(&sheet, QPoint(0, 0)), sheet.clearButton()->size());
    EXPECT_TRUE(sheet.rect().contains(clear));

    CleanupReviewView small(model, publish({plan(u"One"_s)}));
    small.show();
    EXPECT_LT(small.plansArea()->height(), CleanupReviewView::maxPlansHeight);
}

TEST_F(CleanupReviewViewTest, QuitBlockFollowsTheModelAndCheckAgainRefreshesIt)
{
    // The list is emptied first, so the block starts out hidden.
    model.setAppsToQuitForReview({});
    CleanupReviewView sheet(model, publish({plan(u"Safari history"_s)}));
    sheet.show();
    EXPECT_FALSE(sheet.quitBlock()->isVisible());

    model.setAppsToQuitForReview({u"Safari"_s, u"Mail"_s, u"Notes"_s});
    // Lets the sheet react to the changed list before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.quitBlock()->isVisible());
    EXPECT_TRUE(shows(&sheet, u"Quit Safari, Mail, and Notes first. Nothing of theirs is changed while they are open."_s));
    EXPECT_TRUE(sheet.checkAgainButton()->isEnabled());

    // None of these plans needs an app closed: the block goes at once.
    sheet.checkAgainButton()->click();
    EXPECT_TRUE(model.appsToQuitForReview().isEmpty());
    EXPECT_FALSE(sheet.quitBlock()->isVisible());
}

TEST_F(CleanupReviewViewTest, ClearPerformsTheReviewedPlansOnceAndEscapeCancels)
{
    // Runs once against the real clean-up and once in demo mode.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        if (demo)
            model.setDemo(DemoData{});
        model.setSelection(u"cleanup"_s);
        model.setCleanupOutcomePage(std::nullopt);
        int pages = 0;
        // Counting changes to the outcome page shows how many clean-ups started.
        const auto counter = QObject::connect(&model, &AuditModel::cleanupOutcomePageChanged, [&pages] { ++pages; });
        CleanupReviewView sheet(model, publish({plan(u"Missing file"_s)}));
        sheet.open();
        // Open apps never disable Clear.
        model.setAppsToQuitForReview({u"Safari"_s});
        EXPECT_TRUE(sheet.clearButton()->isEnabled());
        // Return followed by a click must still start exactly one clean-up.
        press(&sheet, Qt::Key_Return);
        sheet.clearButton()->click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(pages, 1) << "one clean-up started";
        EXPECT_EQ(model.cleanupOutcomePage(), u"cleanup"_s);
        QObject::disconnect(counter);
        // Outside demo mode, the test waits for the real clean-up and its follow-up audit to
        // finish before the next pass or the Escape case.
        if (!demo) {
            ASSERT_TRUE(waitForIdle());
        }
    }

    model.setCleanupOutcomePage(std::nullopt);
    CleanupReviewView sheet(model, publish({plan(u"Other"_s)}));
    sheet.open();
    // Escape rejects and hides the sheet; because nothing runs, the outcome page stays unset.
    press(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(model.cleanupOutcomePage()) << "nothing performed";
}
