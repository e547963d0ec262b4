/*
 * Tests how a Cleaner clears tables and edits SQLite databases through a sqlite3 tool, and how it
 * backs up, names and prunes the copies it takes first. Each test builds a throwaway home with
 * CleanupHome and fills a Chromium-style history database in it. It then runs plans through
 * perform, or single steps through run, and reads rows back with separate queries. Helpers set up
 * the hard cases: LockHolder keeps a write lock open from another sqlite3 process, refuseFlushes
 * makes flushes fail on Linux, and a shell wrapper lets a test kill the tool mid-edit. An Outcome
 * lists the done titles and failed "title: reason" strings per plan.
 */
#include "fixtures/CleanupFixtures.h"
#include "fixtures/WaitFor.h"
#include "fixtures/MacHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <future>
#ifdef Q_OS_LINUX
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

using namespace CleanupFixtures;

namespace {

// One stamp shared by every perform call, so backup folder names and log lines are predictable.
// Its colons become hyphens in the folder name.
const QString kStamp = QStringLiteral("2026-03-01T09:05:07Z");

// Writes the Chromium history at its usual place under the fixture home. With the default 20,
// tests expect 20 urls, 20 visits and one download.
QString database(CleanupHome &fixture, int visits = 20)
{
    const QString path = fixture.path(QStringLiteral("Library/Application Support/Google/Chrome/Default/History"));
    chromiumHistory(path, visits);
    return path;
}

// One-step plans, so each title in an Outcome stands for exactly one database step.
CleanupPlan clearPlan(const QString &title, const QString &path, const QStringList &tables)
{
    return CleanupPlan{.title = title, .steps = {Step::ClearTables{path, tables}}};
}

CleanupPlan editPlan(const QString &title, const QString &path, const QList<SQLChange> &changes)
{
    return CleanupPlan{.title = title, .steps = {Step::EditDatabase{path, changes, {}}}};
}

// Another connection that holds the database's write lock until it is released.
class LockHolder
{
public:
    // -init /dev/null keeps any .sqliterc out of the holder's session. BEGIN EXCLUSIVE with a
    // pending DELETE takes the write lock, and the echoed "held" shows it is taken.
    explicit LockHolder(const QString &path)
    {
        m_process.start(QStringLiteral("/usr/bin/sqlite3"),
                        {QStringLiteral("-batch"), QStringLiteral("-init"), QStringLiteral("/dev/null"), path});
        m_process.write("BEGIN EXCLUSIVE; DELETE FROM urls WHERE id = 1; SELECT 'held';\n");
        // Each pass consumes what output has arrived. The loop ends once "held" is seen, or when a
        // read waits past waitCapMs.
        while (!m_process.readAllStandardOutput().contains("held") && m_process.waitForReadyRead(waitCapMs)) {
        }
    }
    ~LockHolder() { release(); }
    // Rolling back drops the pending delete of row 1, so tests still count 20 urls. Closing stdin
    // lets sqlite3 exit. If the process has already ended, the call does nothing.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("ROLLBACK;\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(waitCapMs);
    }

private:
    QProcess m_process;
};

#ifdef Q_OS_LINUX
// From now on the disk under the calling thread, and under the tools it starts, takes no flush:
// each answers that no space is left, as a full disk does for data the system held back.
bool refuseFlushes()
{
    // Loads the syscall number. fsync jumps one ahead to the ENOSPC return, fdatasync falls
    // straight into it, and every other call skips it to reach ALLOW.
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSPC & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The length is the rule count, five. NO_NEW_PRIVS is set first because the kernel refuses a
    // seccomp filter from an unprivileged process without it. False means either prctl call
    // failed.
    const sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    // Without the flag to reach every thread, the filter holds for this thread alone.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
#endif

} // namespace

