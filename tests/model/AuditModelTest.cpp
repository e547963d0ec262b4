/*
 * Tests the audit run of AuditModel with small shell scripts that print JSON records. Each test
 * writes a script through script(), then audit() starts the run and waits for its task to finish.
 * The tests then check the published sections, meta, error message, Full Disk Access flag, saved
 * history, the comparison with the audit before and any clean-up record. AuditModelTestAccess
 * reaches private state to plant a finished clean-up's snapshot and to wait for the history save.
 * The cases cover stops, early ends, a script that does not exist, options, step reporting, one
 * run at a time, change signals and initial values.
 */
#include "audit/AuditHistory.h"
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "audit/ReportText.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gmock/gmock.h>

#include <cerrno>
#include <csignal>

using namespace Qt::StringLiterals;
using testing::ElementsAre;

// Reaches the state a finished clean-up leaves for the audit after it.
struct AuditModelTestAccess
{
    // Plants the sections seen before a clean-up and the rows it cleared, stamped with a fixed UTC
    // time; the next finished audit compares its report with these sections.
    static void setCleanupBefore(AuditModel &model, const QList<ReportSection> &sections, const QStringList &done)
    {
        model.m_cleanupBefore = AuditModel::CleanupBefore{sections, {done, {}}, QDateTime(QDate(2025, 3, 14), QTime(9, 0), QTimeZone::utc())};
    }
    static bool hasCleanupBefore(const AuditModel &model) { return model.m_cleanupBefore.has_value(); }
    // The history is saved after the audit has ended.
    static void waitForHistory(AuditModel &model) { model.m_history.waitForDone(); }
};

namespace {

const QString kStopped = u"Audit stopped. The results so far are shown."_s;
const QString kMissing = u"The audit script, mac-cairn-watch.sh, is missing from the app."_s;

// Gives one meta record, one section with a found row and a missing row, then the done record that
// marks a finished audit.
const QString kReport = uR"(
printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Browsers"}'
printf '%s\n' '{"t":"row","label":"Safari history","value":"120 visits","status":"found"}'
printf '%s\n' '{"t":"row","label":"Chrome history","value":"0","status":"missing"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":false}'
)"_s;

// Waits on the event loop, not on a clock: the condition is checked after every event.
// An audit runs a real script: it may take a while on a busy machine.

class AuditModelTest : public testing::Test
{
protected:
    // As in the other fixtures, dir is declared before settings, so its path is ready when
    // settings is built and then moved into defaults.
    AuditModelTest()
        : settings(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)),
          defaults(std::move(settings)), model(defaults)
    {
    }
    ~AuditModelTest() override { AuditRunner::setScriptOverride({}); }

    // The audit script for this test; "$WORK" is a private folder it may use.
    void script(const QString &body)
    {
        const QString path = dir.filePath(u"mac-cairn-watch.sh"_s);
        QFile file(path);
        // A failed ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(u"WORK='%1'\n"_s.arg(dir.path()).toUtf8() + body.toUtf8());
        file.close();
        AuditRunner::setScriptOverride(path);
    }
    void missingScript() { AuditRunner::setScriptOverride(dir.filePath(u"nowhere/mac-cairn-watch.sh"_s)); }

    void audit()
    {
        model.start();
        // start() must create the run task at once, before any output arrives, or the wait below
        // has nothing to wait on.
        ASSERT_TRUE(model.runTask());
        ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));
    }
    QStringList historyFiles()
    {
        AuditModelTestAccess::waitForHistory(model);
        return QDir(AuditHistory::folder()).entryList(QDir::Files);
    }
    QStringList sectionTitles() const
    {
        QStringList titles;
        for (const ReportSection &section : model.sections())
            titles << section.title;
        return titles;
    }
    // A finished audit, then the state a clean-up of Safari's history leaves for the next audit.
    void auditAfterCleanUp()
    {
        script(kReport);
        audit();
        QList<ReportSection> before = model.sections();
        // The planted snapshot says 900 visits where the next run reports 120, so that run records
        // one change for the cleared row.
        before.first().findings.first().value = u"900 visits"_s;
        AuditModelTestAccess::setCleanupBefore(model, before, {u"Safari history"_s});
    }
    QString workFile(const QString &name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TempHome home;
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    Defaults defaults;
    AuditModel model;
};

