// Walks the clean-up wizard. Set VELLUMARK_SCREENSHOT_DIR to keep the PNGs of its four steps, light
// and dark, for a look; otherwise they go to a temporary folder.
#include "CleanupUiFixture.h"
#include "fixtures/WaitFor.h"

#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/WizardCategoryRow.h"
#include "cleanup_ui/WizardCheckStep.h"
#include "widgets/FigureText.h"
#include "cleanup_ui/WizardChooseStep.h"
#include "cleanup_ui/WizardConfirmStep.h"
#include "cleanup_ui/WizardDoneStep.h"
#include "cleanup_ui/WizardStepIndicator.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "tools/LeftoverFinder.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/CheckRow.h"
#include "widgets/StatTile.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"
#include "window/MainWindowLifeCycle.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QThreadPool>
#include <QToolTip>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using WizardStep = CleanupWizardView::Step;

class CleanupWizardViewTest : public CleanupUiFixture
{
protected:
    CleanupWizardViewTest()
    {
        // The live engine's Trash is the home's own; no app counts as running.
        QDir().mkpath(home.path(u".local/share"_s));
        qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
        tools.fake(Tool::Ps);
    }
    ~CleanupWizardViewTest() override
    {
        qunsetenv("XDG_DATA_HOME");
        Theme::setReduceMotion(false);
        Theme::apply(Theme::Scheme::Light);
    }

    static Leftover leftover(const QString &bundleID)
    {
        Leftover left;
        left.bundleID = bundleID;
        left.locations = {QUrl::fromLocalFile(u"/nowhere/"_s + bundleID)};
        // Builds a leftover with one location that does not exist, 2000 bytes and the app name
        // "Gone", so its check-step row is titled "Gone (<bundle ID>)". Two of them make the
        // leftovers row read "2 items, 4 KB", and one ticked makes the summary read "about 2 KB".
        left.bytes = 2000;
        left.appName.name = u"Gone"_s;
        return left;
    }
    // The finding of the report with this label.
    static std::optional<Finding> findingIn(const QList<ReportSection> &sections, const QString &label)
    {
        // Sections and their findings are searched in report order, and a copy of the first
        // finding whose label matches is returned. On no match it gives nullopt, which the walk
        // test accepts for a cache finding that the later audit no longer lists.
        for (const ReportSection &section : sections) {
            for (const Finding &one : section.findings) {
                if (one.label == label)
                    return one;
            }
        }
        return std::nullopt;
    }
    // The rows of the choose step, by category.
    static WizardCategoryRow *row(CleanupWizardView &wizard, WizardCategory category)
    {
        // Looks through the rows of the choose step. Every caller uses it while that step shows.
        // It returns null when no row has the category.
        for (WizardCategoryRow *row : qobject_cast<WizardChooseStep *>(wizard.stepView())->rows()) {
            if (row->category() == category)
                return row;
        }
        return nullptr;
    }
    // The room between two buttons of the footer that stand side by side.
    static int gap(const QPushButton *left, const QPushButton *right)
    {
        // geometry().right() is left + width - 1, so the extra -1 counts only the empty pixels
        // between the buttons. For example, a left button with right() at 99 and a right button
        // starting at 112 give 112 - 99 - 1 = 12, the spacing the walk test expects.
        return right->geometry().left() - left->geometry().right() - 1;
    }
    static WizardCheckStep *checkStep(CleanupWizardView &wizard)
    {
        // This is null while the wizard shows any other step, so the tests assert on it, or reach
        // this point only after moving to the check step.
        return qobject_cast<WizardCheckStep *>(wizard.stepView());
    }
    // Until every measuring and clean-up worker has ended and its result is delivered.
    static void settleWorkers()
    {
        // Waits up to waitCapMs for the pool's threads to finish. The event-loop turns then
        // deliver the results those workers posted back to the GUI thread, so the checks that
        // follow see what a late result did.
        QThreadPool::globalInstance()->waitForDone(waitCapMs);
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    }
    // Grabs the sheet in the light and the dark scheme and saves each as wizard-<name>-light.png
    // or -dark.png in the folder. It then puts the light scheme back, so later assertions and
    // shots start from light.
    void shoot(QWidget &sheet, const QString &name)
    {
        for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
            Theme::apply(scheme);
            // Lets the restyle from the scheme change reach the widgets before the grab.
            QCoreApplication::processEvents();
            const QString file = QDir(folder).filePath(
                u"wizard-"_s + name + (scheme == Theme::Scheme::Dark ? u"-dark.png"_s : u"-light.png"_s));
            EXPECT_TRUE(sheet.grab().toImage().save(file)) << file.toStdString();
        }
        Theme::apply(Theme::Scheme::Light);
    }

    // These fakes are set up in the constructor so that the ps tool is never the real one.
    FakeTools tools;
    QTemporaryDir fallback;
    // Declared after fallback, so the temporary directory already exists when its path is read
    // here. The directory and any PNGs saved in it are removed when the fixture is destroyed.
    QString folder = qEnvironmentVariableIsSet("VELLUMARK_SCREENSHOT_DIR")
                         ? qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR")
                         : fallback.path();
};

} // namespace