// The missing table is skipped rather than failing the plan. urls and visits are emptied, while
// downloads, which is not listed, keeps its one row.
TEST(CleanerDatabase, OnlyExistingTablesAreClearedInOneTransaction)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    const QStringList tables{QStringLiteral("no_such_table"), QStringLiteral("visits"), QStringLiteral("urls")};

    const Cleaner::Outcome outcome = fixture.cleaner().perform({clearPlan(QStringLiteral("History"), path, tables)}, kStamp);

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("History")});
    EXPECT_EQ(rows(path, QStringLiteral("urls")), 0);
    EXPECT_EQ(rows(path, QStringLiteral("visits")), 0);
    EXPECT_EQ(rows(path, QStringLiteral("downloads")), 1);
}

// No plan has anything to change: a table the database lacks, a missing file for both clear and
// edit, and an edit whose only change needs an absent table. All four still count as done, yet no
// backups folder appears and the missing file is not created.
TEST(CleanerDatabase, NothingToDoMeansNoBackupAndNoTool)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    Cleaner cleaner = fixture.cleaner();
    const QString missing = fixture.path(QStringLiteral("Library/Missing/History"));

    const Cleaner::Outcome outcome = cleaner.perform(
        {clearPlan(QStringLiteral("No tables"), path, {QStringLiteral("moz_places")}),
         clearPlan(QStringLiteral("No file"), missing, {QStringLiteral("urls")}),
         editPlan(QStringLiteral("No file either"), missing, {SQLChange{QStringLiteral("DELETE FROM urls;"), {}}}),
         editPlan(QStringLiteral("Unqualified"), path,
                  {SQLChange{QStringLiteral("DELETE FROM moz_places;"), {QStringLiteral("moz_places")}}})},
        kStamp);

    EXPECT_EQ(outcome.done.size(), 4);
    EXPECT_FALSE(QFileInfo::exists(cleaner.backups));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A change runs only if every table it lists exists, so the moz_places change is skipped quietly.
// The other two run in order: visits goes first, so its subquery still finds the example.com urls.
// Of the 20 rows in each table, 18 remain.
TEST(CleanerDatabase, EditRunsQualifiedChangesInOrder)
{
    CleanupHome fixture;
    const QString path = database(fixture);

    const Cleaner::Outcome outcome = fixture.cleaner().perform(
        {editPlan(QStringLiteral("Example"), path,
                  {SQLChange{QStringLiteral("DELETE FROM visits WHERE url IN (SELECT id FROM urls WHERE url LIKE '%example.com%');"),
                             {QStringLiteral("visits"), QStringLiteral("urls")}},
                   SQLChange{QStringLiteral("DELETE FROM moz_places;"), {QStringLiteral("moz_places")}},
                   SQLChange{QStringLiteral("DELETE FROM urls WHERE url LIKE '%example.com%';"), {QStringLiteral("urls")}}})},
        kStamp);

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("Example")});
    EXPECT_EQ(rows(path, QStringLiteral("urls")), 18);
    EXPECT_EQ(rows(path, QStringLiteral("visits")), 18);
}

// Three steps touch one database across two plans. Yet the single copy still has all 20 urls and
// 20 visits, so it was taken before the first change and not replaced by later ones. The copy's
// name joins the last four path components with spaces.
TEST(CleanerDatabase, ABackupHoldsTheDatabaseAsItWasBeforeTheCleanup)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    Cleaner cleaner = fixture.cleaner();

    // Two plans and one plan with two edits of the same database, all in one run.
    const CleanupPlan twice{
        .title = QStringLiteral("Twice"),
        .steps = {Step::EditDatabase{path, {SQLChange{QStringLiteral("DELETE FROM visits;"), {}}}, {}},
                  Step::ClearTables{path, {QStringLiteral("keyword_search_terms")}}},
    };
    const Cleaner::Outcome outcome =
        cleaner.perform({clearPlan(QStringLiteral("Urls"), path, {QStringLiteral("urls")}), twice}, kStamp);

    ASSERT_EQ(outcome.done.size(), 2);
    const QString copy = cleaner.backupFolder(kStamp) + QStringLiteral("/Google Chrome Default History");
    EXPECT_EQ(rows(copy, QStringLiteral("urls")), 20);
    EXPECT_EQ(rows(copy, QStringLiteral("visits")), 20);
    EXPECT_EQ(QFileInfo(cleaner.backupFolder(kStamp)).fileName(), QStringLiteral("2026-03-01T09-05-07Z"));
}

