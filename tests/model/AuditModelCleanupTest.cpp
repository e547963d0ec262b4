#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;

namespace {

// Waits on the event loop, not on a clock.
// An audit runs a real script: it may take a while on a busy machine.

// An audit of one file in the home: counts each run in "$WORK/runs"; while "$WORK/hold" exists
// it waits after reading the file, as a long audit still busy elsewhere would.
const QString kScript = uR"(
echo run >> "$WORK/runs"
printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Files"}'
if [ -e "$HOME/old.txt" ]; then
  printf '%s\n' '{"t":"row","label":"Old file","value":"1 file","status":"found"}'
else
  printf '%s\n' '{"t":"row","label":"Old file","value":"0","status":"missing"}'
fi
while [ -e "$WORK/hold" ]; do sleep 0.05; done
printf '%s\n' '{"t":"done","needFullDiskAccess":false}'
)"_s;

class AuditModelCleanup : public testing::Test
{
protected:
    AuditModelCleanup()
    {
        // The live engine's Trash is the home's own.
        qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
        tools.fake(Tool::Ps);
        Fixture::writeFile(home.path(u"old.txt"_s), QByteArray(5000, 'x'));
        const QString script = dir.filePath(u"mac-cairn-watch.sh"_s);
        Fixture::writeFile(script, u"WORK='%1'\n"_s.arg(dir.path()).toUtf8() + kScript.toUtf8());
        AuditRunner::setScriptOverride(script);
    }
    ~AuditModelCleanup() override { AuditRunner::setScriptOverride({}); }

    void audit()
    {
        model.start();
        ASSERT_TRUE(waitFor([this] { return model.runTask() && model.runTask()->isFinished(); }));
    }
    // The outcome is also cleared as a clean-up starts; only the one that ends it releases the audit.
    void releaseHoldOnOutcome()
    {
        if (model.cleanupOutcome())
            QFile::remove(dir.filePath(u"hold"_s));
    }
    int runs() const
    {
        QFile file(dir.filePath(u"runs"_s));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    QList<CleanupPlan> measuredPlans()
    {
        const QList<CleanupPlan> plans = {
            CleanupPlan{.title = u"Old file"_s, .steps = {Step::Trash{home.path(u"old.txt"_s)}}},
            CleanupPlan{.title = u"Missing database"_s, .steps = {Step::EditDatabase{home.path(u"gone.db"_s)}}},
        };
        QFuture<QList<CleanupPlan>> future = model.measured(plans);
        EXPECT_TRUE(waitFor([&] { return future.isFinished(); }));
        return future.result();
    }

    TempHome home;
    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};

} // namespace

TEST_F(AuditModelCleanup, PerformPublishesTheResultAndTheAuditAfterRecordsTheChange)
{
    audit();
    const QList<CleanupPlan> plans = measuredPlans();
    ASSERT_TRUE(plans.first().bytes);
    model.setCleanupSelection({u"Old file"_s, u"Something else"_s});
    model.setSelection(u"quick-clean"_s);

    // The user looks elsewhere while it runs; the end brings back the page that started it.
    const auto elsewhere = QObject::connect(&model, &AuditModel::cleanupOutcomePageChanged, &model,
                                            [this] { model.setSelection(u"wifi"_s); });
    model.performCleanup(plans);
    QObject::disconnect(elsewhere);
    ASSERT_TRUE(waitFor([this] { return model.lastCleanup().has_value(); }));

    EXPECT_FALSE(QFile::exists(home.path(u"old.txt"_s)));
    ASSERT_TRUE(model.cleanupOutcome());
    EXPECT_EQ(model.cleanupOutcome()->done, (QStringList{u"Old file"_s, u"Missing database"_s}));
    EXPECT_EQ(model.cleanupOutcomePage(), u"quick-clean"_s);
    EXPECT_EQ(model.selection(), u"quick-clean"_s);
    EXPECT_EQ(model.cleanupSelection(), QSet<QString>{u"Something else"_s});
    ASSERT_TRUE(model.cleanupSpace());
    EXPECT_EQ(model.cleanupSpace()->movedToTrash, *plans.first().bytes);
    EXPECT_FALSE(model.isCleaning());

    const CleanupRecord &record = *model.lastCleanup();
    EXPECT_EQ(record.done, model.cleanupOutcome()->done);
    ASSERT_EQ(record.changes.size(), 1);
    EXPECT_EQ(record.changes.first().label, u"Old file"_s);
    EXPECT_EQ(runs(), 2);
}