TEST_F(AuditModelTest, FinishedAuditPublishesTheReportComparesAndSaves)
{
    script(kReport);
    // A stale message and a stale access flag are set first; a finished run clears both.
    model.setErrorMessage(u"an earlier message"_s);
    model.setNeedsFullDiskAccess(true);
    audit();

    EXPECT_THAT(sectionTitles(), ElementsAre(u"Browsers"_s));
    ASSERT_EQ(model.sections().first().findings.size(), 2);
    ASSERT_TRUE(model.meta());
    EXPECT_EQ(model.meta()->user, u"ann"_s);
    EXPECT_FALSE(model.errorMessage());
    EXPECT_FALSE(model.needsFullDiskAccess());
    EXPECT_FALSE(model.isRunning());
    EXPECT_EQ(model.currentStep(), QString());
    EXPECT_TRUE(model.freeSpaceNow());
    // The first audit has no saved history to compare with, so it has no last date and no changes.
    EXPECT_FALSE(model.lastAuditDate());
    EXPECT_TRUE(model.changesSinceLast().isEmpty());
    EXPECT_EQ(historyFiles().size(), 1);

    // The next audit is compared with this one.
    script(QString(kReport).replace(u"120 visits"_s, u"300 visits"_s));
    audit();
    EXPECT_TRUE(model.lastAuditDate());
    EXPECT_FALSE(model.changesSinceLast().isEmpty());
}

// The history is saved after an audit has ended; an audit started right away still reads it.
TEST_F(AuditModelTest, BackToBackAuditsEachCompareWithTheOneBefore)
{
    // The values 120, 300 and 120 give no change for the first run, "more" for the second and
    // "fewer" for the third, so exactly two kinds are collected.
    const QStringList visits = {u"120 visits"_s, u"300 visits"_s, u"120 visits"_s};
    QList<AuditChange::Kind> kinds;
    for (const QString &value : visits) {
        script(QString(kReport).replace(u"120 visits"_s, value));
        audit();
        for (const AuditChange &change : model.changesSinceLast())
            kinds << change.kind;
    }
    EXPECT_THAT(kinds, ElementsAre(AuditChange::Kind::more, AuditChange::Kind::fewer));
}

TEST_F(AuditModelTest, FinishedAuditAfterACleanUpRecordsWhatChanged)
{
    auditAfterCleanUp();
    // The space figures set here pass unchanged into the record that the finished audit writes.
    model.setCleanupSpace(CleanupSpace{100, 200, 0});

    audit();
    ASSERT_TRUE(model.lastCleanup());
    EXPECT_EQ(model.lastCleanup()->done, QStringList{u"Safari history"_s});
    EXPECT_THAT(model.lastCleanup()->changes,
                ElementsAre(CleanupRecord::Change{u"Browsers"_s, u"Safari history"_s, u"900 visits"_s, u"120 visits"_s}));
    EXPECT_EQ(model.lastCleanup()->space, (CleanupSpace{100, 200, 0}));
    // Finishing consumes the planted clean-up state, so a later audit cannot record it twice.
    EXPECT_FALSE(AuditModelTestAccess::hasCleanupBefore(model));
}

TEST_F(AuditModelTest, StoppedAuditKeepsThePartialReportAndSavesNothing)
{
    script(kReport);
    audit();
    const std::optional<CleanupRecord> earlier = model.lastCleanup();
    AuditModelTestAccess::setCleanupBefore(model, model.sections(), {u"Safari history"_s});

    // "exec" replaces the shell with sleep, so the stop reaches sleep directly while the blocked
    // row is already out.
    script(uR"(
printf '%s\n' '{"t":"section","title":"Shell history"}'
printf '%s\n' '{"t":"row","label":"zsh","value":"12 lines","status":"blocked"}'
exec sleep 60
)"_s);
    model.start();
    ASSERT_TRUE(waitFor([this] {
        return sectionTitles() == QStringList{u"Shell history"_s} && !model.sections().first().findings.isEmpty();
    }));
    EXPECT_TRUE(model.isRunning());
    model.stop();
    ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));

    EXPECT_EQ(model.errorMessage(), kStopped);
    EXPECT_THAT(sectionTitles(), ElementsAre(u"Shell history"_s));
    // The blocked row makes the model ask for Full Disk Access, even though the run was stopped.
    EXPECT_TRUE(model.needsFullDiskAccess());
    // The stopped run saves nothing, so only the first audit's file is there; the planted clean-up
    // is dropped without becoming a record.
    EXPECT_EQ(historyFiles().size(), 1);
    EXPECT_EQ(model.lastCleanup(), earlier);
    EXPECT_FALSE(AuditModelTestAccess::hasCleanupBefore(model));
    EXPECT_FALSE(model.isRunning());
    EXPECT_EQ(model.currentStep(), QString());
}