TEST_F(CleanupWizardViewTest, ChooseStepBeforeAnyAuditOffersOnlyWhatTheLeftoverSearchFinds)
{
    CleanupWizardView wizard(model);
    // Showing the wizard, not constructing it, is what starts the search, as the next check
    // confirms.
    wizard.show();
    // Leftovers were never looked for: the wizard looks.
    EXPECT_TRUE(model.isFindingLeftovers());
    auto *choose = qobject_cast<WizardChooseStep *>(wizard.stepView());
    ASSERT_NE(choose, nullptr);
    EXPECT_TRUE(choose->noReportLine()->isVisibleTo(&wizard));
    EXPECT_EQ(row(wizard, WizardCategory::leftovers)->status(), u"Looking…"_s);
    for (WizardCategory category : {WizardCategory::browsing, WizardCategory::history, WizardCategory::apps,
                                    WizardCategory::backups}) {
        EXPECT_EQ(row(wizard, category)->status(), u"Nothing found"_s);
        EXPECT_FALSE(row(wizard, category)->isEnabled());
    }
    // The default set is browsing, history and apps, even though those rows are disabled with
    // nothing found. Leftovers and backups start unticked.
    EXPECT_EQ(wizard.categories(),
              (QSet<WizardCategory>{WizardCategory::browsing, WizardCategory::history, WizardCategory::apps}));
    EXPECT_TRUE(row(wizard, WizardCategory::apps)->isTicked());
    EXPECT_EQ(wizard.stepTitle(), u"Step 1 of 3: choose what to clear"_s);
    // Polls until the search ends. On this home it finds nothing, so the row changes from
    // "Looking…" to "Nothing found".
    ASSERT_TRUE(waitFor([this] { return !model.isFindingLeftovers(); }));
    EXPECT_EQ(row(wizard, WizardCategory::leftovers)->status(), u"Nothing found"_s);

    // Found leftovers fill their row, which can then be ticked; the other rows follow a report.
    model.setLeftovers(QList<Leftover>{leftover(u"com.gone.one"_s), leftover(u"com.gone.two"_s)});
    WizardCategoryRow *leftovers = row(wizard, WizardCategory::leftovers);
    // Two leftovers of 2000 bytes each sum to 4000 bytes, shown as "4 KB".
    EXPECT_EQ(leftovers->status(), u"2 items, 4 KB"_s);
    ASSERT_TRUE(leftovers->isEnabled());
    // Emitting the row's clicked signal stands in for a mouse click, and it toggles the category
    // in the wizard's set.
    Q_EMIT leftovers->clicked();
    EXPECT_TRUE(wizard.categories().contains(WizardCategory::leftovers));
    EXPECT_TRUE(leftovers->isTicked());
    model.setSections(firefoxReport());
    EXPECT_FALSE(choose->noReportLine()->isVisibleTo(&wizard));
    EXPECT_TRUE(row(wizard, WizardCategory::browsing)->isEnabled());

    // Without a ticked category there is no next step.
    wizard.setCategories({});
    // With no category ticked, Next is disabled. On the first step Cancel shows but Back does not.
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(wizard.cancelButton()->isVisible());
    EXPECT_FALSE(wizard.backButton()->isVisible());

    // Opened when leftovers were already looked for, even with none found, it starts no search.
    model.setLeftovers(QList<Leftover>());
    // A second wizard on the same model. An empty list, as opposed to no list, counts as a search
    // already done, so none starts.
    CleanupWizardView again(model);
    again.show();
    EXPECT_FALSE(model.isFindingLeftovers());
}