TEST_F(AuditModelCleanup, AnAuditRunningWhenTheCleanupEndsIsReplacedByOneReadAfterIt)
{
    audit();
    const QList<CleanupPlan> plans = measuredPlans();
    // This audit reads the file before the clean-up and is still busy when the clean-up ends.
    Fixture::writeFile(dir.filePath(u"hold"_s), {});
    model.start();
    ASSERT_TRUE(waitFor([this] { return runs() == 2 && model.isRunning(); }));

    QObject::connect(&model, &AuditModel::cleanupOutcomeChanged, &model, [this] { releaseHoldOnOutcome(); });
    // The audit that makes way was stopped by no one: the strip never says so.
    QList<std::optional<QString>> messages;
    QObject::connect(&model, &AuditModel::errorMessageChanged, &model,
                     [&] { messages.append(model.errorMessage()); });
    model.performCleanup(plans);
    ASSERT_TRUE(waitFor([this] { return model.lastCleanup().has_value(); }));

    EXPECT_EQ(runs(), 3);
    ASSERT_EQ(model.lastCleanup()->changes.size(), 1) << "compared with a report read after the clean-up";
    EXPECT_EQ(model.lastCleanup()->changes.first().label, u"Old file"_s);
    EXPECT_FALSE(model.errorMessage());
    EXPECT_FALSE(messages.contains(u"Audit stopped. The results so far are shown."_s));
}

