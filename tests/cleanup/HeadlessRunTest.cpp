/*
 * Tests for the headless scheduled clean-up. They call runHeadless against a fixture home and an
 * INI-backed Defaults store, check the summary sentences from resultText, the plans built for each
 * item and keep period, and how recordNote appends to the log. They also start the real program
 * with --scheduled-cleanup under a stripped environment. Each check reads back lastRun and
 * lastResult from the store, the clean-up log text, and row counts in the fixture's SQLite
 * histories. The HeadlessRun fixture stores history and cache items with an hourly schedule, and
 * its first test shows that a store with no earlier run time runs at once.
 */
#include "cleanup/ScheduledCleanup.h"
#include "fixtures/WaitFor.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ScheduledCleanup;
using namespace Qt::StringLiterals;

namespace {

// Fixture for runHeadless tests: a cleanup home laid out like a Mac home, with a Defaults store in
// that home, already set to the history and cache items on an hourly schedule.
class HeadlessRun : public testing::Test
{
protected:
    HeadlessRun()
    {
        // The constructor body runs after every member below is built, so defaults already exists
        // and these two calls write into its INI file.
        setItems({Item::BrowserHistory, Item::BrowserCaches}, defaults, Session::Real);
        setSchedule({1, Unit::Hours, 0}, defaults, Session::Real);
    }