TEST_F(CleanupWizardViewTest, CheckStepTicksThePlansOfTheCategoriesAndFollowsTheModel)
{
    model.setLeftovers(QList<Leftover>());
    model.setSections(firefoxReport());
    CleanupWizardView wizard(model);
    wizard.show();
    // The leftover list is empty, so only the browsers group appears on the check step.
    wizard.setCategories({WizardCategory::browsing, WizardCategory::leftovers});
    // Next moves to the check step at once; no measuring happens on this transition.
    wizard.nextButton()->click();
    ASSERT_EQ(wizard.step(), WizardStep::check);
    WizardCheckStep *check = checkStep(wizard);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(wizard.stepTitle(), u"Step 2 of 3: check the list"_s);
    EXPECT_EQ(check->groupTitles(), QStringList{u"Browsers and cookies"_s});
    const QStringList firefoxPlans{u"Firefox cache"_s, u"Firefox (default) secure-site list"_s};
    // Entering the step chooses every plan offered by the ticked categories; the Firefox report
    // offers two.
    EXPECT_EQ(wizard.chosen(), QSet<QString>(firefoxPlans.cbegin(), firefoxPlans.cend()));
    EXPECT_EQ(check->summaryLabel()->text(), u"2 of 2 ticked"_s);
    EXPECT_TRUE(wizard.backButton()->isVisible());

    // One tick by hand.
    CheckRow *cache = check->row(u"Firefox cache"_s);
    ASSERT_NE(cache, nullptr);
    // Unticking a row removes its title from the wizard's chosen set straight away.
    cache->setChecked(false);
    EXPECT_EQ(wizard.chosen(), QSet<QString>{u"Firefox (default) secure-site list"_s});

    // None and All touch only the plans on show; a chosen title from elsewhere stays and counts.
    QSet<QString> chosen = wizard.chosen();
    chosen.insert(u"Offered no more"_s);
    // A title that no shown row offers. None and All must leave it alone.
    wizard.setChosen(chosen);
    check->noneButton()->click();
    EXPECT_EQ(wizard.chosen(), QSet<QString>{u"Offered no more"_s});
    // The summary counts chosen titles against the rows on show: the one foreign title against the
    // two Firefox rows.
    EXPECT_EQ(check->summaryLabel()->text(), u"1 of 2 ticked"_s);
    EXPECT_TRUE(wizard.nextButton()->isEnabled()) << "a chosen title is enough to go on";
    check->allButton()->click();
    // All ticks the two shown plans, and the foreign title stays, making three.
    EXPECT_EQ(wizard.chosen().size(), 3);
    EXPECT_TRUE(cache->isChecked());

    // Leftovers found while the step shows arrive unticked, under their own header.
    model.setLeftovers(QList<Leftover>{leftover(u"com.gone.app"_s)});
    EXPECT_EQ(check->groupTitles(), (QStringList{u"Browsers and cookies"_s, u"Leftovers from deleted apps"_s}));
    CheckRow *gone = check->row(u"Gone (com.gone.app)"_s);
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->isChecked());
    // The new leftover row is unticked, so three titles are chosen while three rows now show.
    EXPECT_EQ(check->summaryLabel()->text(), u"3 of 3 ticked"_s);
    gone->setChecked(true);
    // Ticking the leftover makes four chosen against three shown, and its 2000 bytes bring the
    // "about 2 KB" size.
    EXPECT_EQ(check->summaryLabel()->text(), u"4 of 3 ticked, about 2 KB"_s);

    // Back to the categories and Next again: the ticks are worked out anew.
    wizard.backButton()->click();
    ASSERT_EQ(wizard.step(), WizardStep::choose);
    EXPECT_TRUE(wizard.categories().contains(WizardCategory::leftovers));
    // Going forward again rebuilds the chosen set from the categories. The foreign title and the
    // leftover are dropped, and so is its row.
    wizard.setCategories({WizardCategory::browsing});
    wizard.nextButton()->click();
    EXPECT_EQ(wizard.chosen(), QSet<QString>(firefoxPlans.cbegin(), firefoxPlans.cend()));
    EXPECT_EQ(checkStep(wizard)->row(u"Gone (com.gone.app)"_s), nullptr);

    // Categories that offer nothing lead to an empty list that can't go on.
    wizard.backButton()->click();
    // The Firefox report has nothing in backups, so the list is empty and Next stays disabled.
    wizard.setCategories({WizardCategory::backups});
    wizard.nextButton()->click();
    EXPECT_TRUE(wizard.chosen().isEmpty());
    EXPECT_EQ(checkStep(wizard)->summaryLabel()->text(), u"0 of 0 ticked"_s);
    EXPECT_TRUE(checkStep(wizard)->groupTitles().isEmpty());
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
}