// From the start of a clean-up until the audit after it has ended, a clean-up or an audit runs:
// whoever waits for the model to be idle waits for the record of what changed.
TEST_F(AuditModelCleanup, SomethingRunsUntilTheAuditAfterTheCleanupHasEnded)
{
    const struct
    {
        bool auditRunning;  // an audit still busy when the clean-up ends, which makes way
        QStringList states; // cleaning and running after every change of either
    } cases[] = {
        {false, {u"C -"_s, u"C R"_s, u"- R"_s, u"- -"_s}},
        {true, {u"C R"_s, u"- R"_s, u"- -"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.auditRunning ? "an audit running" : "no audit running");
        Fixture::writeFile(home.path(u"old.txt"_s), QByteArray(5000, 'x'));
        audit();
        const QList<CleanupPlan> plans = measuredPlans();
        model.setLastCleanup(std::nullopt);
        const int runsBefore = runs();
        if (c.auditRunning) {
            Fixture::writeFile(dir.filePath(u"hold"_s), {});
            model.start();
            ASSERT_TRUE(waitFor([&] { return runs() == runsBefore + 1; }));
        }

        QObject context;
        QStringList states;
        std::optional<bool> recordedWhenIdle;
        const auto record = [&] {
            states.append(u"%1 %2"_s.arg(model.isCleaning() ? u"C"_s : u"-"_s, model.isRunning() ? u"R"_s : u"-"_s));
            if (!model.isCleaning() && !model.isRunning() && !recordedWhenIdle)
                recordedWhenIdle = model.lastCleanup().has_value();
        };
        QObject::connect(&model, &AuditModel::isCleaningChanged, &context, record);
        QObject::connect(&model, &AuditModel::isRunningChanged, &context, record);
        QObject::connect(&model, &AuditModel::cleanupOutcomeChanged, &context, [this] { releaseHoldOnOutcome(); });
        model.performCleanup(plans);
        ASSERT_TRUE(waitFor([&] { return recordedWhenIdle.has_value(); }));

        EXPECT_EQ(states, c.states);
        EXPECT_TRUE(*recordedWhenIdle) << "idle before the audit after the clean-up had ended";
        EXPECT_EQ(runs(), runsBefore + (c.auditRunning ? 2 : 1));
        EXPECT_FALSE(model.errorMessage());
    }
}

TEST_F(AuditModelCleanup, EmptyTrashReviewAndDemoMode)
{
    model.reviewEmptyTrash();
    ASSERT_TRUE(model.cleanupReview());
    const QUuid first = model.cleanupReview()->id;
    ASSERT_EQ(model.cleanupReview()->plans.size(), 1);
    const CleanupPlan &plan = model.cleanupReview()->plans.first();
    EXPECT_EQ(plan.title, u"Empty the Trash"_s);
    EXPECT_TRUE(plan.isPermanent);
    EXPECT_EQ(plan.steps, QList<CleanupStep>{Step::EmptyTrash{}});
    model.reviewEmptyTrash();
    EXPECT_NE(model.cleanupReview()->id, first);

    // Demo mode clears nothing on this Mac.
    model.setDemo(DemoData{});
    model.performCleanup({CleanupPlan{.title = u"Old file"_s, .steps = {Step::Trash{home.path(u"old.txt"_s)}}}});
    EXPECT_FALSE(model.isCleaning());
    EXPECT_TRUE(QFile::exists(home.path(u"old.txt"_s)));
}

// The editors' deleted projects are offered from the report's reading of their workspaces; the
// review reads them again, so a project back on disk since keeps its state.
TEST_F(AuditModelCleanup, AReviewTrashesOnlyTheEditorStateOfProjectsStillGone)
{
    const QString storage = home.path(u"Code/User/workspaceStorage"_s);
    for (const char *project : {"deleted", "removed"}) {
        const QString folder = home.path(u"Projects/"_s + QString::fromUtf8(project));
        Fixture::writeFile(storage + u"/"_s + QString::fromUtf8(project) + u"/workspace.json"_s,
                           "{\"folder\":\"" + QUrl::fromLocalFile(folder).toEncoded() + "\"}");
    }
    Finding state;
    state.id = QUuid::createUuid();
    state.label = u"VS Code: projects it keeps state for"_s;
    state.path = storage;
    ReportSection editors;
    editors.title = u"Code editors and IDEs"_s;
    editors.findings = {state};
    const QString title = u"VS Code: state of deleted projects"_s;
    model.setSections({editors});
    ASSERT_TRUE(waitFor([&] { return model.cleanupPlans().size() == 1; }));
    ASSERT_EQ(model.cleanupPlans().constFirst().steps.size(), 2);
    model.setCleanupSelection({title});

    QDir().mkpath(home.path(u"Projects/deleted"_s));
    model.reviewCleanup();
    ASSERT_TRUE(waitFor([this] { return !model.isCleaning(); }));
    ASSERT_TRUE(model.cleanupReview());
    ASSERT_EQ(model.cleanupReview()->plans.size(), 1);
    EXPECT_EQ(model.cleanupReview()->plans.constFirst().steps,
              QList<CleanupStep>{Step::Trash{storage + u"/removed"_s}});
    model.setCleanupReview(std::nullopt);

    // With every project back, nothing is left to review.
    QDir().mkpath(home.path(u"Projects/removed"_s));
    model.reviewCleanup();
    ASSERT_TRUE(waitFor([this] { return !model.isCleaning(); }));
    EXPECT_FALSE(model.cleanupReview());
    EXPECT_EQ(model.cleanupPlans().size(), 1) << "the lists keep the report's reading";
}

// A site review keeps the plans with something to clear, and the ones whose count could not be
// read; with none left it opens nothing and says so.
TEST_F(AuditModelCleanup, ASiteReviewKeepsWhatClearsSomethingOrCouldNotBeCounted)
{
    struct Case
    {
        QString site;
        bool readable;            // the History file is a database, or bytes that are none
        QString shown;            // the one kept plan, or the nothing-found text
        bool counted;
    };
    const Case cases[] = {
        {u"https://www.Example.com/page"_s, true, u"Chrome (Default)"_s, true},
        {u"nowhere.test"_s, true, u"Nothing from nowhere.test for Vellumark to clear."_s, false},
        {u"nowhere.test"_s, false, u"Chrome (Default)"_s, false},
    };
    const QString history = home.path(u"Library/Application Support/Google/Chrome/Default/History"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + (c.readable ? "" : " (unreadable)"));
        QFile::remove(history);
        if (c.readable) {
            CleanupFixtures::chromiumHistory(history, 30);
            // The column newer Chrome versions have, which the download count reads.
            Fixture::sqlite(history, u"ALTER TABLE downloads ADD COLUMN tab_referrer_url VARCHAR NOT NULL DEFAULT '';"_s);
        }
        else
            Fixture::writeFile(history, QByteArray(4096, 'x'));
        model.setCleanupReview(std::nullopt);
        model.setCleanupOutcome(Cleaner::Outcome{{u"earlier"_s}, {}});
        model.setCleanupOutcomePage(u"cleanup"_s);
        model.setSelection(u"quick-clean"_s);
        model.setForgetSiteText(c.site);

        model.reviewForgetSite();
        EXPECT_TRUE(model.isCleaning());
        EXPECT_EQ(model.cleanupOutcome(), std::nullopt);
        ASSERT_TRUE(waitFor([this] { return !model.isCleaning(); }));

        if (c.shown.startsWith(u"Nothing"_s)) {
            EXPECT_FALSE(model.cleanupReview());
            EXPECT_EQ(model.cleanupOutcome(), (Cleaner::Outcome{{c.shown}, {}}));
            EXPECT_EQ(model.cleanupOutcomePage(), u"quick-clean"_s) << "shown on the page that asked";
            continue;
        }
        ASSERT_TRUE(model.cleanupReview());
        ASSERT_EQ(model.cleanupReview()->plans.size(), 1);
        const CleanupPlan &plan = model.cleanupReview()->plans.first();
        EXPECT_EQ(plan.title, c.shown);
        EXPECT_EQ(plan.rows.has_value(), c.counted);
        if (c.counted) {
            EXPECT_GT(*plan.rows, 0);
        }
    }
}