#ifdef Q_OS_LINUX
// A backup the disk can't take fails its step with the system's error, leaves no partial copy, and
// the database keeps every row.
TEST(CleanerDatabase, ABackupTheDiskCannotTakeStopsTheEdit)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    Cleaner cleaner = fixture.cleaner();

    // The filter goes on a fresh thread, so the test thread and later tests keep working flushes.
    // nullopt marks that it could not be installed.
    auto run = std::async(std::launch::async, [&]() -> std::optional<Cleaner::Outcome> {
        if (!refuseFlushes())
            return std::nullopt;
        return cleaner.perform({clearPlan(QStringLiteral("History"), path, {QStringLiteral("urls")})}, kStamp);
    });
    const std::optional<Cleaner::Outcome> outcome = run.get();

    ASSERT_TRUE(outcome.has_value()) << "the flushes could not be refused";
    // The one failure carries the system's ENOSPC text after the plan title, and the backup folder
    // is left empty.
    EXPECT_EQ(outcome->failed, QStringList{QStringLiteral("History: ") + qt_error_string(ENOSPC)});
    EXPECT_EQ(QDir(cleaner.backupFolder(kStamp)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(rows(path, QStringLiteral("urls")), 20);
}
#endif

TEST(CleanerDatabase, ALockedDatabaseFailsItsPlanAndTheNextPlanStillRuns)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    const QString other = fixture.path(QStringLiteral("other.txt"));
    Fixture::writeFile(other, "x");
    Cleaner cleaner = fixture.cleaner();

    // The lock lives only inside this block, so it is rolled back before rows and integrity are
    // checked.
    Cleaner::Outcome outcome;
    {
        LockHolder lock(path);
        // The Trash plan after the locked one still completes. The failure text carries sqlite's
        // own error and is also written to the log after the stamp.
        outcome = cleaner.perform({clearPlan(QStringLiteral("History"), path, Cleaner::chromiumTables().history),
                                   CleanupPlan{.title = QStringLiteral("Other"), .steps = {Step::Trash{other}}}},
                                  kStamp);
    }

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("Other")});
    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_TRUE(outcome.failed[0].startsWith(QStringLiteral("History: ")));
    EXPECT_TRUE(outcome.failed[0].contains(QStringLiteral("database is locked"))) << outcome.failed[0].toStdString();
    EXPECT_EQ(rows(path, QStringLiteral("urls")), 20);
    EXPECT_EQ(Fixture::sqliteValue(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_TRUE(fixture.logText().contains(kStamp + QStringLiteral(" not cleaned: ") + outcome.failed[0] + QLatin1Char('\n')));
}

TEST(CleanerDatabase, ARejectedEditKeepsTheWholeDatabase)
{
    CleanupHome fixture;
    const QString path = database(fixture);

    const Cleaner::Outcome outcome = fixture.cleaner().perform(
        {editPlan(QStringLiteral("Broken"), path,
                  {SQLChange{QStringLiteral("DELETE FROM visits;"), {}}, SQLChange{QStringLiteral("DELETE FROM nowhere;"), {}}})},
        kStamp);

    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_TRUE(outcome.failed[0].contains(QStringLiteral("no such table: nowhere"))) << outcome.failed[0].toStdString();
    EXPECT_EQ(rows(path, QStringLiteral("visits")), 20);
}

TEST(CleanerDatabase, AKilledEditLeavesTheDatabaseWholeAndTheBackupInPlace)
{
    CleanupHome fixture;
    // 200000 rows make the edit long enough to be killed while it runs.
    const QString path = database(fixture, 200000);
    // sqlite3 through a wrapper that says where it runs, so the test can kill it mid-edit.
    QTemporaryDir tools;
    const QString pids = tools.filePath(QStringLiteral("pids"));
    const QString wrapper = tools.filePath(QStringLiteral("sqlite3"));
    // The wrapper records its pid only for calls whose arguments contain BEGIN, so read queries
    // leave no trace. exec hands that pid to the real sqlite3, which the kill then hits.
    Fixture::writeFile(wrapper, QStringLiteral("#!/bin/sh\ncase \"$*\" in *BEGIN*) echo $$ >> '%1';; esac\nexec /usr/bin/sqlite3 \"$@\"\n")
                                    .arg(pids).toUtf8());
    // Owner read and execute: enough for the cleaner to launch it.
    QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Cleaner cleaner = fixture.cleaner();
    cleaner.sqlite = wrapper;

    auto run = std::async(std::launch::async, [&] {
        return cleaner.perform({clearPlan(QStringLiteral("History"), path, Cleaner::chromiumTables().history)}, kStamp);
    });
    qint64 pid = 0;
    // Polls every millisecond until the pid file holds a number or the run has already finished.
    // In the latter case pid stays 0 and the assertion reports it.
    while (pid == 0 && run.wait_for(std::chrono::milliseconds(1)) == std::future_status::timeout) {
        QFile file(pids);
        if (file.open(QIODevice::ReadOnly))
            pid = file.readAll().trimmed().toLongLong();
    }
    ASSERT_NE(pid, 0) << "the edit never started";
    ::kill(pid_t(pid), SIGKILL);
    const Cleaner::Outcome outcome = run.get();

    // Killed or not, the database holds either everything or nothing of the edit.
    const int left = rows(path, QStringLiteral("urls"));
    // Either the kill came before the commit and all 200000 rows stay, or the commit landed first
    // and none do. visits must match, so the two tables never split.
    EXPECT_TRUE(left == 0 || left == 200000) << left;
    EXPECT_EQ(rows(path, QStringLiteral("visits")), left);
    EXPECT_EQ(Fixture::sqliteValue(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    // The plan counts as done exactly when the rows are gone. The backup taken before the edit
    // keeps every row either way.
    EXPECT_EQ(outcome.done.isEmpty(), left != 0);
    EXPECT_EQ(rows(cleaner.backupFolder(kStamp) + QStringLiteral("/Google Chrome Default History"), QStringLiteral("urls")),
              200000);
}

// Headers, csv mode and .changes would add a header line, quoting or a change count to the output.
// The checks still expect a bare "20" and plain table lists.
TEST(CleanerDatabase, TheUsersSqliteSettingsChangeNoOutput)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    Fixture::writeFile(fixture.path(QStringLiteral(".sqliterc")), ".headers on\n.mode csv\n.changes on\n");
    Cleaner cleaner = fixture.cleaner();

    EXPECT_EQ(cleaner.query(path, QStringLiteral("select count(*) from urls;")), QStringLiteral("20"));
    EXPECT_TRUE(cleaner.tableNames(path).contains(QStringLiteral("urls")));
    EXPECT_EQ(cleaner.existingTables({QStringLiteral("visits"), QStringLiteral("none"), QStringLiteral("urls")}, path),
              (QStringList{QStringLiteral("visits"), QStringLiteral("urls")}));
}

// The cases try a relative database path, a database named like a tool option, a table name
// carrying SQL, and a quoted table name. Each must fail with the same generic message, and no
// table may change.
TEST(CleanerDatabase, ReportPathsAndNamesCannotSteerTheTool)
{
    CleanupHome fixture;
    const QString path = database(fixture);
    Cleaner cleaner = fixture.cleaner();

    struct Case
    {
        const char *name;
        CleanupStep step;
    };
    const Case cases[] = {
        {"relative database", Step::ClearTables{QStringLiteral("History"), {QStringLiteral("urls")}}},
        {"option as database", Step::EditDatabase{QStringLiteral("-cmd"), {SQLChange{QStringLiteral("DELETE FROM urls;"), {}}}, {}}},
        {"table with SQL", Step::ClearTables{path, {QStringLiteral("urls; DROP TABLE visits")}}},
        {"quoted table", Step::ClearTables{path, {QStringLiteral("\"urls\"")}}},
    };
    for (const Case &c : cases) {
        const CleanupFailure failure = cleaner.run(c.step, kStamp);
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->description(), QStringLiteral("The change couldn't be made.")) << c.name;
    }
    EXPECT_EQ(rows(path, QStringLiteral("urls")), 20);
    EXPECT_EQ(rows(path, QStringLiteral("visits")), 20);
    // A database named -version must yield an empty string, not tool output.
    EXPECT_EQ(cleaner.query(path, QStringLiteral("-version")), QString());
}

// Backups expire by their folder's creation time. At exactly 7 days (604800 s) after it the folder
// stays; one second later it goes, while the backups root is kept.
TEST(CleanerDatabase, OldBackupsGoAfterExactlyTheLimit)
{
    CleanupHome fixture;
    Cleaner cleaner = fixture.cleaner();
    const QString folder = cleaner.backupFolder(kStamp);
    Fixture::writeFile(folder + QStringLiteral("/Google Chrome Default History"), "db");
    const QDateTime created = QFileInfo(folder).birthTime();
    if (!created.isValid())
        GTEST_SKIP() << "this file system keeps no creation dates";

    cleaner.removeOldBackups(7, created.addSecs(7 * 86400));
    EXPECT_TRUE(QFileInfo::exists(folder));
    cleaner.removeOldBackups(7, created.addSecs(7 * 86400 + 1));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(cleaner.backups));

    // Pruning a home that never had a backup must simply return.
    CleanupHome empty;  // no backups folder at all
    empty.cleaner().removeOldBackups(7, QDateTime::currentDateTimeUtc());
}