TEST_F(CleanupWizardViewTest, AMeasuringResultNeverReachesAClosedWizardAndBackDuringItStillConfirms)
{
    model.setLeftovers(QList<Leftover>());
    model.setSections(firefoxReport());
    // Set on the model before measuring starts. If the closed wizard's late result were applied,
    // this value would be replaced.
    const QStringList sentinel{u"Sentinel"_s};

    {
        CleanupWizardView wizard(model);
        wizard.show();
        wizard.nextButton()->click();
        model.setAppsToQuitForReview(sentinel);
        // The second Next starts measuring the chosen plans in the background. The wizard stays on
        // the check step with Next disabled until the result arrives.
        wizard.nextButton()->click();
        EXPECT_TRUE(wizard.isMeasuring());
        EXPECT_FALSE(wizard.nextButton()->isEnabled());
        EXPECT_TRUE(checkStep(wizard)->measuringLine()->isVisibleTo(&wizard));
        EXPECT_EQ(wizard.stepTitle(), u"Step 2 of 3: check the list"_s);
        // Cancel hides the wizard while its worker is still measuring.
        wizard.cancelButton()->click();
        EXPECT_FALSE(wizard.isVisible());
        settleWorkers();
        // The result arrived after the close, yet the step did not move to confirm and the model's
        // list is unchanged.
        EXPECT_EQ(wizard.step(), WizardStep::check);
        EXPECT_EQ(model.appsToQuitForReview(), sentinel);
    }

    // Back while measuring: the measured plans still lead to the confirm step.
    CleanupWizardView wizard(model);
    wizard.show();
    wizard.nextButton()->click();
    wizard.nextButton()->click();
    // Back while measuring still shows the choose step, but the measuring result then moves the
    // wizard to confirm on its own.
    wizard.backButton()->click();
    EXPECT_EQ(wizard.step(), WizardStep::choose);
    ASSERT_TRUE(waitFor([&] { return wizard.step() == WizardStep::confirm; }));
    EXPECT_FALSE(wizard.isMeasuring());
    // Both Firefox plans are measured.
    EXPECT_EQ(wizard.measured().size(), 2);
    // A delivered result replaces the model's apps-to-quit list. With ps faked, no app runs, so
    // the list is empty.
    EXPECT_TRUE(model.appsToQuitForReview().isEmpty());
}

