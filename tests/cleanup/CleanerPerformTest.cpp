/*
 * Drives Cleaner::perform and appsToQuit end to end on CleanupHome, whose running, trashed and
 * trashFailure fields fake which apps are open and how trashing goes. perform blocks any plan
 * whose quit requirement names a running app and runs each other plan's steps in order until one
 * fails. Before clearing a database it copies it, with its -wal companion, into a private folder
 * named after the run's stamp. It then appends one log line per plan under a single UTC stamp,
 * done lines before failures. The last tests use the live engine for the home's own Trash folder
 * and for how often ps is read when an Info.plist is a named pipe.
 */
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"
#include "fixtures/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace CleanupFixtures;

namespace {

// Relative to the home; the backup copy's file name is built from the folders under Application
// Support joined by spaces, as checked below.
const QString kHistory = QStringLiteral("Library/Application Support/Google/Chrome/Default/History");

// Clears the built-in history tables and requires the browser to be quit first, with its bundle
// identifiers taken from browsers().
CleanupPlan chromeHistoryPlan(const QString &database)
{
    return CleanupPlan{
        .title = QStringLiteral("Chrome history"),
        .detail = QStringLiteral("Every page Chrome remembers visiting."),
        .steps = {Step::ClearTables{database, Cleaner::chromiumTables().history}},
        .quit = {QuitRequirement{QStringLiteral("Chrome"), Cleaner::browsers().value(QStringLiteral("Chrome"))}},
    };
}

CleanupPlan trashPlan(const QString &title, const QString &path)
{
    return CleanupPlan{.title = title, .steps = {Step::Trash{path}}};
}

// Returns the single entry, or a "<n entries>" marker, so comparing against one expected message
// fails readably when there are none or several.
QString only(const QStringList &list)
{
    return list.size() == 1 ? list.first() : QStringLiteral("<%1 entries>").arg(list.size());
}

} // namespace

TEST(CleanerPerform, ClearsChromiumHistoryAfterABackupAndLogsIt)
{
    CleanupHome fixture;
    const QString database = fixture.path(kHistory);
    chromiumHistory(database, 50);
    // A -wal companion, so the test can check that the backup carries it along.
    Fixture::writeFile(database + QStringLiteral("-wal"), "wal bytes");

    const Cleaner::Outcome outcome = fixture.cleaner().perform({chromeHistoryPlan(database)});

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("Chrome history")});
    EXPECT_TRUE(outcome.failed.isEmpty());
    // Every history table is emptied while tables outside the history list keep their rows.
    for (const char *table : {"urls", "visits", "keyword_search_terms"})
        EXPECT_EQ(rows(database, QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(rows(database, QStringLiteral("downloads")), 1);  // not a history table
    EXPECT_EQ(rows(database, QStringLiteral("meta")), 1);

    const QString log = fixture.logText();
    // The log must hold exactly one line: an ISO UTC stamp, then "cleaned:" and the plan's title.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ) cleaned: Chrome history\\n$")).match(log);
    ASSERT_TRUE(line.hasMatch()) << log.toStdString();

    // The backup folder is found from the stamp alone; its name is the stamp with colons turned
    // into hyphens so it is a valid file name.
    const QString folder = fixture.cleaner().backupFolder(line.captured(1));
    EXPECT_EQ(QFileInfo(folder).fileName(), QString(line.captured(1)).replace(QLatin1Char(':'), QLatin1Char('-')));
    const QString copy = folder + QStringLiteral("/Google Chrome Default History");
    // Read the companion before sqlite3 opens the copy (opening it would fold the log in).
    EXPECT_EQ(bytes(copy + QStringLiteral("-wal")), QByteArray("wal bytes"));
    EXPECT_EQ(rows(copy, QStringLiteral("urls")), 50);
    // 0x0077 masks the group and other bits of QFileDevice::Permissions, so both the backups root
    // and the run's folder must be readable by the owner only.
    for (const QString &path : {fixture.cleaner().backups, folder})
        EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions()) << path.toStdString();
}