TEST_F(AuditModelTest, ANewAuditRunsWhileTheStoppedScriptStillTidiesUp)
{
    // The stopped script's TERM handler takes a second; nobody waits for it.
    script(uR"(echo $$ > "$WORK/stopped.pid"
trap 'sleep 1; echo tidied > "$WORK/tidied"; exit 0' TERM
printf '%s\n' '{"t":"section","title":"Shell history"}'
while :; do sleep 0.05; done
)"_s);
    model.start();
    ASSERT_TRUE(waitFor([this] { return !model.sections().isEmpty(); }));
    model.stop();
    ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));
    // The script wrote its own process id, which is used after the run to check when that process
    // ends.
    const pid_t stopped = static_cast<pid_t>(workFile(u"stopped.pid"_s).trimmed().toLong());
    ASSERT_GT(stopped, 0);

    script(kReport);
    audit();
    EXPECT_THAT(sectionTitles(), ElementsAre(u"Browsers"_s));
    // The new audit finishes during the old script's one-second TERM handler, so the model did not
    // wait for the old process.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"tidied"_s))) << "the next audit did not wait for the old one";
    EXPECT_TRUE(waitFor([&] { return QFile::exists(dir.filePath(u"tidied"_s)); }));
    // kill with signal 0 only checks whether a process exists; ESRCH means the old script has
    // exited.
    EXPECT_TRUE(waitFor([&] { return ::kill(stopped, 0) == -1 && errno == ESRCH; }));
}

TEST_F(AuditModelTest, QuittingDoesNotWaitForAScriptThatIgnoresItsStop)
{
    script(uR"(echo $$ > "$WORK/ignoring.pid"
trap '' TERM
printf '%s\n' '{"t":"section","title":"Shell history"}'
while :; do sleep 0.05; done
)"_s);
    auto quitting = std::make_unique<AuditModel>(defaults);
    quitting->start();
    ASSERT_TRUE(waitFor([&] { return !quitting->sections().isEmpty(); }));
    const pid_t ignoring = static_cast<pid_t>(workFile(u"ignoring.pid"_s).trimmed().toLong());
    ASSERT_GT(ignoring, 0);

    // Destroying the model must return at once; the script is still alive right after.
    quitting.reset();
    EXPECT_EQ(::kill(ignoring, 0), 0) << "the model went without waiting for the script";
    // Left to itself, the script is still ended after its grace.
    EXPECT_TRUE(waitFor([&] { return ::kill(ignoring, 0) == -1 && errno == ESRCH; }));
}

TEST_F(AuditModelTest, MissingScriptKeepsTheReportAndTheCleanUpForTheNextAudit)
{
    auditAfterCleanUp();

    // A script that cannot be found keeps the earlier report, saves no history and leaves the
    // planted clean-up unrecorded, so the next good audit still records its one change.
    missingScript();
    audit();
    EXPECT_EQ(model.errorMessage(), kMissing);
    EXPECT_THAT(sectionTitles(), ElementsAre(u"Browsers"_s));
    EXPECT_EQ(historyFiles().size(), 1);
    EXPECT_FALSE(model.lastCleanup());
    EXPECT_TRUE(AuditModelTestAccess::hasCleanupBefore(model));
    EXPECT_FALSE(model.isRunning());

    script(kReport);
    audit();
    EXPECT_FALSE(model.errorMessage());
    ASSERT_TRUE(model.lastCleanup());
    EXPECT_EQ(model.lastCleanup()->changes.size(), 1);
}

TEST_F(AuditModelTest, OutputWithoutARecordIsAFailedAudit)
{
    script(kReport);
    audit();
    const QStringList saved = historyFiles();

    // Text that holds no JSON record, ending with status 1, counts as no results: the message
    // starts with the fixed sentence, and the earlier sections and history files stay as they
    // were.
    script(u"echo 'permission denied'\nexit 1\n"_s);
    audit();
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->startsWith(u"The audit gave no results."_s));
    EXPECT_THAT(sectionTitles(), ElementsAre(u"Browsers"_s));
    EXPECT_EQ(historyFiles(), saved);
}