// Two databases share their last four path components, so their backup names clash within one run,
// and the second gets " 2" appended. A second run with the same stamp gets its own folder, also
// with " 2" appended. That folder holds Chrome's state after the first run: urls already 0, visits
// intact.
TEST(CleanerDatabase, EveryEditedDatabaseKeepsItsOwnBackup)
{
    CleanupHome fixture;
    const MacHome::Options kit;
    const QString chrome = MacHome::chromiumProfile(fixture.home.root(), QStringLiteral("Google/Chrome"),
                                                    QStringLiteral("Chrome"), QStringLiteral("Default"), kit)
                               .history;
    // Another database whose last four path components read the same, with one site less.
    MacHome::Options fewer = kit;
    // One site fewer gives the namesake a different url count, so the assertion below can tell the
    // two copies apart.
    fewer.sites.removeLast();
    const QString namesake = MacHome::chromiumProfile(fixture.home.root(), QStringLiteral("Old Mac/Google/Chrome"),
                                                      QStringLiteral("Chrome"), QStringLiteral("Default"), fewer)
                                 .history;
    const int urls = rows(chrome, QStringLiteral("urls"));
    const int visits = rows(chrome, QStringLiteral("visits"));
    const int namesakeUrls = rows(namesake, QStringLiteral("urls"));
    ASSERT_NE(urls, namesakeUrls);
    Cleaner cleaner = fixture.cleaner();
    const QString name = QStringLiteral("/Google Chrome Default History");

    const Cleaner::Outcome first = cleaner.perform({clearPlan(QStringLiteral("Chrome"), chrome, {QStringLiteral("urls")}),
                                                    clearPlan(QStringLiteral("Old"), namesake, {QStringLiteral("urls")})},
                                                   kStamp);
    // A second run within the same second, so with the same stamp.
    const Cleaner::Outcome second =
        cleaner.perform({clearPlan(QStringLiteral("Chrome"), chrome, {QStringLiteral("visits")})}, kStamp);

    ASSERT_EQ(first.done.size(), 2);
    ASSERT_EQ(second.done.size(), 1);
    const QString folder = cleaner.backupFolder(kStamp);
    EXPECT_EQ(rows(folder + name, QStringLiteral("urls")), urls);
    EXPECT_EQ(rows(folder + name + QStringLiteral(" 2"), QStringLiteral("urls")), namesakeUrls);
    EXPECT_EQ(rows(folder + QStringLiteral(" 2") + name, QStringLiteral("urls")), 0);
    EXPECT_EQ(rows(folder + QStringLiteral(" 2") + name, QStringLiteral("visits")), visits);
    EXPECT_EQ(QDir(cleaner.backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("2026-03-01T09-05-07Z"), QStringLiteral("2026-03-01T09-05-07Z 2")}));
}

