/*
 * Drives a window's life cycle (splash, welcome, access and cleanup review sheets) through an
 * AuditModel whose state lives in Defaults stored as an INI file in a temporary directory. Each
 * launch() builds a fresh model, window and life cycle over the same defaults, so what was
 * persisted survives a relaunch while the widgets do not. The life cycle reads the fixture's `now`
 * and `granted` through lambdas on every call, so tests steer time and access by assigning those
 * fields. A test calls launch() (done once by the constructor) and then appear(), which shows the
 * window and tells the life cycle it was shown.
 */
#include "fixtures/WaitFor.h"
#include "sheets/FullDiskAccessSetupView.h"
#include "window/LaunchSequence.h"
#include "sheets/SplashView.h"
#include "window/MainWindowLifeCycle.h"
#include "sheets/WelcomeView.h"
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A window with its life cycle over a model, on a test clock and test defaults. The splash stays
// until the test ends it; the access sheet asks the probe the test holds.
class LifeCycleTest : public testing::Test
{
protected:
    // `work` is declared before `defaults`, so the temporary directory already exists when its INI
    // path is taken here.
    LifeCycleTest() : defaults(std::make_unique<QSettings>(work.filePath(u"defaults.ini"_s), QSettings::IniFormat))
    {
        launch();
    }
    // Clearing the override keeps a script written by one test from running in the next.
    ~LifeCycleTest() override { AuditRunner::setScriptOverride({}); }

    // A new process: a new model and window over the same defaults; the window is shown.
    void launch()
    {
        // Resetting the window first destroys the life cycle it owns before the model that life
        // cycle refers to is replaced.
        window.reset();
        model = std::make_unique<AuditModel>(defaults, Cleaner::forHome(home.root()));
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        MainWindowLifeCycle::Options options;
        // The clock returns `now` at each call, so a test sets the time by assigning `now` before
        // launch().
        options.clock = {[this] { return now; }, QTimeZone::utc()};
        // An hour-long splash never ends on its own during a test; tests end it with endSplash().
        options.timing = {.splash = 1h, .fade = 1ms};
        // The probe reads `granted` live; with a 10 ms poll, setting it to true is seen almost at
        // once.
        options.accessProbe = [this] { return granted; };
        options.accessTiming = {.poll = 10ms, .closeDelay = 10ms};
        lifeCycle = new MainWindowLifeCycle(window.get(), *model, defaults, options);
    }
    // The window comes on screen anew.
    void appear()
    {
        window->show();
        // Showing the widget alone does not notify the life cycle; windowShown() is what lets it
        // present the splash or sheets.
        lifeCycle->windowShown();
        QCoreApplication::processEvents();
    }
    void useScript(const QByteArray &body)
    {
        const QString path = work.filePath(u"mac-cairn-watch.sh"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The WORK line comes before the body, so the script can write into the test's directory,
        // as in "$WORK/runs".
        file.write("WORK='" + work.path().toUtf8() + "'\n" + body);
        file.close();
        AuditRunner::setScriptOverride(path);
    }
    // The sheet may not exist yet, so it is null-checked before asking whether it is visible.
    bool welcomeShown() const { return lifeCycle->welcomeSheet() && lifeCycle->welcomeSheet()->isVisible(); }
    bool accessShown() const { return lifeCycle->accessSheet() && lifeCycle->accessSheet()->isVisible(); }
    bool hasSeenWelcome() const { return defaults.boolValue(u"hasSeenWelcome"_s); }

    TempHome home;
    QTemporaryDir work;
    Defaults defaults;
    std::unique_ptr<AuditModel> model;
    std::unique_ptr<QWidget> window;
    MainWindowLifeCycle *lifeCycle = nullptr;  // owned by the window
    QDateTime now{QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()};
    bool granted = false;
};

TEST_F(LifeCycleTest, SplashOncePerDayThenWelcomeUntilDismissed)
{
    // The first launch of a day shows the splash; a later launch that day does not; the next day
    // shows it again. The welcome keeps showing at each launch until it is dismissed.
    const struct
    {
        QDateTime at;
        bool splash;
        bool welcome;         // the welcome shows (after the splash when there is one)
        bool dismissWelcome;  // else the process ends with the sheet open
    } launches[] = {
        {QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()), true, true, false},
        {QDateTime(QDate(2026, 3, 2), QTime(18, 0), QTimeZone::utc()), false, true, true},
        {QDateTime(QDate(2026, 3, 2), QTime(23, 59), QTimeZone::utc()), false, false, false},
        {QDateTime(QDate(2026, 3, 3), QTime(0, 1), QTimeZone::utc()), true, false, false},
    };
    // Each row relaunches over the same defaults, so the third row sees the dismissal made in the
    // second and shows no welcome.
    for (const auto &row : launches) {
        SCOPED_TRACE(row.at.toString(Qt::ISODate).toStdString());
        now = row.at;
        launch();
        appear();
        EXPECT_EQ(lifeCycle->launch()->isSplashShown(), row.splash);
        if (row.splash) {
            // The splash records the launch time as the day it was last shown.
            EXPECT_EQ(defaults.dateValue(u"lastSplashDay"_s), row.at);
            EXPECT_FALSE(welcomeShown()) << "the welcome waits for the splash";
            lifeCycle->launch()->endSplash();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(welcomeShown(), row.welcome);
        EXPECT_EQ(model->showWelcome(), row.welcome);
        // An open welcome that was never dismissed must not yet count as seen.
        EXPECT_FALSE(hasSeenWelcome() && row.welcome) << "seen only once dismissed";
        if (row.dismissWelcome) {
            lifeCycle->welcomeSheet()->notNowButton()->click();
            ASSERT_TRUE(waitFor([this] { return !welcomeShown(); }));
            EXPECT_FALSE(model->showWelcome());
            EXPECT_TRUE(hasSeenWelcome());
        }
    }
}

TEST_F(LifeCycleTest, RunMyFirstAuditDismissesTheWelcomeAndStartsTheAudit)
{
    useScript("printf '%s\\n' '{\"t\":\"done\"}'\n");
    // Marking the splash as already shown today makes the welcome appear at once.
    defaults.setValue(u"lastSplashDay"_s, now);

    appear();
    ASSERT_TRUE(welcomeShown());
    lifeCycle->welcomeSheet()->runButton()->click();
    EXPECT_TRUE(model->runTask());
    ASSERT_TRUE(waitFor([this] { return !welcomeShown() && !model->isRunning(); }));
    EXPECT_TRUE(hasSeenWelcome());
    EXPECT_FALSE(model->showWelcome());
}

TEST_F(LifeCycleTest, SheetsFollowTheirFields)
{
    defaults.setValue(u"lastSplashDay"_s, now);
    defaults.setValue(u"hasSeenWelcome"_s, true);

    // Asked for while the window is closed: shown when it comes back.
    model->setShowAccessSetup(true);
    EXPECT_FALSE(accessShown());
    appear();
    ASSERT_TRUE(accessShown());
    EXPECT_FALSE(welcomeShown());

    // Closed by the user: the field is cleared.
    lifeCycle->accessSheet()->closeButton()->click();
    ASSERT_TRUE(waitFor([this] { return !accessShown(); }));
    EXPECT_FALSE(model->showAccessSetup());

    // Each presentation is a new sheet; clearing the field closes it.
    model->setShowAccessSetup(true);
    ASSERT_TRUE(accessShown());
    // A new sheet starts ungranted because the probe still reports no access.
    EXPECT_FALSE(lifeCycle->accessSheet()->isGranted());
    model->setShowAccessSetup(false);
    ASSERT_TRUE(waitFor([this] { return !accessShown(); }));

    // The welcome on request, with the flag already set.
    model->setShowWelcome(true);
    ASSERT_TRUE(welcomeShown());
    model->setShowWelcome(false);
    ASSERT_TRUE(waitFor([this] { return !welcomeShown(); }));
}

TEST_F(LifeCycleTest, AccessGivenWhileTheSheetWaitsClosesItAfterStartingTheAudit)
{
    useScript("echo run >> \"$WORK/runs\"\nprintf '%s\\n' '{\"t\":\"done\"}'\n");
    defaults.setValue(u"lastSplashDay"_s, now);
    defaults.setValue(u"hasSeenWelcome"_s, true);
    appear();

    model->setShowAccessSetup(true);
    ASSERT_TRUE(accessShown());
    // The next poll sees access, starts the audit and then closes the sheet; the script's "runs"
    // file proves the audit ran.
    granted = true;
    ASSERT_TRUE(waitFor([this] { return !accessShown() && !model->showAccessSetup(); }));
    ASSERT_TRUE(waitFor([this] { return QFile::exists(work.filePath(u"runs"_s)) && !model->isRunning(); }));
}

} // namespace