TEST(CleanerPerform, AnOpenAppBlocksItsPlanOnlyAndLeavesItsDatabaseAlone)
{
    CleanupHome fixture;
    const QString database = fixture.path(kHistory);
    chromiumHistory(database, 5);
    const QByteArray before = bytes(database);
    Fixture::writeFile(fixture.path(QStringLiteral("Old.txt")), "x");
    // Marks the browser as open, which must block the history plan but not the trash plan.
    fixture.running = {QStringLiteral("com.google.Chrome")};

    const Cleaner::Outcome outcome = fixture.cleaner().perform(
        {chromeHistoryPlan(database), trashPlan(QStringLiteral("Old file"), fixture.path(QStringLiteral("Old.txt")))});

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("Old file")});
    EXPECT_EQ(only(outcome.failed), QStringLiteral("Chrome history: Chrome is open. Quit it and try again."));
    // The blocked plan must leave its database byte for byte as it was, and no backup folder may
    // be created for it.
    EXPECT_EQ(bytes(database), before);
    EXPECT_FALSE(QFileInfo::exists(fixture.cleaner().backups));
    // Done lines first, then the failures, all with one stamp.
    const QStringList lines = fixture.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The stamp is the first space-separated field, and the failure line must reuse it.
    const QString stamp = lines[0].section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(lines[0], stamp + QStringLiteral(" cleaned: Old file"));
    EXPECT_EQ(lines[1], stamp + QStringLiteral(" not cleaned: Chrome history: Chrome is open. Quit it and try again."));
}

TEST(CleanerPerform, AppsToQuitNamesEachRunningAppOnce)
{
    CleanupHome fixture;
    // The terminal's requirement draws its identifiers from browsers(), and the running one
    // matches them; the other running identifier matches the second requirement.
    fixture.running = {QStringLiteral("com.googlecode.iterm2"), QStringLiteral("com.google.Chrome")};
    const auto plan = [](const QString &title, const QList<QuitRequirement> &quit) {
        return CleanupPlan{.title = title, .quit = quit};
    };
    const QuitRequirement chrome{QStringLiteral("Chrome"), {QStringLiteral("com.google.Chrome")}};
    const QuitRequirement terminal{QStringLiteral("Terminal"), Cleaner::browsers().value(QStringLiteral("Terminal"))};
    const QuitRequirement safari{QStringLiteral("Safari"), {QStringLiteral("com.apple.Safari")}};
    const QuitRequirement nothing{QStringLiteral("Nothing"), {}};

    // Order follows the first appearance across plans: Terminal from plan a, then Chrome from plan
    // b, with Terminal's repeat in b dropped; the quit-free app and the empty requirement
    // contribute nothing.
    EXPECT_EQ(fixture.cleaner().appsToQuit({plan(QStringLiteral("a"), {safari, terminal, nothing}),
                                            plan(QStringLiteral("b"), {chrome, terminal})}),
              (QStringList{QStringLiteral("Terminal"), QStringLiteral("Chrome")}));
}

TEST(CleanerPerform, TheFirstFailingStepEndsItsPlan)
{
    CleanupHome fixture;
    const QString first = fixture.path(QStringLiteral("first.txt"));
    const QString third = fixture.path(QStringLiteral("third.txt"));
    Fixture::writeFile(first, "1");
    Fixture::writeFile(third, "3");
    const CleanupPlan plan{
        .title = QStringLiteral("Three steps"),
        .steps = {Step::Trash{first}, Step::Trash{QStringLiteral("relative/path")}, Step::Trash{third}},
    };
    // A plan with no steps counts as done.
    const CleanupPlan empty{.title = QStringLiteral("No steps")};

    const Cleaner::Outcome outcome = fixture.cleaner().perform({plan, empty});

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("No steps")});
    EXPECT_EQ(only(outcome.failed), QStringLiteral("Three steps: The change couldn't be made."));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(third));
}

TEST(CleanerPerform, TrashStepMovesItemsAndPassesOverWhatIsGoneOrInUse)
{
    CleanupHome fixture;
    const QString file = fixture.path(QStringLiteral("Library/Caches/thing.cache"));
    const QString state = fixture.path(QStringLiteral("Library/Saved Application State/com.apple.Safari.savedState"));
    Fixture::writeFile(file, "cache");
    Fixture::writeFile(state + QStringLiteral("/data.data"), "state");
    fixture.running = {QStringLiteral("com.apple.Safari")};
    Cleaner cleaner = fixture.cleaner();

    // A missing path and a running app's saved state both count as done, yet only the cache file
    // is actually handed to the trash.
    const Cleaner::Outcome outcome = cleaner.perform(
        {trashPlan(QStringLiteral("Cache"), file), trashPlan(QStringLiteral("Gone"), fixture.path(QStringLiteral("gone"))),
         trashPlan(QStringLiteral("Safari state"), state)});

    EXPECT_EQ(outcome.done.size(), 3);
    EXPECT_EQ(fixture.trashed, QStringList{file});
    EXPECT_TRUE(QFileInfo::exists(fixture.path(QStringLiteral(".Trash/thing.cache"))));
    EXPECT_TRUE(QFileInfo::exists(state));

    // Setting trashFailure makes the fake trash fail with that text, reported as "title: message".
    fixture.trashFailure = QStringLiteral("Permission denied.");
    Fixture::writeFile(file, "again");
    EXPECT_EQ(only(cleaner.perform({trashPlan(QStringLiteral("Cache"), file)}).failed),
              QStringLiteral("Cache: Permission denied."));
}