TEST_F(AuditModelTest, AScriptThatEndsBeforeItsLastRecordIsAFailedAudit)
{
    struct Case
    {
        const char *name;
        QString end;
    };
    // Each ending stops the script before any done record: a KILL signal, a SEGV crash, or a plain
    // exit with status 0 or 2.
    const Case cases[] = {
        {"killed", u"kill -KILL $$\n"_s},
        {"crashed", u"kill -SEGV $$\n"_s},
        {"broke off", u"exit 0\n"_s},
        {"broke off with a failure", u"exit 2\n"_s},
    };
    const QString partial = uR"(
printf '%s\n' '{"t":"section","title":"Shell history"}'
printf '%s\n' '{"t":"row","label":"zsh","value":"12 lines","status":"blocked"}'
)"_s;
    for (const Case &c : cases) {
        // A fresh clean-up is planted on each pass, so every case shows that an early end keeps it
        // for the next audit.
        auditAfterCleanUp();
        const QStringList saved = historyFiles();
        const std::optional<CleanupRecord> earlier = model.lastCleanup();

        script(partial + c.end);
        audit();

        EXPECT_EQ(model.errorMessage(), u"The audit ended early. The results so far are shown."_s) << c.name;
        EXPECT_THAT(sectionTitles(), ElementsAre(u"Shell history"_s)) << c.name;
        // The blocked row that arrived before the end still raises the access flag.
        EXPECT_TRUE(model.needsFullDiskAccess()) << c.name;
        EXPECT_EQ(historyFiles(), saved) << c.name;
        EXPECT_EQ(model.lastCleanup(), earlier) << c.name;
        EXPECT_TRUE(AuditModelTestAccess::hasCleanupBefore(model)) << c.name;
        EXPECT_FALSE(model.isRunning()) << c.name;
    }
}

TEST_F(AuditModelTest, ReportWithoutFindingsIsComparedAndSavedLikeAnyOther)
{
    script(kReport);
    audit();
    AuditModelTestAccess::waitForHistory(model);
    const std::optional<AuditSummary> first = AuditHistory::latest(AuditHistory::folder());
    ASSERT_TRUE(first);

    // One section holding only a note, then a done record without the access field: this still
    // counts as a finished audit, so it is compared and saved.
    script(uR"(printf '%s\n' '{"t":"section","title":"Deep scan: Mail"}' '{"t":"note","text":"Nothing here"}' '{"t":"done"}')"_s);
    audit();
    EXPECT_FALSE(model.errorMessage());
    EXPECT_THAT(sectionTitles(), ElementsAre(u"Deep scan: Mail"_s));
    EXPECT_EQ(model.lastAuditDate(), first->date);
    EXPECT_TRUE(model.changesSinceLast().isEmpty()) << "findings no longer there make no change";
    AuditModelTestAccess::waitForHistory(model);
    const std::optional<AuditSummary> saved = AuditHistory::latest(AuditHistory::folder());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->entries.isEmpty());

    // Compared with an empty summary, the next report has nothing new.
    script(kReport);
    audit();
    EXPECT_EQ(model.lastAuditDate(), saved->date);
    EXPECT_TRUE(model.changesSinceLast().isEmpty());
}

TEST_F(AuditModelTest, FailingExitStatusAfterRecordsIsAFinishedAudit)
{
    // The done record has already arrived, so a failing exit status afterwards does not make the
    // audit fail.
    script(kReport + u"exit 1\n"_s);
    audit();
    EXPECT_FALSE(model.errorMessage());
    EXPECT_EQ(historyFiles().size(), 1);
}

TEST_F(AuditModelTest, OptionsReachTheScriptInOrder)
{
    struct Case
    {
        bool topSites;
        bool deep;
        QString arguments;
    };
    // "-json" always comes first, and "-v" for top sites comes before "-deep" when both are set.
    const Case cases[] = {
        {false, false, u"-json\n"_s},
        {true, false, u"-json\n-v\n"_s},
        {false, true, u"-json\n-deep\n"_s},
        {true, true, u"-json\n-v\n-deep\n"_s},
    };
    // The script records its arguments one per line before printing the usual report.
    script(u"printf '%s\\n' \"$@\" > \"$WORK/arguments\"\n"_s + kReport);
    for (const Case &c : cases) {
        model.setIncludeTopSites(c.topSites);
        model.setDeepScan(c.deep);
        audit();
        EXPECT_EQ(workFile(u"arguments"_s), c.arguments) << c.topSites << c.deep;
    }
}