TEST_F(CleanupWizardViewTest, ConfirmStepBlocksClearWhileAnAppMustBeQuit)
{
    model.setLeftovers(QList<Leftover>());
    model.setSections(firefoxReport());
    CleanupWizardView wizard(model);
    wizard.show();
    wizard.nextButton()->click();
    // This leaves only the secure-site list chosen.
    checkStep(wizard)->row(u"Firefox cache"_s)->setChecked(false);
    wizard.nextButton()->click();
    ASSERT_TRUE(waitFor([&] { return wizard.step() == WizardStep::confirm; }));
    auto *confirm = qobject_cast<WizardConfirmStep *>(wizard.stepView());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(wizard.stepTitle(), u"Step 3 of 3: confirm"_s);
    // One plan that frees nothing measurable and removes no entries.
    EXPECT_EQ(confirm->tiles().at(0)->value(), u"1"_s);
    // The caption follows the count: "thing" for 1 here, "things" for 2 in the walk test.
    EXPECT_EQ(confirm->tiles().at(0)->caption(), u"thing to clear"_s);
    // When the plans free nothing measurable, the size tile reads "Little" rather than a number.
    EXPECT_EQ(confirm->tiles().at(1)->value(), u"Little"_s);
    EXPECT_EQ(confirm->tiles().at(2)->value(), u"0"_s);
    // No chosen plan is permanent, so no warning line is built at all.
    EXPECT_EQ(confirm->permanentLine(), nullptr);
    EXPECT_FALSE(confirm->quitRow()->isVisibleTo(&wizard));
    EXPECT_TRUE(wizard.clearButton()->isEnabled());

    // The quit row follows the model's list. It joins two names with "and", and it disables Clear
    // while any app is listed.
    model.setAppsToQuitForReview({u"Firefox"_s, u"Safari"_s});
    EXPECT_TRUE(confirm->quitRow()->isVisibleTo(&wizard));
    EXPECT_EQ(confirm->quitLine()->text(),
              u"Quit Firefox and Safari first. Nothing of theirs is changed while they're open."_s);
    EXPECT_FALSE(wizard.clearButton()->isEnabled());
    // Asked again, no app runs: the line goes and Clear comes back.
    confirm->checkAgainButton()->click();
    // Checking again runs the fake ps, which reports nothing, so the list empties.
    EXPECT_FALSE(confirm->quitRow()->isVisibleTo(&wizard));
    EXPECT_TRUE(wizard.clearButton()->isEnabled());
    // Clear is also held back while the model reports any clean-up running.
    model.setIsCleaning(true);
    EXPECT_FALSE(wizard.clearButton()->isEnabled()) << "another clean-up runs";
    model.setIsCleaning(false);

    // Back leads to the check step with the ticks as they were.
    wizard.backButton()->click();
    // Back from confirm keeps the ticks, unlike Back from check to choose, which rebuilds them.
    EXPECT_EQ(wizard.step(), WizardStep::check);
    EXPECT_EQ(wizard.chosen(), QSet<QString>{u"Firefox (default) secure-site list"_s});
}

TEST_F(CleanupWizardViewTest, APermanentPlanIsOfferedUntickedAndMarkedUntilTheEnd)
{
    model.setLeftovers(QList<Leftover>());
    ReportSection trash;
    trash.title = u"Trash and Downloads"_s;
    trash.findings = {finding(u"Trash"_s, home.path(u".Trash"_s))};
    model.setSections(firefoxReport() + QList<ReportSection>{trash});
    CleanupWizardView wizard(model);
    wizard.show();
    // The Trash finding falls under the backups category, which shows its single item.
    EXPECT_EQ(row(wizard, WizardCategory::backups)->status(), u"1 item"_s);
    Q_EMIT row(wizard, WizardCategory::backups)->clicked();
    wizard.nextButton()->click();
    WizardCheckStep *check = checkStep(wizard);
    CheckRow *emptyTrash = check->row(u"Empty the Trash"_s);
    ASSERT_NE(emptyTrash, nullptr);
    // A permanent plan is offered unticked even though its category is ticked.
    EXPECT_FALSE(emptyTrash->isChecked());
    EXPECT_FALSE(emptyTrash->findChildren<CapsuleBadge *>().isEmpty()) << "the Permanent badge";
    EXPECT_TRUE(check->row(u"Firefox cache"_s)->findChildren<CapsuleBadge *>().isEmpty());

    // None, then ticking the Trash alone, makes it the only chosen plan.
    check->noneButton()->click();
    emptyTrash->setChecked(true);
    wizard.nextButton()->click();
    ASSERT_TRUE(waitFor([&] { return wizard.step() == WizardStep::confirm; }));
    auto *confirm = qobject_cast<WizardConfirmStep *>(wizard.stepView());
    // The warning line exists only when a chosen plan is permanent.
    ASSERT_NE(confirm->permanentLine(), nullptr);
    EXPECT_EQ(confirm->permanentLine()->text(), u"Items marked with a warning can't be undone."_s);
}