TEST(CleanerPerform, TheLogIsAppendedToAndCreatedWhenMissing)
{
    CleanupHome fixture;
    Cleaner cleaner = fixture.cleaner();

    // Performing nothing creates neither the log nor its folder.
    cleaner.perform({});
    EXPECT_FALSE(QFileInfo::exists(cleaner.log));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(cleaner.log).absolutePath()));

    // The explicit stamp replaces the current time, so the log lines can be compared exactly.
    cleaner.perform({CleanupPlan{.title = QStringLiteral("First")}}, QStringLiteral("2026-03-01T09:05:07Z"));
    cleaner.perform({CleanupPlan{.title = QStringLiteral("Second")}}, QStringLiteral("2026-03-02T10:00:00Z"));
    EXPECT_EQ(fixture.logText(), QStringLiteral("2026-03-01T09:05:07Z cleaned: First\n"
                                                "2026-03-02T10:00:00Z cleaned: Second\n"));

    // A tool's error over several lines still makes one line with its time stamp.
    const QString file = fixture.path(QStringLiteral("thing.cache"));
    Fixture::writeFile(file, "cache");
    // Carriage returns, blank lines and indentation collapse into single spaces, giving one log
    // line with the trailing newline removed, as the expectation below shows.
    fixture.trashFailure = QStringLiteral("Error: in prepare, no such column: tab_url\r\n  DELETE FROM downloads\n\n   ^--- here\n");
    cleaner = fixture.cleaner();
    cleaner.perform({trashPlan(QStringLiteral("Cache"), file)}, QStringLiteral("2026-03-03T11:00:00Z"));
    // Third line, after the two from the earlier runs.
    EXPECT_EQ(fixture.logText().split(QLatin1Char('\n')).value(2),
              QStringLiteral("2026-03-03T11:00:00Z not cleaned: Cache: Error: in prepare, no such column: tab_url "
                             "DELETE FROM downloads ^--- here"));
    EXPECT_TRUE(fixture.logText().endsWith(QStringLiteral("^--- here\n")));
}

TEST(CleanerPerform, RunStampIsIsoUtc)
{
    // An offset of 3600 seconds moves 10:05:07 back to 09:05:07, written with a Z suffix.
    EXPECT_EQ(Cleaner::stamp(QDateTime(QDate(2026, 3, 1), QTime(10, 5, 7), QTimeZone(3600))),
              QStringLiteral("2026-03-01T09:05:07Z"));
}

TEST(CleanerPerform, ClearsAMacHomesChromeHistory)
{
    CleanupHome fixture;
    const MacHome::ChromiumProfile chrome = MacHome::chromiumProfile(
        fixture.home.root(), QStringLiteral("Google/Chrome"), QStringLiteral("Chrome"), QStringLiteral("Default"), {});
    ASSERT_GT(rows(chrome.history, QStringLiteral("visits")), 0);

    Cleaner cleaner = fixture.cleaner();
    const Cleaner::Outcome outcome = cleaner.perform({chromeHistoryPlan(chrome.history)}, QStringLiteral("2026-03-01T09:05:07Z"));

    EXPECT_EQ(outcome.done, QStringList{QStringLiteral("Chrome history")});
    // existingTables narrows the history list to the tables this database really has, so only
    // those are checked for emptiness.
    for (const QString &table : cleaner.existingTables(Cleaner::chromiumTables().history, chrome.history))
        EXPECT_EQ(rows(chrome.history, table), 0) << table.toStdString();
    EXPECT_GT(rows(cleaner.backupFolder(QStringLiteral("2026-03-01T09:05:07Z")) + QStringLiteral("/Google Chrome Default History"),
                   QStringLiteral("visits")),
              0);
}

