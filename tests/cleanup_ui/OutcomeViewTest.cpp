#include "CleanupUiFixture.h"

#include "cleanup_ui/OutcomeView.h"
#include "widgets/LinkButton.h"
#include "widgets/StatTile.h"

#include <QCoreApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class OutcomeViewTest : public CleanupUiFixture
{
protected:
    static QStringList failures(int count)
    {
        QStringList failed;
        for (int i = 1; i <= count; ++i)
            failed.append(u"Plan %1: it went wrong"_s.arg(i));
        return failed;
    }
    static int shownFailures(const OutcomeView &view)
    {
        int shown = 0;
        for (const QString &failure : view.outcome().failed)
            shown += shows(&view, failure) ? 1 : 0;
        return shown;
    }
};

} // namespace

TEST_F(OutcomeViewTest, TitleListAndExpandFollowTheNumberOfFailures)
{
    struct Case
    {
        int failed;
        QString title;
        int shown;
        QString expand;  // empty: no button
    };
    const Case cases[] = {
        {0, u"Clean-up finished"_s, 0, {}},
        {1, u"Clean-up finished, with 1 item left"_s, 1, {}},
        {3, u"Clean-up finished, with 3 items left"_s, 3, {}},
        {4, u"Clean-up finished, with 4 items left"_s, 3, u"Show all 4"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failed);
        OutcomeView view(model, Cleaner::Outcome{{u"Safari history"_s}, failures(c.failed)}, std::nullopt, true);
        view.show();
        EXPECT_EQ(view.titleLabel()->text(), c.title);
        EXPECT_TRUE(shows(&view, u"Safari history"_s));
        EXPECT_EQ(shownFailures(view), c.shown);
        ASSERT_EQ(view.expandButton() != nullptr, !c.expand.isEmpty());
        if (!view.expandButton())
            continue;
        EXPECT_EQ(view.expandButton()->text(), c.expand);
        view.expandButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownFailures(view), c.failed);
        EXPECT_EQ(view.expandButton()->text(), u"Show fewer"_s);
        view.expandButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownFailures(view), 3);
    }
}

TEST_F(OutcomeViewTest, PermissionHintCountsOnlyLowerCaseMatchesAndNeedsActions)
{
    const QStringList failed = {u"Mail: Permission denied"_s, u"Safari: Operation not permitted"_s,
                                u"Notes: no permission, not permitted"_s, u"Chrome: Chrome is open"_s};
    EXPECT_EQ(OutcomeView::permissionFailures(failed), 2);
    EXPECT_EQ(OutcomeView::permissionFailures({u"Mail: Permission denied"_s}), 0);

    for (const bool actions : {true, false}) {
        OutcomeView view(model, Cleaner::Outcome{{}, failed}, std::nullopt, actions);
        view.show();
        ASSERT_EQ(view.accessButton() != nullptr, actions);
        EXPECT_EQ(view.doneButton() != nullptr, actions);
        if (actions) {
            view.accessButton()->click();
            EXPECT_TRUE(model.showAccessSetup());
        }
    }
}

TEST_F(OutcomeViewTest, SpaceBlockShowsTilesAndTheTrashOnlyWhenSomethingWaitsThere)
{
    struct Case
    {
        std::optional<CleanupSpace> space;
        bool actions;
        bool trashTile;
        bool trashRow;
    };
    const Case cases[] = {
        {std::nullopt, true, false, false},
        {CleanupSpace{100'000'000, 150'000'000, 0}, true, false, false},
        {CleanupSpace{100'000'000, 150'000'000, 2'000'000}, true, true, true},
        {CleanupSpace{100'000'000, 150'000'000, 2'000'000}, false, true, false},
    };
    for (const Case &c : cases) {
        OutcomeView view(model, Cleaner::Outcome{{u"Caches"_s}, {}}, c.space, c.actions);
        view.show();
        SCOPED_TRACE(c.space ? c.space->movedToTrash : -1);
        EXPECT_EQ(view.tiles().at(0)->isVisibleTo(&view), c.space.has_value());
        EXPECT_EQ(view.tiles().at(2)->isVisibleTo(&view), c.trashTile);
        EXPECT_EQ(view.emptyTrashButton() && view.emptyTrashButton()->isVisibleTo(&view), c.trashRow);
        if (c.space) {
            EXPECT_EQ(view.tiles().at(0)->value(), u"100 MB"_s);
            EXPECT_EQ(view.tiles().at(1)->value(), u"150 MB"_s);
            EXPECT_EQ(view.tiles().at(1)->caption(), u"free after"_s);
        }
    }

    // Empty Trash asks for a review; nothing is deleted here.
    OutcomeView view(model, Cleaner::Outcome{{u"Caches"_s}, {}}, CleanupSpace{1, 2, 3}, true);
    view.show();
    view.emptyTrashButton()->click();
    ASSERT_TRUE(model.cleanupReview());
    EXPECT_EQ(model.cleanupReview()->plans.first().title, u"Empty the Trash"_s);
}

TEST_F(OutcomeViewTest, SaveButtonWaitsForTheRecordAndNoAuditAndDoneClearsTheResult)
{
    model.setCleanupOutcome(Cleaner::Outcome{{u"Caches"_s}, {}});
    model.setCleanupSpace(CleanupSpace{1, 2, 0});
    OutcomeView view(model, *model.cleanupOutcome(), model.cleanupSpace(), true);
    view.show();
    EXPECT_FALSE(view.saveButton()->isVisible());
    model.setLastCleanup(CleanupRecord{});
    EXPECT_TRUE(view.saveButton()->isVisible());
    model.setIsRunning(true);
    EXPECT_FALSE(view.saveButton()->isVisible());
    model.setIsRunning(false);
    EXPECT_TRUE(view.saveButton()->isVisible());

    // Save goes through the model's save panel.
    int asked = 0;
    model.setSavePanel([&asked](const QString &) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    view.saveButton()->click();
    EXPECT_EQ(asked, 1);

    view.doneButton()->click();
    EXPECT_FALSE(model.cleanupOutcome());
    EXPECT_FALSE(model.cleanupSpace());
    EXPECT_TRUE(model.lastCleanup()) << "the toolbar's PDF still carries the clean-up";
}