TEST_F(CleanupWizardViewTest, WalksEveryStepOnTheHomeKitAndTheChosenTracesAreGoneAfterTheAudit)
{
    // Reduce motion lets the step changes and shots happen without animation; the fixture's
    // destructor turns it back off.
    Theme::setReduceMotion(true);
    // Builds the fixture home with Chromium profiles. The first profile's traces are cleared, and
    // the second is checked at the end to show it was left alone.
    const MacHome::Paths paths = MacHome::build(home.root());
    const MacHome::ChromiumProfile &chrome = paths.chromium.first();
    const QString history = u"Chrome (Default) history"_s;
    const QString cache = u"Chrome (Default) cache"_s;
    // The audit runs the watch script from the test resources instead of its default.
    AuditRunner::setScriptOverride(QStringLiteral(VELLUMARK_RESOURCES "/mac-cairn-watch.sh"));
    model.start();
    // Waits until the audit task exists, has finished and the model no longer runs, so sections
    // hold the first audit's findings.
    ASSERT_TRUE(waitFor([this] { return model.runTask() && model.runTask()->isFinished() && !model.isRunning(); }));
    ASSERT_FALSE(model.sections().isEmpty()) << model.errorMessage().value_or(QString()).toStdString();
    ASSERT_TRUE(findingIn(model.sections(), history));
    ASSERT_EQ(findingIn(model.sections(), history)->status, FindingStatus::found);

    // The main window presents the wizard while the flag is up.
    QWidget window;
    window.resize(900, 700);
    window.show();
    // The life cycle creates and removes the wizard sheet as the model's showWizard flag rises and
    // falls.
    MainWindowLifeCycle lifeCycle(&window, model, defaults);
    model.setShowWizard(true);
    // QPointer turns null if the sheet is deleted; it also keeps the old address so the loop below
    // can tell a fresh sheet from it.
    QPointer<CleanupWizardView> wizard = lifeCycle.wizardSheet();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->isVisible());
    ASSERT_TRUE(waitFor([this] { return !model.isFindingLeftovers(); }));
    // The indicator starts at index 0, and its fourth step, index 3, is not reached yet.
    EXPECT_EQ(wizard->indicator()->current(), 0);
    EXPECT_FALSE(wizard->indicator()->isReached(3));
    EXPECT_EQ(gap(wizard->cancelButton(), wizard->nextButton()), 12);
    shoot(*wizard, u"1-choose"_s);

    // Only the browsers; of them, two plans by hand.
    Q_EMIT row(*wizard, WizardCategory::history)->clicked();
    // Clicking history and apps unticks two of the three default categories, leaving browsing.
    Q_EMIT row(*wizard, WizardCategory::apps)->clicked();
    EXPECT_EQ(wizard->categories(), QSet<WizardCategory>{WizardCategory::browsing});
    wizard->nextButton()->click();
    WizardCheckStep *check = checkStep(*wizard);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(wizard->chosen().contains(history));
    shoot(*wizard, u"2-check"_s);
    // None leaves nothing chosen, which disables Next.
    check->noneButton()->click();
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
    check->row(history)->setChecked(true);
    check->row(cache)->setChecked(true);
    EXPECT_EQ(wizard->chosen(), (QSet<QString>{history, cache}));
    wizard->nextButton()->click();
    ASSERT_TRUE(waitFor([&] { return wizard->step() == WizardStep::confirm; }));

    auto *confirm = qobject_cast<WizardConfirmStep *>(wizard->stepView());
    ASSERT_EQ(wizard->measured().size(), 2);
    EXPECT_EQ(wizard->measured().at(0).title, history) << "in report order";
    EXPECT_EQ(confirm->tiles().at(0)->value(), u"2"_s);
    EXPECT_EQ(confirm->tiles().at(0)->caption(), u"things to clear"_s);
    // The third tile counts entries to remove, and the Chrome history holds visits, so it is not
    // 0.
    EXPECT_NE(confirm->tiles().at(2)->value(), u"0"_s) << "the history's entries";
    EXPECT_TRUE(wizard->clearButton()->isEnabled());
    EXPECT_EQ(gap(wizard->cancelButton(), wizard->clearButton()), 12);
    shoot(*wizard, u"3-confirm"_s);

    // Clear moves to the done step at once and starts the clean-up on the model.
    wizard->clearButton()->click();
    ASSERT_EQ(wizard->step(), WizardStep::done);
    EXPECT_TRUE(wizard->isStarted());
    auto *done = qobject_cast<WizardDoneStep *>(wizard->stepView());
    ASSERT_NE(done, nullptr);
    // What the done step says the moment the clean-up ends: the audit after it has taken over.
    std::optional<QString> handedOver;
    // Captures the done step's text once, at the first moment isCleaning falls. The done widget as
    // context ends the connection if the step is destroyed.
    QObject::connect(&model, &AuditModel::isCleaningChanged, done, [&] {
        if (!model.isCleaning() && !handedOver)
            handedOver = (model.isRunning() ? u"running: "_s : u"idle: "_s) + done->progressText()->text();
    });
    EXPECT_TRUE(model.isCleaning());
    EXPECT_EQ(done->progressText()->text(), u"Clearing what you chose…"_s);
    EXPECT_EQ(wizard->stepTitle(), u"Clearing…"_s);
    // On the done step the indicator moves to index 3 and marks it reached.
    EXPECT_EQ(wizard->indicator()->current(), 3);
    EXPECT_TRUE(wizard->indicator()->isReached(3));
    EXPECT_FALSE(wizard->backButton()->isVisible());
    EXPECT_FALSE(wizard->cancelButton()->isVisible());
    EXPECT_FALSE(wizard->doneButton()->isEnabled());
    // Neither Escape nor the window's close button ends the sheet while it clears.
    wizard->reject();
    // While cleaning, both Escape (reject) and close are ignored: the sheet stays visible and the
    // model's flag stays up.
    wizard->close();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(model.showWizard());

    ASSERT_TRUE(waitFor([&] { return handedOver.has_value(); }));
    // By the time cleaning ends, the model already runs the follow-up audit, and the done step
    // says so.
    EXPECT_EQ(*handedOver, u"running: Auditing again to show what's gone…"_s);
    // Until the audit after the clean-up has recorded what changed and ended.
    ASSERT_TRUE(waitFor([this] { return model.lastCleanup() && !model.isRunning() && !model.isCleaning(); }));
    // The result block appears only after the follow-up audit has recorded the clean-up and
    // stopped.
    ASSERT_TRUE(done->resultBlock()->isVisibleTo(wizard));
    EXPECT_EQ(done->headline()->text(), u"All done"_s);
    ASSERT_NE(done->outcomeView(), nullptr);
    // The outcome lists both chosen titles, history first.
    EXPECT_EQ(done->outcomeView()->outcome().done, (QStringList{history, cache}));
    EXPECT_EQ(done->outcomeView()->doneButton(), nullptr) << "the panel comes without its buttons";
    EXPECT_EQ(wizard->stepTitle(), u"Done"_s);
    EXPECT_TRUE(wizard->doneButton()->isEnabled());
    shoot(*wizard, u"4-done"_s);

    // Gone on disk, and the audit that followed no longer offers them.
    EXPECT_EQ(Fixture::sqliteValue(chrome.history, u"SELECT count(*) FROM visits;"_s), u"0"_s);
    // The cache directory itself is removed.
    EXPECT_FALSE(QFileInfo::exists(chrome.cache));
    const std::optional<Finding> historyAfter = findingIn(model.sections(), history);
    ASSERT_TRUE(historyAfter);
    // The history finding stays in the new report, but with status missing and value 0. Its value
    // is printed on failure.
    EXPECT_EQ(historyAfter->status, FindingStatus::missing) << historyAfter->value.toStdString();
    EXPECT_EQ(historyAfter->value, u"0"_s);
    const std::optional<Finding> cacheAfter = findingIn(model.sections(), cache);
    // The cache finding may be dropped from the report or kept as missing; either passes.
    EXPECT_TRUE(!cacheAfter || cacheAfter->status == FindingStatus::missing);
    // What was not chosen stays.
    EXPECT_NE(Fixture::sqliteValue(paths.chromium.at(1).history, u"SELECT count(*) FROM visits;"_s), u"0"_s);

    // Done lowers the flag. The sheet is deleted later through the event loop, so the pointer is
    // only checked after processing events.
    wizard->doneButton()->click();
    EXPECT_FALSE(model.showWizard());
    QCoreApplication::processEvents();
    EXPECT_EQ(lifeCycle.wizardSheet(), nullptr);

    // Every presentation starts afresh; closing it any way lowers the flag.
    for (int time = 0; time < 2; ++time) {
        model.setShowWizard(true);
        CleanupWizardView *fresh = lifeCycle.wizardSheet();
        ASSERT_NE(fresh, nullptr);
        // Each rise of the flag builds a new sheet, starting at choose with the default categories
        // and nothing chosen.
        EXPECT_NE(fresh, wizard.data());
        EXPECT_EQ(fresh->step(), WizardStep::choose);
        EXPECT_EQ(fresh->categories(),
                  (QSet<WizardCategory>{WizardCategory::browsing, WizardCategory::history, WizardCategory::apps}));
        EXPECT_TRUE(fresh->chosen().isEmpty());
        fresh->nextButton()->click();
        EXPECT_EQ(fresh->step(), WizardStep::check);
        // The first round uses reject (Escape) and the second uses close; both must lower the
        // flag.
        if (time == 0)
            fresh->reject();
        else
            fresh->close();
        EXPECT_FALSE(model.showWizard());
        QCoreApplication::processEvents();
    }
}