TEST_F(AuditModelTest, CurrentStepFollowsSectionTitles)
{
    QStringList steps;
    QObject::connect(&model, &AuditModel::currentStepChanged, &model, [&] { steps << model.currentStep(); });
    // Each part waits for the test to have seen the one before, so each arrives in a read of its own.
    script(uR"(
next() { while [ ! -e "$WORK/$1" ]; do sleep 0.01; done; }
printf '%s\n' '{"t":"section","title":"Browsers"}'
next go1
printf '%s\n' '{"t":"section"}' '{"t":"row","label":"Safari","value":"1"}'
next go2
printf '%s\n' '{"t":"section","title":"Shell history"}'
)"_s);
    // Opening a file for writing creates it empty, which releases the matching wait in the script.
    const auto go = [this](const QString &name) { QFile(dir.filePath(name)).open(QIODevice::WriteOnly); };
    model.start();
    ASSERT_TRUE(waitFor([&] { return model.sections().size() == 1; }));
    go(u"go1"_s);
    // The second section has no title, so the step stays on the last titled section, and no step
    // change is recorded for it.
    ASSERT_TRUE(waitFor([&] { return model.sections().size() == 2; }));
    EXPECT_EQ(model.currentStep(), u"Browsers"_s);
    go(u"go2"_s);
    ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));
    // The expected steps are "Starting" when the run begins, each title as it arrives, and an
    // empty step once the run ends.
    EXPECT_THAT(steps, ElementsAre(u"Starting"_s, u"Browsers"_s, u"Shell history"_s, QString()));
}

TEST_F(AuditModelTest, ThePreviousReportStaysUntilTheFirstRecord)
{
    script(kReport);
    audit();
    // The script waits before its only record, a bare done, so the old report should stay visible
    // until that record comes and then be replaced by an empty one without meta.
    script(uR"(
while [ ! -e "$WORK/go" ]; do sleep 0.01; done
printf '%s\n' '{"t":"done"}'
)"_s);
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));
    EXPECT_THAT(sectionTitles(), ElementsAre(u"Browsers"_s));
    QFile(dir.filePath(u"go"_s)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));
    EXPECT_TRUE(model.sections().isEmpty());
    EXPECT_FALSE(model.meta());
}

TEST_F(AuditModelTest, OneAuditAtATime)
{
    // Each script run appends one line, so a single line after three starts shows that only one
    // audit ran.
    script(u"echo run >> \"$WORK/runs\"\n"_s + kReport);
    model.start();
    // Before the first audit has taken its first step.
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished(); }));
    // Events still queued from the extra starts are processed before the runs are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(workFile(u"runs"_s), u"run\n"_s);
    EXPECT_FALSE(model.isRunning());
}

TEST_F(AuditModelTest, FieldsWithEqualityStayQuietOnTheSameValueTheReportAlwaysNotifies)
{
    int running = 0;
    int sections = 0;
    int meta = 0;
    QObject::connect(&model, &AuditModel::isRunningChanged, &model, [&] { ++running; });
    QObject::connect(&model, &AuditModel::sectionsChanged, &model, [&] { ++sections; });
    QObject::connect(&model, &AuditModel::metaChanged, &model, [&] { ++meta; });
    // isRunning starts false, so only the change to true notifies, giving 1; each setSections
    // notifies, giving 2; the single setMeta call gives 1.
    model.setIsRunning(false);
    model.setIsRunning(true);
    model.setIsRunning(true);
    model.setSections({});
    model.setSections({});
    model.setMeta(std::nullopt);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(meta, 1);
}

TEST_F(AuditModelTest, InitialValues)
{
    EXPECT_EQ(model.selection(), u"overview"_s);
    EXPECT_TRUE(model.canReadAddresses());
    EXPECT_EQ(model.recentRange(), RecentRange::hour);
    EXPECT_FALSE(model.runTask());
    EXPECT_FALSE(model.leftovers());
    EXPECT_EQ(model.searchFilter(), SearchFilter{});
    EXPECT_TRUE(model.handOverTicked().isEmpty());
}

TEST_F(AuditModelTest, TickedHandOverStepsAreReadFromTheDefaults)
{
    defaults.setValue(u"handOverTicked"_s, QStringList{u"backup"_s, u"sign-out"_s});
    EXPECT_EQ(AuditModel(defaults).handOverTicked(), (QSet<QString>{u"backup"_s, u"sign-out"_s}));
    // A value that is not a list under the key gives an empty set of ticks.
    defaults.setValue(u"handOverTicked"_s, 7);
    EXPECT_TRUE(AuditModel(defaults).handOverTicked().isEmpty());
}

} // namespace