// A review opens its confirmation sheet; a newer review replaces it without being cleared by the
// old sheet's closing; Clear performs exactly the plans of the sheet shown; Cancel leaves nothing.
TEST_F(LifeCycleTest, ConfirmationSheetFollowsTheNewestReview)
{
    defaults.setValue(u"hasSeenWelcome"_s, true);
    useScript("printf '%s\\n' '{\"t\":\"done\",\"needFullDiskAccess\":false}'\n");
    appear();
    // The plan trashes one path inside the temporary home, so nothing outside the test is touched.
    const CleanupPlan cache{.title = u"Chrome caches"_s, .steps = {Step::Trash{home.path(u"Library/Caches/x"_s)}}};
    model->setCleanupReview(CleanupReview{QUuid::createUuid(), {cache}, {}});
    QCoreApplication::processEvents();
    ASSERT_TRUE(lifeCycle->reviewSheet());
    // A QPointer turns null if the replaced sheet is deleted, which the check below allows.
    QPointer<CleanupReviewView> first = lifeCycle->reviewSheet();
    EXPECT_TRUE(first->isVisible());

    model->reviewEmptyTrash();
    const QUuid trash = model->cleanupReview()->id;
    QCoreApplication::processEvents();
    ASSERT_TRUE(lifeCycle->reviewSheet());
    EXPECT_EQ(lifeCycle->reviewSheet()->review().id, trash);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    ASSERT_TRUE(model->cleanupReview());
    // The old sheet's closing must not clear the newer review the model now holds.
    EXPECT_EQ(model->cleanupReview()->id, trash) << "closing the old sheet keeps the new review";

    lifeCycle->reviewSheet()->clearButton()->click();
    EXPECT_FALSE(model->cleanupReview());
    ASSERT_TRUE(waitFor([this] { return model->cleanupOutcome().has_value() && !model->isCleaning(); }));
    const Cleaner::Outcome outcome = *model->cleanupOutcome();
    // Exactly one plan ran, the trash review's, not the replaced cache plan.
    EXPECT_EQ(outcome.done.size() + outcome.failed.size(), 1);
    EXPECT_TRUE((outcome.done + outcome.failed).join(u""_s).startsWith(u"Empty the Trash"_s));
    ASSERT_TRUE(waitFor([this] { return !model->isRunning(); }));

    model->reviewEmptyTrash();
    QCoreApplication::processEvents();
    ASSERT_TRUE(lifeCycle->reviewSheet());
    // Cancel must drop the review without performing it and leave no sheet behind.
    lifeCycle->reviewSheet()->cancelButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->cleanupReview());
    EXPECT_FALSE(lifeCycle->reviewSheet());
}