    // Members are built in the order declared: mac and defaults both use home, so home must stay
    // first.
    CleanupHome home;
    MacHome::Paths mac = MacHome::standard(home.home.root());
    Defaults defaults{std::make_unique<QSettings>(home.path(u"defaults.ini"_s), QSettings::IniFormat)};
    // Taken once, so a test can compare the stored last run time with it exactly.
    const QDateTime now = QDateTime::currentDateTimeUtc();
};

// Counts the rows of the visits table in a history database; 0 means the history was cleared.
int visits(const QString &history)
{
    return CleanupFixtures::rows(history, u"visits"_s);
}

// The real program, started as the login agent starts it: no display, the home's own settings.
void runScheduled(const QString &home, const QString &config)
{
    // The program is found two folders above the test binary's folder, then in bin.
    const QString program = QCoreApplication::applicationDirPath() + u"/../../bin/vellumark"_s;
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME point at the temporary home, so the child reads the settings file
    // the test wrote rather than the user's own.
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.start(program, {u"--scheduled-cleanup"_s});
    // The wait is capped by waitCapMs, so a hung child fails the test instead of blocking it.
    EXPECT_TRUE(process.waitForFinished(waitCapMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit, the child's standard error is printed with the failure.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

} // namespace

TEST_F(HeadlessRun, AnOpenBrowserIsSkippedWithANoteBeforeTheRunsLines)
{
    // The first browser's bundle ID is reported as running, so every plan that needs it closed is
    // skipped rather than performed.
    home.running = {u"com.google.Chrome"_s};
    runHeadless(home.cleaner(), defaults, now);

    // The run time is recorded even though some plans were skipped.
    EXPECT_EQ(lastRun(defaults), now);
    const QString log = home.logText();
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    const QStringList skipped = lines.filter(u"scheduled clean-up skipped "_s);
    ASSERT_EQ(skipped.size(), 4) << log.toStdString();  // three Chrome profiles and the Chrome cache
    EXPECT_TRUE(skipped.first().endsWith(u" scheduled clean-up skipped Chrome (Default) history (scheduled): Chrome "
                                         "was open, so it's tried again next time"_s));
    // The very first log line is a skip note, which shows that notes are written before the run's
    // cleaned lines.
    EXPECT_TRUE(lines.first().contains(u"skipped"_s)) << "notes come before the run's own lines";
    EXPECT_TRUE(log.contains(u"cleaned: Brave (Default) history (scheduled)"_s));

    // Profile 0 belongs to the open browser and keeps its visits. Profile 2 belongs to another
    // browser and is emptied.
    EXPECT_GT(visits(mac.chromium.at(0).history), 0);
    EXPECT_EQ(visits(mac.chromium.at(2).history), 0);  // Brave
    const std::optional<QString> result = lastResult(defaults);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->endsWith(u" Skipped Chrome, which was open."_s)) << result->toStdString();
}

// lastRun is set 600 s ago. With a 1-hour period the next run falls at 3600 s, so at 600 s the run
// is not due.
TEST_F(HeadlessRun, NotDueChangesNothing)
{
    defaults.setValue(QString::fromUtf16(Key::lastRun), now.addSecs(-600));
    runHeadless(home.cleaner(), defaults, now);
    // A run that is not due leaves the time, the result, the log file and the history exactly as
    // they were.
    EXPECT_EQ(lastRun(defaults), now.addSecs(-600));
    EXPECT_EQ(lastResult(defaults), std::nullopt);
    EXPECT_FALSE(QFile::exists(home.cleaner().log));
    EXPECT_GT(visits(mac.chromium.at(2).history), 0);
}

// A settings store or a log that cannot be written: a file stands where their folder should be,
// which stops the superuser too.
TEST_F(HeadlessRun, AStoreThatCannotRecordTheRunTimeRunsNothing)
{
    // A regular file named blocked stands where a folder is needed, so blocked/defaults.ini can
    // never be created.
    Fixture::writeFile(home.path(u"blocked"_s), "a file, not a folder");
    Defaults unwritable{std::make_unique<QSettings>(home.path(u"blocked/defaults.ini"_s), QSettings::IniFormat)};
    setSchedule({1, Unit::Hours, 0}, unwritable, Session::Real);
    setItems({Item::BrowserHistory}, unwritable, Session::Real);

    // The history rows and the absent log afterwards show that nothing ran when the run time could
    // not be saved.
    runHeadless(home.cleaner(), unwritable, now);

    EXPECT_GT(visits(mac.chromium.at(2).history), 0);
    EXPECT_FALSE(QFile::exists(home.cleaner().log));
}

TEST_F(HeadlessRun, AFailureThatCannotBeLoggedSaysSo)
{
    // Every trash step fails, and the log path lies under the blocked file. The failure therefore
    // cannot be logged, and lastResult must say so.
    home.trashFailure = u"refused"_s;
    Cleaner cleaner = home.cleaner();
    Fixture::writeFile(home.path(u"blocked"_s), "a file, not a folder");
    cleaner.log = home.path(u"blocked/cleanup.log"_s);

    runHeadless(cleaner, defaults, now);

    const std::optional<QString> result = lastResult(defaults);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->endsWith(u" couldn't be cleared, and the clean-up log couldn't be written."_s))
        << result->toStdString();
}

// resultText builds the summary from the number of done and failed entries, the set of open
// browser names, and whether the log was written. For example, 2 done, 1 failed and one open name
// gives three sentences in that order. Two open names come out sorted, joined by a comma, with
// "were" in place of "was".
TEST(HeadlessResult, Sentences)
{
    struct Case
    {
        int done;
        int failed;
        QSet<QString> open;
        QString text;
        // Only the last case sets this to false, which swaps "see the clean-up log" for the
        // sentence saying the log couldn't be written.
        bool logWritten = true;
    };
    const Case cases[] = {
        {0, 0, {}, u"Nothing to clear."_s},
        {1, 0, {}, u"Cleared 1 item."_s},
        {2, 1, {u"Chrome"_s}, u"Cleared 2 items. Skipped Chrome, which was open. 1 couldn't be cleared; see the clean-up log."_s},
        {0, 0, {u"Chrome"_s, u"Brave"_s}, u"Nothing to clear. Skipped Brave, Chrome, which were open."_s},
        {0, 1, {}, u"Nothing to clear. 1 couldn't be cleared; see the clean-up log."_s},
        {1, 2, {}, u"Cleared 1 item. 2 couldn't be cleared, and the clean-up log couldn't be written."_s, false},
    };
    for (const Case &c : cases) {
        Cleaner::Outcome outcome;
        // The entries' text is not checked: only their number enters the expected sentences.
        for (int i = 0; i < c.done; ++i)
            outcome.done << u"plan %1"_s.arg(i);
        for (int i = 0; i < c.failed; ++i)
            outcome.failed << u"failed %1: why"_s.arg(i);
        EXPECT_EQ(resultText(outcome, c.open, c.logWritten), c.text);
    }
}

TEST(HeadlessPlans, KeepPeriodShapesTheDownloadLogAndSavedWindowsMatchByFragment)
{
    CleanupHome home;
    // Called only for its effect of laying out the standard fixture files in the home; the
    // returned paths are not kept.
    MacHome::standard(home.home.root());
    for (const QString &name : {u"com.apple.Safari.savedState"_s, u"org.videolan.vlc.savedState"_s,
                               u"com.apple.TextEdit.savedState"_s, u"com.apple.ArchiveUtility.savedState"_s})
        Fixture::writeFile(home.path(u"Library/Saved Application State/"_s + name + u"/data.data"_s), "x");
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // With Keep::Nothing the download log plan clears its table outright. One plan comes back per
    // item, in the order asked for.
    const QList<CleanupPlan> nothing = plans({Item::DownloadLog, Item::WhereFroms}, Keep::Nothing, home.cleaner(), now);
    ASSERT_EQ(nothing.size(), 2);
    EXPECT_TRUE(std::holds_alternative<Step::ClearTables>(nothing.first().steps.first()));
    EXPECT_EQ(nothing.first().detail, u"Entries in the macOS download log."_s);
    EXPECT_EQ(nothing.last().detail, u"The address each downloaded file remembers."_s);

    // Keeping a week turns the download log step into a database edit, and the detail names the
    // kept period.
    const QList<CleanupPlan> week = plans({Item::DownloadLog, Item::SavedWindows}, Keep::Week, home.cleaner(), now);
    ASSERT_EQ(week.size(), 2);
    EXPECT_EQ(week.first().detail, u"Entries in the macOS download log, keeping the last week."_s);
    EXPECT_TRUE(std::holds_alternative<Step::EditDatabase>(week.first().steps.first()));
    QStringList trashed;
    // Every step of the saved windows plan is a Trash step; std::get would throw on any other
    // kind.
    for (const CleanupStep &step : week.last().steps)
        trashed << QFileInfo(std::get<Step::Trash>(step).path).fileName();
    EXPECT_TRUE(trashed.contains(u"com.apple.Safari.savedState"_s));
    EXPECT_TRUE(trashed.contains(u"org.videolan.vlc.savedState"_s));
    EXPECT_TRUE(trashed.contains(u"com.apple.ArchiveUtility.savedState"_s));
    // Three of the four saved-state folders are matched by name fragment, and the fourth is left
    // alone.
    EXPECT_FALSE(trashed.contains(u"com.apple.TextEdit.savedState"_s));
    QStringList sorted = trashed;
    sorted.sort();
    // The trashed folders come out already in sorted order.
    EXPECT_EQ(trashed, sorted);
}

// The real program, started as the login agent starts it: no display, the home's own settings.
TEST(HeadlessCommandLine, ClearsTheChosenItemsOncePerPeriod)
{
    TempHome home;
    const MacHome::Paths mac = MacHome::standard(home.root());
    // The child's configuration folder is kept inside the temporary home.
    const QString config = home.path(u".config"_s);
    {
        // Where the program's settings live for this home.
        QSettings store(config + u"/pellowin/vellumark.conf"_s, QSettings::IniFormat);
        // The raw keys are written directly with QSettings, in the form the child reads, with keep
        // set to 0.
        store.setValue(QString::fromUtf16(Key::items), QStringList{u"browserHistory"_s, u"downloadLog"_s});
        store.setValue(QString::fromUtf16(Key::keep), 0);
        store.setValue(QString::fromUtf16(Key::schedule), Schedule{1, Unit::Hours, 0}.encoded());
        // The store is flushed to disk before the child starts reading it.
        store.sync();
    }
    const auto run = [&] { runScheduled(home.root(), config); };
    run();

    // Keep 0 empties the download log completely.
    EXPECT_EQ(CleanupFixtures::rows(mac.downloadLog, u"LSQuarantineEvent"_s), 0);
    for (const MacHome::ChromiumProfile &profile : mac.chromium) {
        EXPECT_EQ(visits(profile.history), 0) << profile.history.toStdString();
        EXPECT_EQ(CleanupFixtures::rows(profile.history, u"urls"_s), 0) << profile.history.toStdString();
    }
    const QString backups = home.path(u"Library/Application Support/Vellumark/Backups"_s);
    // The run leaves at least one backup folder behind.
    EXPECT_FALSE(QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QFile log(home.path(u"Library/Logs/Vellumark/cleanup.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    log.close();
    EXPECT_TRUE(logText.contains(" cleaned: Download log (scheduled)\n"));

    QSettings store(config + u"/pellowin/vellumark.conf"_s, QSettings::IniFormat);
    const QDateTime firstRun = store.value(QString::fromUtf16(Key::lastRun)).toDateTime();
    EXPECT_TRUE(firstRun.isValid());
    // With n profiles in mac.chromium the count is n + 2. For example, 3 profiles gives "Cleared 5
    // items."
    const int done = 1 + int(mac.chromium.size()) + 1;  // the log, each profile and the old one
    EXPECT_EQ(store.value(QString::fromUtf16(Key::lastResult)).toString(), u"Cleared %1 items."_s.arg(done));

    // Within the hour nothing runs again.
    run();
    // sync also reloads the file, so the values the second child wrote are seen here.
    store.sync();
    EXPECT_EQ(store.value(QString::fromUtf16(Key::lastRun)).toDateTime(), firstRun);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The second run within the hour adds no byte to the log.
    EXPECT_EQ(log.readAll(), logText);
}

// No item chosen, as the Schedule page stores it, reads back as no item in the agent's process,
// not as the default items.
TEST(HeadlessCommandLine, AnEmptyChoiceClearsNothing)
{
    TempHome home;
    const MacHome::Paths mac = MacHome::standard(home.root());
    const QString config = home.path(u".config"_s);
    {
        // The block ends the store's life, and with it the QSettings, so the file is written
        // before the child starts.
        Defaults store(std::make_unique<QSettings>(config + u"/pellowin/vellumark.conf"_s, QSettings::IniFormat));
        setItems({}, store, Session::Real);
        setSchedule({1, Unit::Hours, 0}, store, Session::Real);
    }
    // The download log must start non-empty, or an unchanged count would prove nothing.
    const int logged = CleanupFixtures::rows(mac.downloadLog, u"LSQuarantineEvent"_s);
    ASSERT_GT(logged, 0);

    runScheduled(home.root(), config);

    EXPECT_EQ(CleanupFixtures::rows(mac.downloadLog, u"LSQuarantineEvent"_s), logged);
    QSettings store(config + u"/pellowin/vellumark.conf"_s, QSettings::IniFormat);
    // An empty item list still records a result, "Nothing to clear.", rather than falling back to
    // default items.
    EXPECT_EQ(store.value(QString::fromUtf16(Key::lastResult)).toString(), u"Nothing to clear."_s);
}

TEST(HeadlessPlans, CachePlansFollowTheBrowserTableThenFirefox)
{
    CleanupHome home;
    // Only these two cache folders exist, so exactly two cache plans come back.
    Fixture::writeFile(home.path(u"Library/Caches/Firefox/Profiles/x/cache2/entry"_s), "x");
    Fixture::writeFile(home.path(u"Library/Caches/Google/Chrome/Default/Cache/data_0"_s), "x");

    const QList<CleanupPlan> caches =
        plans({Item::BrowserCaches}, Keep::Week, home.cleaner(), QDateTime::currentDateTimeUtc());
    // The browser-table entry comes first and Firefox last.
    ASSERT_EQ(caches.size(), 2);
    EXPECT_EQ(caches.at(0).title, u"Chrome cache (scheduled)"_s);
    EXPECT_EQ(caches.at(1).title, u"Firefox cache (scheduled)"_s);
    // The Firefox plan trashes the whole Caches/Firefox folder, and it asks the bundle IDs listed
    // for that browser to quit.
    EXPECT_EQ(std::get<Step::Trash>(caches.at(1).steps.first()).path, home.path(u"Library/Caches/Firefox"_s));
    EXPECT_EQ(caches.at(1).quit.first().bundleIDs, Cleaner::browsers().value(u"Firefox"_s));
}

TEST(HeadlessNote, TheFirstNoteMakesTheLogAndLaterOnesAppend)
{
    CleanupHome home;
    const Cleaner cleaner = home.cleaner();
    // The first note creates the log file, and the second one appends to it.
    recordNote(cleaner, u"first"_s);
    recordNote(cleaner, u"second"_s);
    const QStringList lines = home.logText().split(u'\n');
    ASSERT_EQ(lines.size(), 3);  // two lines, each ending in a line feed
    // Each note is a UTC timestamp to the second with a Z, a space, and the note text.
    const QRegularExpression note(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ (first|second)$"_s);
    EXPECT_TRUE(note.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(u" second"_s));
    EXPECT_TRUE(lines.at(2).isEmpty());
}

// A log that is there but will not open for writing is never replaced by the one note.
TEST(HeadlessNote, ALogThatWillNotOpenKeepsItsLines)
{
    // A root process could write to the read-only file, so the test would show nothing; it is
    // skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser opens any file";
    CleanupHome home;
    const Cleaner cleaner = home.cleaner();
    Fixture::writeFile(cleaner.log, "2026-01-01T00:00:00Z cleaned: Earlier\n");
    // The log is made read-only for its owner, so opening it for writing fails. The note must then
    // be dropped, not written over the file's contents.
    QFile::setPermissions(cleaner.log, QFile::ReadOwner);
    recordNote(cleaner, u"note"_s);
    EXPECT_EQ(CleanupFixtures::bytes(cleaner.log), "2026-01-01T00:00:00Z cleaned: Earlier\n");
}
