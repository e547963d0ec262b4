// The clean-up road through the window on the Mac-like home: audit, tick, review, confirm, result,
// audit again.
#include "cleanup_ui/CleanupPage.h"
#include "fixtures/WaitFor.h"
#include "cleanup_ui/CleanupReviewView.h"
#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/CleanupView.h"
#include "cleanup_ui/OutcomeView.h"
#include "cleanup_ui/QuickCleanView.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/WindowFixture.h"
#include "pages/HandOverPage.h"
#include "pages/HandOverStepCard.h"
#include "platform/ByteCount.h"
#include "widgets/CheckRow.h"
#include "widgets/StatTile.h"
#include "widgets/Theme.h"
#include "window/DetailPane.h"
#include "window/MainWindowLifeCycle.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Runs the sqlite3 command-line tool with one statement on the database and returns its trimmed
// standard output; it waits at most waitCapMs, and whatever output has arrived is returned, which
// count turns into a number with toInt (0 for empty text).
QString sqlite(const QString &database, const QString &sql)
{
    QProcess process;
    process.start(u"/usr/bin/sqlite3"_s, {database, sql});
    process.waitForFinished(waitCapMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool showsText(const QWidget *root, const QString &text)
{
    // Searches children at any depth and matches only a label's exact text, so partial matches do
    // not count.
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

class CleanupRoadTest : public WindowFixture
{
protected:
    CleanupRoadTest()
    {
        // XDG_DATA_HOME points inside the test's home, so anything resolved through it lands under
        // the temporary home.
        qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
        tools.fake(Tool::Ps);
        // The audit runs the watch script from the source tree.
        AuditRunner::setScriptOverride(QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/mac-cairn-watch.sh"));
    }

    // Confirms the sheet the page's review opens and waits for the clean-up and the audit after it.
    void confirm(MainWindowLifeCycle *lifeCycle)
    {
        // The sheet must both exist and be visible before its button is clicked.
        ASSERT_TRUE(waitFor([&] { return lifeCycle->reviewSheet() && lifeCycle->reviewSheet()->isVisible(); }));
        lifeCycle->reviewSheet()->clearButton()->click();
        // A recorded clean-up alone could appear while work is still going on; isRunning turning
        // false marks the end.
        ASSERT_TRUE(waitFor([&] { return model.lastCleanup().has_value() && !model.isRunning(); }));
    }
    // Counts rows by running the statement on the history database of the first profile in
    // paths.chromium, so paths must be built before it is used.
    int count(const QString &sql) const { return sqlite(paths.chromium.first().history, sql).toInt(); }

    FakeTools tools;
    MacHome::Paths paths;
};

} // namespace

TEST_F(CleanupRoadTest, TickReviewClearAndSeeTheResultOnThePage)
{
    // The home is built before the window so the audit reads it.
    paths = MacHome::build(home.root());
    MainWindow window(model);
    auto *lifeCycle = new MainWindowLifeCycle(&window, model, defaults);
    window.show();
    // The audit runs before the clean-up page opens, so the page's rows come from that report.
    audit();
    const QString history = u"Chrome (Default) history"_s;
    const QString cache = u"Chrome (Default) cache"_s;

    model.setSelection(u"cleanup"_s);
    auto *page = qobject_cast<CleanupPage *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    auto *view = qobject_cast<CleanupView *>(page->content());
    ASSERT_NE(view, nullptr);
    // A page opened on a long report makes its rows over a few turns of the event loop.
    for (const QString &title : {history, cache}) {
        ASSERT_TRUE(waitFor([&] { return view->row(title) != nullptr; })) << title.toStdString();
        // History is ticked before cache, which fixes the plan order checked below.
        view->row(title)->box()->click();
    }
    view->reviewButton()->click();
    ASSERT_TRUE(waitFor([&] { return lifeCycle->reviewSheet() && lifeCycle->reviewSheet()->isVisible(); }));

    CleanupReviewView *sheet = lifeCycle->reviewSheet();
    QStringList titles;
    // Each plan's title must appear as an exact label somewhere in the sheet.
    for (const CleanupPlan &plan : sheet->review().plans) {
        titles.append(plan.title);
        EXPECT_TRUE(showsText(sheet, plan.title));
    }
    EXPECT_EQ(titles, (QStringList{history, cache}));
    // Index 1 is the cache given the order asserted above; it carries a byte size shown through
    // ByteCount, while the history plan at index 0 carries a row count that must be positive.
    const CleanupPlan &cachePlan = sheet->review().plans.at(1);
    ASSERT_TRUE(cachePlan.bytes);
    EXPECT_TRUE(showsText(sheet, ByteCount::format(*cachePlan.bytes)));
    ASSERT_TRUE(sheet->review().plans.at(0).rows);
    EXPECT_GT(*sheet->review().plans.at(0).rows, 0);

    sheet->clearButton()->click();
    ASSERT_TRUE(waitFor([&] { return model.lastCleanup().has_value() && !model.isRunning(); }));
    // One more turn of the event loop lets the page show the result after the model settles.
    QCoreApplication::processEvents();

    // The result on the page where it started: what went and the space before and after.
    EXPECT_EQ(model.selection(), u"cleanup"_s);
    // The current page is read again instead of reusing the earlier pointer, and must still be a
    // CleanupPage.
    page = qobject_cast<CleanupPage *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    OutcomeView *result = page->outcomeView();
    ASSERT_NE(result, nullptr);
    // On a mismatch the message lists the failed items, joined by semicolons.
    EXPECT_EQ(result->outcome().done, (QStringList{history, cache})) << result->outcome().failed.join(u"; "_s).toStdString();
    EXPECT_TRUE(showsText(result, history));
    ASSERT_TRUE(model.cleanupSpace());
    // Only non-empty values are required in the first two tiles, not particular numbers.
    EXPECT_FALSE(result->tiles().at(0)->value().isEmpty());
    EXPECT_FALSE(result->tiles().at(1)->value().isEmpty());

    // Audited again: the cache is gone and the history, emptied, holds no traces, so its plan is
    // no longer offered and the changes tell it was cleared; the database kept its other tables.
    const Finding *historyAfter = nullptr;
    for (const ReportSection &section : model.sections()) {
        for (const Finding &finding : section.findings) {
            // The cache's label must be absent from every section of the new report.
            EXPECT_NE(finding.label, cache);
            if (finding.label == history)
                historyAfter = &finding;
        }
    }
    ASSERT_NE(historyAfter, nullptr);
    // The emptied history is reported as missing with the value 0.
    EXPECT_EQ(historyAfter->status, FindingStatus::missing);
    EXPECT_EQ(historyAfter->value, u"0"_s);
    for (const CleanupPlan &plan : model.cleanupPlans())
        EXPECT_NE(plan.title, history);
    QStringList changes;
    for (const AuditChange &change : model.changesSinceLast()) {
        if (change.label == history)
            changes << change.text;
    }
    // Exactly one change line for the history, telling that the earlier audit counted 12 visits.
    EXPECT_EQ(changes, QStringList{u"Cleared, was 12 visits"_s});
    const QString database = paths.chromium.first().history;
    // The database must still pass its integrity check, with urls emptied and downloads left
    // holding rows.
    EXPECT_EQ(sqlite(database, u"PRAGMA integrity_check;"_s), u"ok"_s);
    EXPECT_EQ(sqlite(database, u"SELECT count(*) FROM urls;"_s), u"0"_s);
    EXPECT_NE(sqlite(database, u"SELECT count(*) FROM downloads;"_s), u"0"_s) << "downloads were not asked for";
    EXPECT_FALSE(QDir(paths.chromium.first().cache).exists());
}

TEST_F(CleanupRoadTest, QuickCleanForgetsOneSiteAndLeavesTheOthers)
{
    paths = MacHome::build(home.root());
    MainWindow window(model);
    auto *lifeCycle = new MainWindowLifeCycle(&window, model, defaults);
    window.show();
    // arg fills only %1, so the pattern becomes '%site%' with the outer percent signs kept as LIKE
    // wildcards.
    const QString visitsOf = u"SELECT count(*) FROM urls WHERE url LIKE '%%1%';"_s;
    ASSERT_GT(count(visitsOf.arg(u"example.com"_s)), 0);
    const int others = count(visitsOf.arg(u"trip-notes.org"_s));
    ASSERT_GT(others, 0);

    model.setSelection(u"quick-clean"_s);
    auto *page = qobject_cast<QuickCleanView *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    page->card()->siteField()->setText(u"https://www.example.com/page"_s);
    // The model receives the field's text explicitly before the forget button is clicked.
    model.setForgetSiteText(page->card()->siteField()->text());
    page->card()->forgetButton()->click();
    confirm(lifeCycle);

    // Visits for the forgotten site fall to 0 while the other site keeps exactly its earlier
    // count.
    EXPECT_EQ(count(visitsOf.arg(u"example.com"_s)), 0);
    EXPECT_EQ(count(visitsOf.arg(u"trip-notes.org"_s)), others);
    EXPECT_EQ(model.selection(), u"quick-clean"_s);
    page = qobject_cast<QuickCleanView *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    // After confirming, the quick-clean page shows an outcome view.
    EXPECT_NE(page->outcomeView(), nullptr);
}

TEST_F(CleanupRoadTest, QuickCleanOfTheLastHourLeavesOlderVisits)
{
    // The kit dates recent visits from an hour before its `now`: some fall in the last real hour.
    MacHome::Options options;
    // 3600 + 600 seconds puts the kit's now 70 minutes ahead of the real clock, so an hour before
    // it is ten minutes past the real present.
    options.now = QDateTime::currentDateTimeUtc().addSecs(3600 + 600);
    paths = MacHome::build(home.root(), options);
    MainWindow window(model);
    auto *lifeCycle = new MainWindowLifeCycle(&window, model, defaults);
    window.show();
    // chromeTime puts the cutoff on the same scale as visit_time, so the two queries split the
    // visits at one real hour ago.
    const qint64 hourAgo = MacHome::chromeTime(QDateTime::currentDateTimeUtc().addSecs(-3600));
    const QString recent = u"SELECT count(*) FROM visits WHERE visit_time > %1;"_s.arg(hourAgo);
    const QString older = u"SELECT count(*) FROM visits WHERE visit_time <= %1;"_s.arg(hourAgo);
    ASSERT_GT(count(recent), 0);
    // The older count is taken before the clean-up; afterwards recent must be 0 and older
    // unchanged.
    const int kept = count(older);
    ASSERT_GT(kept, 0);

    model.setSelection(u"quick-clean"_s);
    auto *page = qobject_cast<QuickCleanView *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    // The range already defaults to hour, so the recent button clears the last hour without the
    // range being set.
    EXPECT_EQ(model.recentRange(), RecentRange::hour);
    page->card()->recentButton()->click();
    confirm(lifeCycle);

    EXPECT_EQ(count(recent), 0);
    EXPECT_EQ(count(older), kept);
}

// A clean-up started from the wizard on a tool page: the page takes it back, but only a clean-up
// page shows the result panel. The wizard opens from Hand Over's card or, elsewhere, from the menu.
TEST_F(CleanupRoadTest, AWizardCleanUpShowsItsResultOnlyOnACleanUpPage)
{
    // The pictures are taken in the window's own look.
    Theme::apply(Theme::Scheme::Light);
    paths = MacHome::build(home.root());
    tools.fake(Tool::Mdfind);
    tools.fake(Tool::Defaults, {}, 1);
    MainWindow window(model);
    auto *lifeCycle = new MainWindowLifeCycle(&window, model, defaults);
    window.resize(1000, 760);
    window.show();
    audit();
    QTemporaryDir fallback;
    // Pictures go to VELLUMARK_SCREENSHOT_DIR when it is set, otherwise to a temporary folder
    // removed when the test ends.
    const QString folder = qEnvironmentVariableIsSet("VELLUMARK_SCREENSHOT_DIR")
                               ? qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR")
                               : fallback.path();

    // Three tool pages expect no result panel; only the clean-up page expects one.
    const struct
    {
        QString page;
        bool panel;
    } cases[] = {
        {u"hand-over"_s, false},
        {u"photo-locations"_s, false},
        {u"privacy-settings"_s, false},
        {u"cleanup"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        model.setSelection(c.page);
        // Hand Over opens the wizard through its clean-up step card; every other page opens it
        // through the model's setShowWizard.
        if (auto *handOver = qobject_cast<HandOverPage *>(window.detail()->currentPage())) {
            for (HandOverStepCard *card : handOver->cards()) {
                if (card->step().id == u"cleanup")
                    card->action()->click();
            }
        } else {
            model.setShowWizard(true);
        }
        // The QPointer turns null if the sheet is destroyed, and it must exist before it is used.
        QPointer<CleanupWizardView> wizard = lifeCycle->wizardSheet();
        ASSERT_NE(wizard, nullptr);
        // The first Next waits until the leftover search has finished.
        ASSERT_TRUE(waitFor([this] { return !model.isFindingLeftovers(); }));
        wizard->nextButton()->click();
        // One plan a round, so each round has something left to clear.
        QStringList offered = wizard->chosen().values();
        ASSERT_FALSE(offered.isEmpty());
        // Sorting makes the single pick the same on every run, whatever order the chosen set
        // returns.
        offered.sort();
        wizard->setChosen({offered.first()});
        wizard->nextButton()->click();
        ASSERT_TRUE(waitFor([&] { return wizard->step() == CleanupWizardView::Step::confirm; }));
        // The last clean-up is cleared so the wait below sees this round's result, not the
        // previous round's.
        model.setLastCleanup(std::nullopt);
        wizard->clearButton()->click();
        // The round ends only once a clean-up is recorded and the model is neither running nor
        // cleaning.
        ASSERT_TRUE(waitFor([this] { return model.lastCleanup() && !model.isRunning() && !model.isCleaning(); }));
        wizard->doneButton()->click();
        QCoreApplication::processEvents();

        EXPECT_EQ(model.selection(), c.page);
        // The model records the page the clean-up started from, which must be the page in view.
        EXPECT_EQ(model.cleanupOutcomePage(), c.page);
        QWidget *page = window.detail()->currentPage();
        ASSERT_NE(page, nullptr);
        // An OutcomeView must exist on the page exactly when this case expects the panel.
        EXPECT_EQ(page->findChild<OutcomeView *>() != nullptr, c.panel);
        for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
            Theme::apply(scheme);
            // The column settles around the new look's text before the picture.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            const QString name = c.page + u"-after-wizard"_s
                + (scheme == Theme::Scheme::Dark ? u"-dark.png"_s : u"-light.png"_s);
            // The name joins page, suffix and scheme, for example "cleanup-after-wizard-dark.png",
            // and the save must succeed.
            EXPECT_TRUE(window.grab().toImage().save(QDir(folder).filePath(name)));
        }
        // Light is restored so the next round starts in the same look as the first.
        Theme::apply(Theme::Scheme::Light);
    }
}
