/*
 * Checks the panel shown after a clean-up. It covers how the title, the failure list and the
 * expand button follow the number of failures, the permission hint, the free-space tiles and Trash
 * row, and the Save and Done buttons against the model's state. It also checks the title's
 * baseline against Done and the animated collapse of the failure list. Each test builds an
 * OutcomeView from the fixture's model, an outcome, an optional space figure and whether actions
 * are offered; clicks go to the model, which the tests read back. Animated changes are either
 * settled with Motion::finish or driven with setCurrentTime.
 */
#include "CleanupUiFixture.h"

#include "cleanup_ui/OutcomeView.h"
#include "widgets/LinkButton.h"
#include "widgets/Motion.h"
#include "widgets/StatTile.h"
#include "widgets/Theme.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace Qt::StringLiterals;

namespace {

class OutcomeViewTest : public CleanupUiFixture
{
protected:
    // Numbers the failures from 1, so failures(3) gives three distinct lines; a count of 0 gives
    // an empty list.
    static QStringList failures(int count)
    {
        QStringList failed;
        for (int i = 1; i <= count; ++i)
            failed.append(u"Plan %1: it went wrong"_s.arg(i));
        return failed;
    }
    // Walks the outcome's full failure list and counts the ones the view shows. The difference
    // from the list's size is therefore what the collapsed list hides.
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
    // At most three failures are listed while collapsed. A fourth brings the expand button: for
    // example, 4 failures show 3 rows and a "Show all 4" button.
    const Case cases[] = {
        {0, u"Clean-up finished"_s, 0, {}},
        {1, u"Clean-up finished, with 1 item left"_s, 1, {}},
        {3, u"Clean-up finished, with 3 items left"_s, 3, {}},
        {4, u"Clean-up finished, with 4 items left"_s, 3, u"Show all 4"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failed);
        // One success plus c.failed failures, no space figures, and actions offered.
        OutcomeView view(model, Cleaner::Outcome{{u"Safari history"_s}, failures(c.failed)}, std::nullopt, true);
        view.show();
        EXPECT_EQ(view.titleLabel()->text(), c.title);
        EXPECT_TRUE(shows(&view, u"Safari history"_s));
        EXPECT_EQ(shownFailures(view), c.shown);
        // Asserted so the button is only used below when the case expects one.
        ASSERT_EQ(view.expandButton() != nullptr, !c.expand.isEmpty());
        if (!view.expandButton())
            continue;
        EXPECT_EQ(view.expandButton()->text(), c.expand);
        view.expandButton()->click();
        // Opening is only followed by processing events before counting; closing, below, needs the
        // animation finished first.
        QCoreApplication::processEvents();
        EXPECT_EQ(shownFailures(view), c.failed);
        EXPECT_EQ(view.expandButton()->text(), u"Show fewer"_s);
        view.expandButton()->click();
        // The collapse is animated, so it is finished before the rows are counted.
        Motion::finish(&view, u"failures"_s);
        EXPECT_EQ(shownFailures(view), 3);
    }
}

TEST_F(OutcomeViewTest, PermissionHintCountsOnlyLowerCaseMatchesAndNeedsActions)
{
    const QStringList failed = {u"Mail: Permission denied"_s, u"Safari: Operation not permitted"_s,
                                u"Notes: no permission, not permitted"_s, u"Chrome: Chrome is open"_s};
    // The expected 2 are the Safari and Notes lines; the Notes line counts once although it holds
    // two phrases. The second call shows that the Mail line's capitalised wording alone gives 0.
    EXPECT_EQ(OutcomeView::permissionFailures(failed), 2);
    EXPECT_EQ(OutcomeView::permissionFailures({u"Mail: Permission denied"_s}), 0);

    for (const bool actions : {true, false}) {
        OutcomeView view(model, Cleaner::Outcome{{}, failed}, std::nullopt, actions);
        view.show();
        // Without actions the view offers neither the access button nor Done.
        ASSERT_EQ(view.accessButton() != nullptr, actions);
        EXPECT_EQ(view.doneButton() != nullptr, actions);
        if (actions) {
            view.accessButton()->click();
            // The access button asks the model to show the access setup rather than doing it
            // itself.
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
    // No space figure hides the tiles. A zero amount moved to the Trash hides the Trash tile and
    // the Empty Trash row. The row also needs actions, while the tile does not.
    const Case cases[] = {
        {std::nullopt, true, false, false},
        {CleanupSpace{100'000'000, 150'000'000, 0}, true, false, false},
        {CleanupSpace{100'000'000, 150'000'000, 2'000'000}, true, true, true},
        {CleanupSpace{100'000'000, 150'000'000, 2'000'000}, false, true, false},
    };
    for (const Case &c : cases) {
        OutcomeView view(model, Cleaner::Outcome{{u"Caches"_s}, {}}, c.space, c.actions);
        view.show();
        // A missing space is traced as -1 so each case is told apart in failure output.
        SCOPED_TRACE(c.space ? c.space->movedToTrash : -1);
        EXPECT_EQ(view.tiles().at(0)->isVisibleTo(&view), c.space.has_value());
        EXPECT_EQ(view.tiles().at(2)->isVisibleTo(&view), c.trashTile);
        EXPECT_EQ(view.emptyTrashButton() && view.emptyTrashButton()->isVisibleTo(&view), c.trashRow);
        if (c.space) {
            // 100,000,000 bytes show as "100 MB", so a megabyte here is a million bytes.
            EXPECT_EQ(view.tiles().at(0)->value(), u"100 MB"_s);
            EXPECT_EQ(view.tiles().at(1)->value(), u"150 MB"_s);
            EXPECT_EQ(view.tiles().at(1)->caption(), u"free after"_s);
        }
    }

    // Empty Trash asks for a review; nothing is deleted here.
    OutcomeView view(model, Cleaner::Outcome{{u"Caches"_s}, {}}, CleanupSpace{1, 2, 3}, true);
    view.show();
    view.emptyTrashButton()->click();
    // The click only sets a review in the model; its first plan is the one to empty the Trash.
    ASSERT_TRUE(model.cleanupReview());
    EXPECT_EQ(model.cleanupReview()->plans.first().title, u"Empty the Trash"_s);
}

TEST_F(OutcomeViewTest, SaveButtonWaitsForTheRecordAndNoAuditAndDoneClearsTheResult)
{
    model.setCleanupOutcome(Cleaner::Outcome{{u"Caches"_s}, {}});
    model.setCleanupSpace(CleanupSpace{1, 2, 0});
    // Built from the model's own outcome and space so that Done has something to clear.
    OutcomeView view(model, *model.cleanupOutcome(), model.cleanupSpace(), true);
    view.show();
    EXPECT_FALSE(view.saveButton()->isVisible());
    // Save appears once a clean-up record exists and hides while the model runs. The view follows
    // the model without being rebuilt.
    model.setLastCleanup(CleanupRecord{});
    EXPECT_TRUE(view.saveButton()->isVisible());
    model.setIsRunning(true);
    EXPECT_FALSE(view.saveButton()->isVisible());
    model.setIsRunning(false);
    EXPECT_TRUE(view.saveButton()->isVisible());

    // Save goes through the model's save panel.
    int asked = 0;
    // Returning no path means the panel was cancelled; the test only counts that it was asked.
    model.setSavePanel([&asked](const QString &) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    view.saveButton()->click();
    EXPECT_EQ(asked, 1);

    // Done clears the outcome and the space figures but keeps the record, as the message below
    // explains.
    view.doneButton()->click();
    EXPECT_FALSE(model.cleanupOutcome());
    EXPECT_FALSE(model.cleanupSpace());
    EXPECT_TRUE(model.lastCleanup()) << "the toolbar's PDF still carries the clean-up";
}

TEST_F(OutcomeViewTest, TitleAndDoneShareTheirTextBaselineWhateverTheTitleSize)
{
    // Where a view draws its text's baseline, in `root`'s coordinates: a label centres its text in
    // its contents, a push button in the style's contents rectangle.
    const auto labelBaseline = [](const QLabel *label, const QWidget *root) {
        const QFontMetrics metrics(label->font());
        const QRect inside = label->contentsRect();
        // Top of the contents, plus half the height left over after the font's line height, plus
        // the ascent. For example, top 4, height 30, font height 16 and ascent 12 give 4 + 7 + 12
        // = 23.
        return label->mapTo(root, QPoint(0, inside.top() + (inside.height() - metrics.height()) / 2 + metrics.ascent()))
            .y();
    };
    const auto buttonBaseline = [](const QPushButton *button, const QWidget *root) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style decides the button's padding, so the text area comes from the style rather
        // than the widget's rect.
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics(button->font());
        return button
            ->mapTo(root, QPoint(0, inside.top() + (inside.height() - metrics.height()) / 2 + metrics.ascent()))
            .y();
    };
    // 0: the headline font as it is.
    for (const int pixels : {0, 24, 48}) {
        SCOPED_TRACE(pixels);
        OutcomeView view(model, Cleaner::Outcome{{u"Caches"_s}, failures(2)}, std::nullopt, true);
        if (pixels > 0) {
            QFont font = view.titleLabel()->font();
            font.setPixelSize(pixels);
            view.titleLabel()->setFont(font);
        }
        // Sized to the hinted height so the layout has no spare vertical room to hide a misplaced
        // title.
        view.resize(600, view.sizeHint().height());
        view.show();
        QCoreApplication::processEvents();
        // One pixel of slack allows for rounding in the halving above.
        EXPECT_NEAR(labelBaseline(view.titleLabel(), &view), buttonBaseline(view.doneButton(), &view), 1);
        // Nothing is cut: both fit in the row above the first result.
        EXPECT_GE(view.titleLabel()->y(), 0);
        EXPECT_GE(view.doneButton()->y(), 0);
    }
}

TEST_F(OutcomeViewTest, ShowFewerFadesTheRowsThatGoWhileTheListSpringsShut)
{
    const auto rows = [](const OutcomeView &view) {
        // Only direct children, so widgets inside each row are not counted as rows.
        return view.failureList()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    };
    for (const bool reduce : {true, false}) {
        SCOPED_TRACE(reduce);
        // With reduced motion the collapse happens at once and the animated branch below is
        // skipped.
        Theme::setReduceMotion(reduce);
        OutcomeView view(model, Cleaner::Outcome{{}, failures(6)}, std::nullopt, true);
        view.show();
        view.expandButton()->click();
        // The opening animation is finished so the full height can be measured as the starting
        // point.
        Motion::finish(&view, u"failures"_s);
        QCoreApplication::processEvents();
        ASSERT_EQ(shownFailures(view), 6);
        const int open = view.failureList()->height();

        view.expandButton()->click();
        EXPECT_EQ(view.expandButton()->text(), u"Show all 6"_s);
        if (!reduce) {
            SpringAnimation *motion = Motion::playing(&view, u"failures"_s);
            ASSERT_NE(motion, nullptr);
            // An eighth of the way into the collapse, the rows that are leaving are mid-fade and
            // the list is part-way shut.
            motion->setCurrentTime(motion->duration() / 8);
            ASSERT_EQ(rows(view).size(), 6) << "the rows that go are still there";
            // Rows past the first three are the ones that go.
            for (QWidget *row : rows(view).mid(3)) {
                const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(row->graphicsEffect());
                ASSERT_NE(fade, nullptr);
                EXPECT_GT(fade->opacity(), 0.0);
                EXPECT_LT(fade->opacity(), 1.0);
            }
            EXPECT_LT(view.failureList()->height(), open);
            Motion::finish(&view, u"failures"_s);
        }
        EXPECT_FALSE(Motion::isPlaying(&view));
        EXPECT_EQ(rows(view).size(), 3);
        EXPECT_EQ(shownFailures(view), 3);
        for (QWidget *row : rows(view))
            EXPECT_EQ(row->graphicsEffect(), nullptr);
        // The height cap used while springing shut is lifted again, so the list can grow on the
        // next expand.
        EXPECT_EQ(view.failureList()->maximumHeight(), QWIDGETSIZE_MAX);
    }
    // The reduced-motion setting is restored for later tests.
    Theme::setReduceMotion(false);
}