TEST(CleanerDatabase, BackupsNeverReachOutsideThroughALink)
{
    struct Case
    {
        const char *name;
        // Puts something other than the user's own folder at `backups`, pointing into `outside`.
        void (*place)(const QString &backups, const QString &outside);
    };
    // Each case puts a symlink where the backups folder belongs: to a folder outside, to a file,
    // or to nothing.
    const Case cases[] = {
        {"link to a folder", [](const QString &backups, const QString &outside) { QFile::link(outside, backups); }},
        {"link to a file",
         [](const QString &backups, const QString &outside) { QFile::link(outside + QStringLiteral("/keep.txt"), backups); }},
        {"dangling link",
         [](const QString &backups, const QString &outside) { QFile::link(outside + QStringLiteral("/none"), backups); }},
    };
    for (const Case &c : cases) {
        CleanupHome fixture;
        const QString path = MacHome::chromiumProfile(fixture.home.root(), QStringLiteral("Google/Chrome"),
                                                      QStringLiteral("Chrome"), QStringLiteral("Default"), {})
                                 .history;
        const QByteArray kept = bytes(path);
        Cleaner cleaner = fixture.cleaner();
        QTemporaryDir outside;
        Fixture::writeFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
        // A folder named like an old backup lies outside, so pruning that followed the link would
        // delete it.
        Fixture::writeFile(outside.filePath(QStringLiteral("2020-01-01T00-00-00Z/History")), "old");
        // Readable and searchable by everyone, writable only by the owner.
        QFile::setPermissions(outside.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther);
        const auto before = Fixture::tree(outside.path());
        // Only the parent is made, so the link itself takes the backups path.
        QDir().mkpath(QFileInfo(cleaner.backups).path());
        c.place(cleaner.backups, outside.path());

        const Cleaner::Outcome outcome =
            cleaner.perform({clearPlan(QStringLiteral("History"), path, {QStringLiteral("urls")})}, kStamp);
        // Age 0 with a clock 30 days ahead makes every backup found old enough to delete.
        cleaner.removeOldBackups(0, QDateTime::currentDateTimeUtc().addDays(30));

        // The failed backup stops the step before the database is touched. Nothing outside
        // changes, even after pruning.
        EXPECT_EQ(outcome.failed, QStringList{QStringLiteral("History: The backup folder couldn't be made.")}) << c.name;
        EXPECT_EQ(bytes(path), kept) << c.name;
        EXPECT_EQ(Fixture::tree(outside.path()), before) << c.name;
    }

    // Inside a real backups folder, removing old backups deletes links, never what they point at.
    CleanupHome fixture;
    Cleaner cleaner = fixture.cleaner();
    QTemporaryDir outside;
    Fixture::writeFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
    const auto before = Fixture::tree(outside.path());
    // Links sit both inside a stamped backup folder and directly in the backups root.
    Fixture::writeFile(cleaner.backupFolder(kStamp) + QStringLiteral("/History"), "db");
    QFile::link(outside.path(), cleaner.backupFolder(kStamp) + QStringLiteral("/linked"));
    QFile::link(outside.path(), cleaner.backups + QStringLiteral("/linked"));
    cleaner.removeOldBackups(0, QDateTime::currentDateTimeUtc().addDays(30));
    EXPECT_EQ(Fixture::tree(outside.path()), before);
    // Whether the folder ends up empty depends on pruning by birth time, so it is checked only
    // where the file system records one.
    if (QFileInfo(cleaner.backups).birthTime().isValid()) {
        EXPECT_TRUE(QDir(cleaner.backups).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}