TEST_F(AuditModelCleanup, ARecentReviewWaitsForNoAuditAndDemoModeOnlySaysNothingFound)
{
    CleanupFixtures::chromiumHistory(home.path(u"Library/Application Support/Google/Chrome/Default/History"_s), 5);
    model.setRecentRange(RecentRange::month);
    const QString nothing = RecentRanges::nothingFound(RecentRange::month);

    Fixture::writeFile(dir.filePath(u"hold"_s), {});
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));
    model.reviewRecentActivity();
    EXPECT_FALSE(model.isCleaning());
    EXPECT_EQ(model.cleanupOutcome(), std::nullopt);
    QFile::remove(dir.filePath(u"hold"_s));
    ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));

    // The fixture's visits are years old: nothing in the last four weeks.
    model.reviewRecentActivity();
    ASSERT_TRUE(waitFor([this] { return !model.isCleaning(); }));
    EXPECT_EQ(model.cleanupOutcome(), (Cleaner::Outcome{{nothing}, {}}));
    EXPECT_FALSE(model.cleanupReview());

    model.setCleanupOutcome(std::nullopt);
    model.setDemo(DemoData{});
    model.reviewRecentActivity();
    EXPECT_EQ(model.errorMessage(), nothing);
    EXPECT_FALSE(model.isCleaning());
    EXPECT_EQ(model.cleanupOutcome(), std::nullopt);
}