TEST_F(CleanupWizardViewTest, ALongPlanDetailIsCutAtTwoCaptionLinesAndShownWholeOnHover)
{
    Leftover many = leftover(u"com.gone.many"_s);
    // Forty locations make the detail far longer than two caption lines at this width.
    many.locations.clear();
    for (int i = 1; i <= 40; ++i)
        many.locations.append(QUrl::fromLocalFile(u"/nowhere/Folder number %1/data"_s.arg(i)));
    model.setLeftovers(QList<Leftover>{many, leftover(u"com.gone.app"_s)});
    CleanupWizardView wizard(model);
    // A fixed width gives the detail label a known wrapping width.
    wizard.resize(640, 600);
    wizard.show();
    wizard.setCategories({WizardCategory::leftovers});
    wizard.nextButton()->click();
    WizardCheckStep *check = checkStep(wizard);
    CheckRow *cut = check->row(u"Gone (com.gone.many)"_s);
    CheckRow *whole = check->row(u"Gone (com.gone.app)"_s);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(whole, nullptr);
    const QLabel *detail = cut->detailLabel();
    // The detail label uses the caption text style's pixel size.
    EXPECT_EQ(detail->font().pixelSize(), Theme::font(Theme::TextStyle::Caption).pixelSize());
    // As tall as two lines of its font at its width.
    const auto twoLines = [](const QLabel *label) {
        const QFontMetrics metrics(label->font());
        const auto height = [&](const QString &text) {
            return metrics.boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, text).height();
        };
        return height(label->text()) == height(u"X\nX"_s);
    };
    // Once laid out at its width, the detail fills two lines and ends in an ellipsis.
    EXPECT_TRUE(waitFor([&] { return detail->text().endsWith(u"…"_s) && twoLines(detail); }))
        << detail->text().toStdString();
    // The row keeps the whole detail from LeftoverFinder::plan while its label shows the cut text.
    // Only a cut label carries the whole text as a tooltip.
    EXPECT_EQ(cut->detail(), LeftoverFinder::plan(many).detail);
    EXPECT_EQ(detail->toolTip(), cut->detail());
    EXPECT_FALSE(whole->detailLabel()->text().endsWith(u"…"_s));
    EXPECT_TRUE(whole->detailLabel()->toolTip().isEmpty());

    // The labels let the mouse through to the row, so the row shows the whole text.
    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), cut->mapToGlobal(QPoint(4, 4)));
    // The help event goes to the row, not the label, at local point (4, 4), with the matching
    // global position, so the row must answer with the whole detail.
    QCoreApplication::sendEvent(cut, &hover);
    EXPECT_EQ(QToolTip::text(), cut->detail());
    // Hides the tooltip so it does not carry over into later tests.
    QToolTip::hideText();
}