// The real engine on a home without .local/share: the item lands in the Trash inside the home and
// nothing is written where the program happens to run.
TEST(CleanerPerform, TheLiveTrashIsInsideTheHomeAndNeverTheWorkingFolder)
{
    TempHome home;
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    // An empty working folder, so any stray relative write would show up in the final check.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // Saves and unsets XDG_DATA_HOME so the Trash falls back to .local/share inside the given
    // home.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");

    const QString item = home.path(QStringLiteral("Library/Caches/old.txt"));
    Fixture::writeFile(item, "old");
    // moveToTrash returns nullopt on success and a message on failure.
    const std::optional<QString> failure = Cleaner::forHome(home.root()).moveToTrash(item);

    // Restores the folder and environment before the expectations, so later tests run in the
    // original setting.
    QDir::setCurrent(previous);
    if (hadDataHome)
        qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(item));
    // The item lands in the files folder of the freedesktop Trash layout.
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral(".local/share/Trash/files/old.txt"))));
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The live engine reads the running apps once per question: one ps for every plan the sheet asks
// about, one more for each plan as its turn comes. An app whose Info.plist is a pipe counts as none.
TEST(CleanerRunningApps, OneReadingPerQuestionAndAPipeCountsAsNoApp)
{
    FakeTools tools;
    CleanupHome fixture;
    QString listing;
    for (int i = 0; i < 60; ++i) {
        const QString app = fixture.path(QStringLiteral("Applications/App %1.app").arg(i));
        listing += app + QStringLiteral("/Contents/MacOS/App\n");
        if (i == 0) {
            QDir().mkpath(app + QStringLiteral("/Contents"));
            // App 0's Info.plist is a FIFO, so a plain read of it blocks until a writer appears.
            ASSERT_EQ(::mkfifo(QFile::encodeName(app + QStringLiteral("/Contents/Info.plist")).constData(), 0600), 0);
        } else {
            Fixture::writeFile(app + QStringLiteral("/Contents/Info.plist"),
                               MacHome::xmlPlist(QStringLiteral("<key>CFBundleIdentifier</key><string>org.app%1</string>").arg(i)));
        }
    }
    tools.fake(Tool::Ps, listing);

    // Twelve identifiers over four plans: six of running apps, the pipe's among them, six of none.
    QList<CleanupPlan> plans;
    for (int plan = 0; plan < 4; ++plan) {
        CleanupPlan made{.title = QStringLiteral("Plan %1").arg(plan)};
        for (int k = 0; k < 3; ++k) {
            const int n = plan * 3 + k;
            // Even n gives app n*5 (0, 10, 20, 30, 40, 50), all listed as running; odd n gives
            // 100+n, which no process has. App 0 is the pipe, so the expected answer lacks it.
            const int app = n % 2 == 0 ? n * 5 : 100 + n;
            made.quit.append({QStringLiteral("App %1").arg(app), {QStringLiteral("org.app%1").arg(app)}});
        }
        plans.append(made);
    }
    Cleaner cleaner = Cleaner::live();
    // The live engine's log and backups are pointed into the fixture so it writes nothing into the
    // real home.
    cleaner.log = fixture.path(QStringLiteral("Library/Logs/Vellumark/cleanup.log"));
    cleaner.backups = fixture.path(QStringLiteral("Backups"));

    // Runs on another thread so a reader blocked on the pipe can't hang the test; waitFor bounds
    // the wait.
    QFuture<QStringList> asked = QtConcurrent::run([cleaner, plans] { return cleaner.appsToQuit(plans); });
    const bool returned = waitFor([&] { return asked.isFinished(); });
    EXPECT_TRUE(returned) << "still waiting on the pipe";
    if (returned) {
        EXPECT_EQ(asked.result(), (QStringList{QStringLiteral("App 10"), QStringLiteral("App 20"), QStringLiteral("App 30"),
                                               QStringLiteral("App 40"), QStringLiteral("App 50")}));
        // One ps reading serves every plan in a single appsToQuit call.
        EXPECT_EQ(tools.calls(Tool::Ps).size(), 1);

        // Each plan names at least one running app, so all four fail, and each adds one ps reading
        // as its turn comes.
        const Cleaner::Outcome outcome = cleaner.perform(plans);
        EXPECT_EQ(outcome.failed.size(), 4);
        EXPECT_EQ(tools.calls(Tool::Ps).size(), 1 + 4);
    }
    // Should a reader still wait on the pipe, let it go so that the test can end.
    while (!asked.isFinished()) {
        // Opening the FIFO for writing and closing it gives a blocked reader end-of-file; without
        // a reader the non-blocking open fails, so the loop retries while pumping events.
        const int fd = ::open(QFile::encodeName(fixture.path(QStringLiteral("Applications/App 0.app/Contents/Info.plist"))).constData(),
                              O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}
