/*
 * Runs the audit script under /bin/bash against throwaway home folders and checks the report it
 * prints. runScript points HOME at the folder, adds -json to each test's options and waits a
 * bounded time. It then feeds every output line through ReportLine::decode into a ReportBuilder.
 * findingOf picks a row by section title and label, and snapshot digests every entry of a folder
 * so a test can show that a run changed nothing. The AuditScript fixture builds one standard home
 * for its whole suite, so files one of its tests writes stay for the tests that run after it; the
 * other tests build their own homes.
 */
#include "report/Report.h"
#include "fixtures/WaitFor.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What the clean-up catalogue recognises: every row must be able to light up against the kit's
// home. Path is relative to the home folder; empty when the row needs none.
struct CatalogueRow
{
    const char *section;
    const char *label;
    const char *path;
};

const CatalogueRow catalogueRows[] = {
    {"Download history", "Files that remember where they came from", "Downloads"},
    {"Download history", "Recorded downloads", "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2"},
    {"Safari", "Secure-site list (HSTS)", "Library/Cookies/HSTS.plist"},
    {"Safari", "Safari history", "Library/Safari/History.db"},
    {"Chrome-family browsers", "Chrome (Default) history", "Library/Application Support/Google/Chrome/Default/History"},
    {"Chrome-family browsers", "Chrome (Default) downloads list", "Library/Application Support/Google/Chrome/Default/History"},
    {"Chrome-family browsers", "Chrome (Default) secure-site list",
     "Library/Application Support/Google/Chrome/Default/TransportSecurity"},
    {"Chrome-family browsers", "Chrome (Default) cache", "Library/Caches/Google/Chrome/Default"},
    {"Chrome-family browsers", "Chrome (Default) site icons", "Library/Application Support/Google/Chrome/Default/Favicons"},
    {"Chrome-family browsers", "Chrome (Default) saved sessions", "Library/Application Support/Google/Chrome/Default/Sessions"},
    {"Chrome-family browsers", "Brave (Default) history",
     "Library/Application Support/BraveSoftware/Brave-Browser/Default/History"},
    {"Chrome-family browsers", "Arc (Default) history", "Library/Application Support/Arc/User Data/Default/History"},
    {"Firefox", "Firefox (default-release) history",
     "Library/Application Support/Firefox/Profiles/abcd1234.default-release/places.sqlite"},
    {"Firefox", "Firefox (default-release) secure-site list",
     "Library/Application Support/Firefox/Profiles/abcd1234.default-release/SiteSecurityServiceState.txt"},
    {"Firefox", "Firefox cache", "Library/Caches/Firefox"},
    {"Tor Browser", "TorBrowser-Data folder", "Library/Application Support/TorBrowser-Data"},
    {"Tor Browser", "Tor saved window state", "Library/Saved Application State/org.torproject.torbrowser.savedState"},
    {"Tor Browser", "Tor cache", "Library/Caches/TorBrowser-Data"},
    {"Tor Browser", "Tor installer files in Downloads", "Downloads"},
    {"Tor Browser", "Tor in the Dock", "Library/Preferences/com.apple.dock.plist"},
    {"Thumbnails and previews", "Quick Look thumbnail cache",
     "Library/Containers/com.apple.quicklook.ThumbnailsAgent/Data/Library/Caches/com.apple.QuickLook.thumbnailcache"},
    {"Recent items and window state", "Saved Application State (all apps)", "Library/Saved Application State"},
    {"Recent items and window state", "System recent-item lists", "Library/Application Support/com.apple.sharedfilelist"},
    {"Recent items and window state", "Per-app recent documents",
     "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments"},
    {"Recent items and window state", "Finder recent folders", "Library/Preferences/com.apple.finder.plist"},
    {"Code editors and IDEs", "VS Code: recently opened", "Library/Application Support/Code/User/globalStorage/state.vscdb"},
    {"Code editors and IDEs", "VS Code: terminal history", "Library/Application Support/Code/User/globalStorage/state.vscdb"},
    {"Code editors and IDEs", "VS Code: projects it keeps state for", "Library/Application Support/Code/User/workspaceStorage"},
    {"Code editors and IDEs", "Cursor: recently opened", "Library/Application Support/Cursor/User/globalStorage/state.vscdb"},
    {"Code editors and IDEs", "PyCharm 2024.1: recent projects",
     "Library/Application Support/JetBrains/PyCharm2024.1/options/recentProjects.xml"},
    {"Code editors and IDEs", "Android Studio 2024.1: recent projects",
     "Library/Application Support/Google/AndroidStudio2024.1/options/recentProjects.xml"},
    {"Code editors and IDEs", "Sublime Text: session", "Library/Application Support/Sublime Text/Local/Session.sublime_session"},
    {"Media players", "VLC recently played", "Library/Preferences/org.videolan.vlc.plist"},
    {"Media players", "IINA history", "Library/Application Support/com.colliderli.iina/history.plist"},
    {"Photos and messaging", "Discord cache", "Library/Application Support/discord/Cache"},
    {"Photos and messaging", "Photos library", "Pictures/Photos Library.photoslibrary"},
    {"Photos and messaging", "Messages attachments", "Library/Messages/Attachments"},
    {"Zen", "Zen history", "Library/Application Support/zen/Profiles/k3x9a1.Default (release)/places.sqlite"},
    {"LibreWolf", "LibreWolf history", "Library/Application Support/librewolf/Profiles/q8w7e6.default-default/places.sqlite"},
    {"Waterfox", "Waterfox history", "Library/Application Support/Waterfox/Profiles/z1y2x3.68-edition-default/places.sqlite"},
    {"Safari Technology Preview", "Safari Technology Preview history", "Library/SafariTechnologyPreview/History.db"},
    {"Orion", "Orion data", "Library/Application Support/Orion"},
    {"DuckDuckGo", "DuckDuckGo data", "Library/Containers/com.duckduckgo.macos.browser"},
    {"Location in photos", "Photos outside the Photos library", "Pictures"},
    {"Mail and documents", "Mail Downloads", "Library/Containers/com.apple.mail/Data/Library/Mail Downloads"},
    {"Mail and documents", "Remembered addresses (Mail and Messages)",
     "Library/Containers/com.apple.corerecents.recentsd/Data/Library/Recents"},
    {"Mail and documents", "Preview autosaved documents",
     "Library/Containers/com.apple.Preview/Data/Library/Autosave Information"},
    {"Mail and documents", "Word recent files",
     "Library/Containers/com.microsoft.Word/Data/Library/Preferences/com.microsoft.Word.securebookmarks.plist"},
    {"Meeting and chat apps", "Zoom recordings", "Documents/Zoom"},
    {"Meeting and chat apps", "Slack data", "Library/Application Support/Slack"},
    {"Meeting and chat apps", "Teams data", "Library/Group Containers/UBF8T346G9.com.microsoft.teams"},
    {"Meeting and chat apps", "Teams (classic) data", "Library/Application Support/Microsoft/Teams"},
    {"Shell history, clipboard and printing", "Shell history (zsh)", ".zsh_history"},
    {"Shell history, clipboard and printing", "Shell history (bash)", ".bash_history"},
    {"Shell history, clipboard and printing", "Terminal window histories", ".zsh_sessions"},
    {"Shell history, clipboard and printing", "Clipboard manager history", "Library/Containers/org.p0deje.Maccy"},
    {"Browser extensions", "Chrome (Default) extensions", "Library/Application Support/Google/Chrome/Default/Extensions"},
    {"Browser extensions", "Firefox (default-release) extensions",
     "Library/Application Support/Firefox/Profiles/abcd1234.default-release/extensions"},
    {"Cookies and site data", "Chrome (Default) cookies", "Library/Application Support/Google/Chrome/Default/Cookies"},
    {"Cookies and site data", "Chrome (Profile 1) cookies",
     "Library/Application Support/Google/Chrome/Profile 1/Network/Cookies"},
    {"Cookies and site data", "Chrome (Default) site data", "Library/Application Support/Google/Chrome/Default"},
    {"Cookies and site data", "Safari cookies",
     "Library/Containers/com.apple.Safari/Data/Library/Cookies/Cookies.binarycookies"},
    {"Cookies and site data", "Safari site storage", "Library/Containers/com.apple.Safari/Data/Library/WebKit/WebsiteData"},
    {"Cookies and site data", "Firefox (default-release) cookies",
     "Library/Application Support/Firefox/Profiles/abcd1234.default-release/cookies.sqlite"},
    {"Cookies and site data", "Firefox (default-release) site data",
     "Library/Application Support/Firefox/Profiles/abcd1234.default-release/storage"},
    {"Keyboard and spelling", "Learned spellings", "Library/Spelling/LocalDictionary"},
    {"Keyboard and spelling", "Typing suggestion counts", "Library/Spelling/dynamic-counts.dat"},
    {"Startup items left by removed apps", "Startup items of removed apps", "Library/LaunchAgents"},
    {"iPhone and iPad backups", "Backup of Anna's iPhone",
     "Library/Application Support/MobileSync/Backup/00008110-000A1B2C3D4E5F60"},
    {"Copies elsewhere", "iCloud", "Library/Mobile Documents"},
    {"Trash and Downloads", "Trash", ".Trash"},
    {"Trash and Downloads", "Downloads", "Downloads"},
    {"Notification history", "Notification database", "Library/Group Containers/group.com.apple.usernoted/db2/db"},
    {"Activity databases", "Knowledge database", "Library/Application Support/Knowledge/knowledgeC.db"},
    {"Activity databases", "Biome streams", "Library/Biome"},
};
// Rows that read the system rather than the home folder (Finished print jobs, Remembered networks,
// Local APFS snapshots, Time Machine destinations) cannot be found on a test machine; the script
// prints them as missing there, which the empty-home test covers.

struct ScriptRun
{
    // Raw standard-output lines, without the empty piece after the final newline.
    QList<QByteArray> lines;
    ReportBuilder report;
    // Turns false once any line fails to decode; that line is also reported as a test failure.
    bool allDecoded = true;
};

ScriptRun runScript(const QString &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME points the script at the test folder; the rest of the environment is inherited.
    environment.insert(u"HOME"_s, home);
    process.setProcessEnvironment(environment);
    // Standard error is discarded, so only the JSON records on standard output are parsed.
    process.setStandardErrorFile(QProcess::nullDevice());
    // The script always runs with -json; each test adds its own options, such as -v, -deep or
    // -search followed by its terms.
    process.start(u"/bin/bash"_s,
                  QStringList{QStringLiteral(VELLUMARK_SOURCE_DIR) + u"/resources/mac-cairn-watch.sh"_s, u"-json"_s}
                      + arguments);
    // Bounded, so that a script that hangs fails the test instead of stopping the suite.
    if (!process.waitForFinished(waitCapMs)) {
        process.kill();
        // After a kill, the second wait reaps the process so that the QProcess is not destroyed
        // while it still runs; whatever output arrived is still parsed.
        process.waitForFinished(waitCapMs);
        ADD_FAILURE() << "the script did not finish";
    }
    ScriptRun run;
    run.lines = process.readAllStandardOutput().split('\n');
    // A final newline leaves an empty last piece, and dropping it makes lines.last() the done
    // record.
    if (!run.lines.isEmpty() && run.lines.last().isEmpty())
        run.lines.removeLast();
    for (const QByteArray &line : std::as_const(run.lines)) {
        const auto decoded = ReportLine::decode(line);
        // An undecodable line fails the test, but the loop goes on so the remaining records still
        // fill the report.
        if (!decoded) {
            ADD_FAILURE() << "undecodable line: " << line.toStdString();
            run.allDecoded = false;
            continue;
        }
        run.report.apply(*decoded);
    }
    return run;
}

// Returns the first finding with this label in any section with this title, or null; the pointer
// points into report and is valid only as long as report lives.
const Finding *findingOf(const ReportBuilder &report, const QString &section, const QString &label)
{
    for (const ReportSection &s : report.sections) {
        if (s.title != section)
            continue;
        for (const Finding &finding : s.findings) {
            if (finding.label == label)
                return &finding;
        }
    }
    return nullptr;
}

// Every file under the folder (hidden ones and links included) with a digest of its bytes and its
// modification time.
std::map<QString, QByteArray> snapshot(const QString &root)
{
    std::map<QString, QByteArray> files;
    // System brings in pipes, sockets and broken links, and Hidden brings in dot files; links to
    // folders are not descended into, since FollowSymlinks is not set.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The modification time in milliseconds is part of every entry, so a file touched but left
        // with the same bytes still compares as changed.
        QByteArray digest = info.lastModified().toString(Qt::ISODateWithMs).toUtf8();
        // Only regular files that are not links are hashed, so a link to /dev/zero or to a pipe is
        // never opened here.
        if (info.isFile() && !info.isSymLink()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                digest += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        // Keyed by path, so an entry added or removed also makes two snapshots differ.
        files[path] = digest;
    }
    return files;
}

class AuditScript : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One standard home is built for the whole suite and shared by every AuditScript test.
        s_home = new TempHome;
        MacHome::standard(s_home->root());
    }
    static void TearDownTestSuite()
    {
        delete s_home;
        s_home = nullptr;
    }
    static TempHome *s_home;
};
TempHome *AuditScript::s_home = nullptr;

} // namespace

TEST_F(AuditScript, EveryCatalogueRowLightsUpWithItsPathAndTheHomeStaysUnchanged)
{
    // The snapshot is taken first, so the final comparison covers only what the script run did.
    const auto before = snapshot(s_home->root());
    const ScriptRun run = runScript(s_home->root(), {u"-v"_s});
    EXPECT_TRUE(run.allDecoded);
    ASSERT_FALSE(run.lines.isEmpty());
    // The first record is the meta one, and the last is the done record with the Full Disk Access
    // flag off.
    EXPECT_TRUE(run.lines.first().startsWith(R"({"t":"meta")"));
    EXPECT_EQ(run.lines.last(), R"({"t":"done","needFullDiskAccess":false})");
    EXPECT_FALSE(run.report.needsFullDiskAccess);

    for (const CatalogueRow &row : catalogueRows) {
        SCOPED_TRACE(std::string(row.section) + " / " + row.label);
        const Finding *finding = findingOf(run.report, QString::fromUtf8(row.section), QString::fromUtf8(row.label));
        ASSERT_NE(finding, nullptr);
        EXPECT_EQ(finding->status, FindingStatus::found);
        // An empty path means the row is only checked for being found; otherwise its path must be
        // the absolute one under the test home.
        if (*row.path) {
            EXPECT_EQ(finding->path.value_or(QString()), s_home->path(QString::fromUtf8(row.path)));
        }
    }
    // The audit is read-only: every entry, hidden or not, keeps its bytes and its modification
    // time.
    EXPECT_EQ(snapshot(s_home->root()), before);
}

TEST_F(AuditScript, ValuesCarrySizesCountsAndDaysTheHistoryReads)
{
    const ScriptRun run = runScript(s_home->root(), {u"-v"_s});
    // The value must read like "1.5M, 12 visits, last visit 2025-03-14", with at most one decimal
    // in the size and a K, M or G unit.
    const Finding *history = findingOf(run.report, u"Chrome-family browsers"_s, u"Chrome (Default) history"_s);
    ASSERT_NE(history, nullptr);
    // A size first, then the visits counted by the database, then the newest day.
    EXPECT_TRUE(QRegularExpression(u"^\\d+(\\.\\d)?[KMG], 12 visits, last visit \\d{4}-\\d{2}-\\d{2}$"_s)
                    .match(history->value)
                    .hasMatch())
        << history->value.toStdString();
    // -v lists the most visited sites.
    QStringList sites;
    // Item texts are the listed sites; only membership is checked, not order.
    for (const ReportItem &item : history->items)
        sites << item.text();
    EXPECT_TRUE(sites.contains(u"www.example.com"_s)) << sites.join(u", "_s).toStdString();
    const Finding *states = findingOf(run.report, u"Recent items and window state"_s, u"Saved Application State (all apps)"_s);
    ASSERT_NE(states, nullptr);
    QStringList saved;
    for (const ReportItem &item : states->items)
        saved << item.text();
    // Browsers and players only: Terminal's windows are not offered for clearing.
    EXPECT_EQ(saved.size(), 4) << saved.join(u", "_s).toStdString();
    EXPECT_FALSE(saved.contains(u"com.apple.Terminal.savedState"_s));
}

TEST(AuditScriptEmptyHome, PrintsAWellFormedReportOfMissingRows)
{
    QTemporaryDir home;
    // An empty folder with -deep must still give a meta record, more than 20 sections and more
    // than 40 rows, none of them found, with the flag off.
    const ScriptRun run = runScript(home.path(), {u"-deep"_s});
    EXPECT_TRUE(run.allDecoded);
    ASSERT_TRUE(run.report.meta.has_value());
    EXPECT_GT(run.report.sections.size(), 20);
    qsizetype rows = 0;
    for (const ReportSection &section : run.report.sections) {
        for (const Finding &finding : section.findings) {
            ++rows;
            EXPECT_NE(finding.status, FindingStatus::found) << finding.label.toStdString();
        }
    }
    EXPECT_GT(rows, 40);
    EXPECT_EQ(run.lines.last(), R"({"t":"done","needFullDiskAccess":false})");
    // The script created nothing in the home, not even a hidden file.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(AuditScriptBlocked, APlaceThatCannotBeReadIsBlockedAndRaisesTheFlag)
{
    // A link that points at itself exists but cannot be opened, for root as for anyone.
    QTemporaryDir home;
    QDir().mkpath(home.path() + u"/Library/Safari"_s);
    // The relative target is the link's own name in the same folder, so resolving it loops back on
    // itself.
    ASSERT_TRUE(QFile::link(u"History.db"_s, home.path() + u"/Library/Safari/History.db"_s));
    const ScriptRun run = runScript(home.path(), {});
    const Finding *history = findingOf(run.report, u"Safari"_s, u"Safari history"_s);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->status, FindingStatus::blocked);
    // A blocked row raises the report's flag, and the done record carries it as true.
    EXPECT_TRUE(run.report.needsFullDiskAccess);
    EXPECT_EQ(run.lines.last(), R"({"t":"done","needFullDiskAccess":true})");
}

TEST_F(AuditScript, SearchFindsTermsAsTextInHistoriesDownloadsAndNames)
{
    // Names that look like options, patterns or SQL are plain text to the search.
    Fixture::writeFile(s_home->path(u"Documents/-rf notes.txt"_s), "x");
    Fixture::writeFile(s_home->path(u"Documents/a'b plan.txt"_s), "x");
    Fixture::writeFile(s_home->path(u"Documents/axb plan.txt"_s), "x");
    // The three files above stay in the shared home for later tests in the suite; the snapshot is
    // taken after they are written, so only the script run is compared.
    const auto before = snapshot(s_home->root());
    // The terms travel comma-separated in one argument: a mixed-case address, a name starting with
    // a dash, one holding a quote, and a bare percent sign.
    const ScriptRun run = runScript(s_home->root(), {u"-search"_s, u"EXAMPLE.com,-rf,a'b,%"_s});
    EXPECT_TRUE(run.allDecoded);

    // Search mode reports under its own section titles, such as "Browsing history" and "File and
    // folder names", and labels the zsh row by its file name.
    const Finding *visits = findingOf(run.report, u"Browsing history"_s, u"Chrome (Default) history"_s);
    ASSERT_NE(visits, nullptr);
    EXPECT_EQ(visits->status, FindingStatus::found);
    EXPECT_EQ(visits->value, u"3 matches"_s);
    for (const ReportItem &item : visits->items) {
        // Each history hit carries its day as the count, ends its text with an https address, and
        // has no path.
        EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}$"_s).match(item.count()).hasMatch());
        EXPECT_TRUE(item.text().section(u' ', -1).startsWith(u"https://"_s)) << item.text().toStdString();
        EXPECT_FALSE(item.path().has_value());
    }

    const Finding *log = findingOf(run.report, u"Downloads"_s, u"Recorded downloads"_s);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->value, u"2 matches"_s);
    ASSERT_FALSE(log->items.isEmpty());
    // The first listed download ends with the address it came from.
    EXPECT_TRUE(log->items.first().text().endsWith(u"https://dl.example.com/files/example-report.pdf"_s));

    const Finding *documents = findingOf(run.report, u"File and folder names"_s, u"Documents"_s);
    ASSERT_NE(documents, nullptr);
    QStringList names;
    for (const ReportItem &item : documents->items) {
        names << item.text();
        // Each name's path is Documents/ plus its text, so the text is the bare file name.
        EXPECT_EQ(item.path().value_or(QString()), s_home->path(u"Documents/"_s + item.text()));
        EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}$"_s).match(item.count()).hasMatch());
    }
    names.sort();
    // "%" is no wildcard and "a'b" no quote: "axb plan.txt" is not found.
    EXPECT_EQ(names, (QStringList{u"-rf notes.txt"_s, u"a'b plan.txt"_s}));

    // A downloaded file found by the address it remembers is a file result: it carries its path.
    const Finding *downloaded = findingOf(run.report, u"Downloads"_s, u"Files that remember where they came from"_s);
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(downloaded->value, u"1 match"_s);
    ASSERT_EQ(downloaded->items.size(), 1);
    EXPECT_EQ(downloaded->items.first().path().value_or(QString()), s_home->path(u"Downloads/example-report.pdf"_s));

    const Finding *shell = findingOf(run.report, u"Shell history"_s, u"Shell history (.zsh_history)"_s);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->status, FindingStatus::found);
    // The search, like the audit, leaves every entry as it was.
    EXPECT_EQ(snapshot(s_home->root()), before);
}

// The searched folders are walked together, yet each row counts and lists only its own folder.
TEST(AuditScriptSearch, EachFolderReportsOnlyItsOwnNames)
{
    TempHome home;
    // Matches sit in Desktop, in Documents and in one of its subfolders, in Movies, and at the top
    // of the home; Music holds only a name that doesn't match.
    for (const char *name : {"Desktop/plan a.txt", "Documents/plan b.txt", "Documents/deep/plan c.txt",
                             "Movies/plan d.mov", "Music/other.mp3", "plan e.txt"})
        Fixture::writeFile(home.path(QString::fromUtf8(name)), "x");
    const ScriptRun run = runScript(home.root(), {u"-search"_s, u"plan"_s});

    const struct
    {
        const char *label;
        const char *folder;
        QStringList names;
    } cases[] = {
        {"Desktop", "Desktop/", {u"plan a.txt"_s}},
        {"Documents", "Documents/", {u"plan b.txt"_s, u"plan c.txt"_s}},
        {"Movies", "Movies/", {u"plan d.mov"_s}},
        {"Music", "Music/", {}},
        {"Home folder", "", {u"plan e.txt"_s}},
    };
    // The Home folder row, with an empty prefix, must list only "plan e.txt": names already
    // reported under Desktop, Documents or Movies are not repeated there, while a file in a
    // subfolder such as Documents/deep still counts for Documents.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const Finding *finding = findingOf(run.report, u"File and folder names"_s, QString::fromUtf8(c.label));
        ASSERT_NE(finding, nullptr);
        QStringList names;
        for (const ReportItem &item : finding->items) {
            names << item.text();
            EXPECT_TRUE(item.path().value_or(QString()).startsWith(home.path(QString::fromUtf8(c.folder))));
        }
        names.sort();
        EXPECT_EQ(names, c.names);
        // A row with no names is missing, and a row with names is found.
        EXPECT_EQ(finding->status, c.names.isEmpty() ? FindingStatus::missing : FindingStatus::found);
    }
}

// A profile Chrome 25 last opened: its download list counts seconds and has neither tab addresses
// nor redirect chains. The audit reads its days and the search its rows, as for a new profile.
TEST(AuditScriptOldChrome, ReadsTheDownloadListOfAnOldLayout)
{
    TempHome home;
    // The profile helper reports when its newest and its oldest downloads happened; the expected
    // days below are taken from those times.
    const MacHome::OldChromiumProfile old = MacHome::oldChromiumProfile(
        home.root(), u"Google/Chrome"_s, u"Chrome"_s, u"Profile 3"_s, {});
    // The script prints local days, so the time is converted to local time before its date is
    // taken.
    const QString recentDay = old.recentDownload.toLocalTime().date().toString(Qt::ISODate);

    // The audit runs without options; the search run below looks for the name the two downloads
    // share.
    const ScriptRun audit = runScript(home.root(), {});
    const Finding *list = findingOf(audit.report, u"Chrome-family browsers"_s, u"Chrome (Profile 3) downloads list"_s);
    ASSERT_NE(list, nullptr);
    // The value ends with the download count and the newest day, as it does for a current profile.
    EXPECT_TRUE(list->value.endsWith(u", 4 downloads, last download "_s + recentDay)) << list->value.toStdString();

    const ScriptRun search = runScript(home.root(), {u"-search"_s, u"trip-notes"_s});
    const Finding *found = findingOf(search.report, u"Downloads"_s, u"Chrome (Profile 3) downloads list"_s);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, u"2 matches"_s);
    // Newest first: the file's name from its path, then the address it came from.
    QStringList shown;
    for (const ReportItem &item : found->items)
        shown << item.count() + u' ' + item.text();
    const QString address = u" https://dl.trip-notes.org/files/trip-notes-report.pdf"_s;
    // Newest first: the recent download precedes the old one, and both name the same address.
    EXPECT_EQ(shown, (QStringList{recentDay + u" 4-trip-notes-report.pdf"_s + address,
                                  old.oldDownload.toLocalTime().date().toString(Qt::ISODate) + u" 3-trip-notes-report.pdf"_s
                                      + address}));
}

// A count of one reads in the singular; the unit still tells one apart from several.
TEST(AuditScriptCounts, OneIsSingular)
{
    TempHome home;
    MacHome::Options options;
    // One site with one visit per page; the DELETE then keeps only the visit with id 1, so the
    // history holds exactly one visit.
    options.sites = {MacHome::Site{u"example.com"_s, u"Example"_s}};
    options.visitsPerPage = 1;
    const MacHome::ChromiumProfile chrome =
        MacHome::chromiumProfile(home.root(), u"Google/Chrome"_s, u"Chrome"_s, u"Default"_s, options);
    Fixture::sqlite(chrome.history, u"DELETE FROM visits WHERE id > 1;"_s);

    const ScriptRun run = runScript(home.root(), {});
    const struct
    {
        const char *label;
        const char *count;
    } cases[] = {
        {"Chrome (Default) history", ", 1 visit, "},
        {"Chrome (Default) downloads list", ", 1 download, "},
    };
    for (const auto &c : cases) {
        const Finding *finding = findingOf(run.report, u"Chrome-family browsers"_s, QString::fromUtf8(c.label));
        ASSERT_NE(finding, nullptr) << c.label;
        // The value must hold the singular form with its commas, so ", 11 visits, " or ", 1
        // visits, " would not match.
        EXPECT_TRUE(finding->value.contains(QString::fromUtf8(c.count))) << finding->value.toStdString();
    }
}

// Places inside other places are measured together, yet each size is the whole of its folder.
TEST(AuditScriptSizes, APlaceInsideAnotherIsMeasuredWhole)
{
    TempHome home;
    const QString saved = u"Library/Saved Application State"_s;
    const QString tor = saved + u"/org.torproject.torbrowser.savedState"_s;
    // A 40000-byte file inside the Tor saved state, which itself lies in Saved Application State,
    // and a second one beside it in Safari's saved state.
    Fixture::writeFile(home.path(tor + u"/data.data"_s), QByteArray(40000, 'x'));
    Fixture::writeFile(home.path(saved + u"/com.apple.Safari.savedState/data.data"_s), QByteArray(40000, 'x'));
    const ScriptRun run = runScript(home.root(), {});

    const struct
    {
        const char *section;
        const char *label;
        QString path;
    } cases[] = {
        {"Recent items and window state", "Saved Application State (all apps)", saved},
        {"Tor Browser", "Tor saved window state", tor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QProcess du;
        // du -sk gives the whole folder's size in kilobytes, nested folders included; it is the
        // reference figure.
        du.start(u"du"_s, {u"-sk"_s, home.path(c.path)});
        ASSERT_TRUE(du.waitForFinished(waitCapMs));
        // du prints the size, a tab and the path, so the first tab-separated field is the size.
        const QString kb = QString::fromUtf8(du.readAllStandardOutput()).section(u'\t', 0, 0);
        const Finding *finding = findingOf(run.report, QString::fromUtf8(c.section), QString::fromUtf8(c.label));
        ASSERT_NE(finding, nullptr);
        // The first comma-separated part of the value must be that size followed by K, so the
        // outer folder's figure includes the Tor folder's file rather than leaving it out.
        EXPECT_EQ(finding->value.section(u',', 0, 0), kb + u"K"_s);
    }
}

namespace {

// Every path the report names, from its findings and their items.
QStringList reportedPaths(const ReportBuilder &report)
{
    QStringList paths;
    for (const ReportSection &section : report.sections) {
        for (const Finding &finding : section.findings) {
            // A finding with an empty path names no place and is left out.
            if (finding.path && !finding.path->isEmpty())
                paths << *finding.path;
            for (const ReportItem &item : finding.items) {
                if (item.path())
                    paths << *item.path();
            }
        }
    }
    return paths;
}

bool somethingAt(const QString &path)
{
    // lstat looks at the entry itself, so a link or a pipe counts as present and nothing is
    // followed or opened.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QStringList itemPaths(const Finding *finding)
{
    QStringList paths;
    // A null finding gives an empty list, so a contains() check fails instead of crashing; an item
    // without a path adds an empty string.
    if (finding) {
        for (const ReportItem &item : finding->items)
            paths << item.path().value_or(QString());
    }
    return paths;
}

} // namespace

// A pipe or a device file where the audit expects a file is never read: the audit, and the
// search, still end with their last record.
TEST(AuditScriptOddFiles, PipesAndDeviceFilesAreNeverRead)
{
    TempHome home;
    // The paths the standard home returns give the iPhone backup folder, which is made relative
    // for the table below.
    const MacHome::Paths mac = MacHome::standard(home.root());
    // Pipe makes a named pipe, whose reader waits for a writer that never comes; Zeros makes a
    // link to /dev/zero, which never ends.
    enum Kind { Pipe, Zeros };
    struct Case
    {
        QString path;  // relative to the home
        Kind kind;
        const char *section;
        const char *label;
        const char *value;  // what the row says instead of reading it
    };
    const QString chrome = u"Library/Application Support/Google/Chrome/Default/"_s;
    const QString backup = QDir(home.root()).relativeFilePath(mac.deviceBackup);
    // A case with no section is only made and checked through the run finishing; a case with no
    // value only needs its row to exist.
    const Case cases[] = {
        {u".zsh_history"_s, Zeros, "Shell history, clipboard and printing", "Shell history (zsh)", "not a file"},
        {u".bash_history"_s, Pipe, "Shell history, clipboard and printing", "Shell history (bash)", "not a file"},
        {u"Library/Spelling/LocalDictionary"_s, Pipe, "Keyboard and spelling", "Learned spellings", "not a file"},
        {u"Library/Safari/History.db"_s, Pipe, "Safari", "Safari history", "not a file"},
        {chrome + u"TransportSecurity"_s, Zeros, "Chrome-family browsers", "Chrome (Default) secure-site list", "not a file"},
        {u"Library/Preferences/com.apple.dock.plist"_s, Pipe, "Tor Browser", "Tor in the Dock", "not in the Dock"},
        {u"Library/Preferences/com.apple.finder.plist"_s, Zeros, "Recent items and window state", "Finder recent folders", "none"},
        {u"Library/LaunchAgents/com.example.pipe.plist"_s, Pipe, nullptr, nullptr, nullptr},
        {backup + u"/Info.plist"_s, Pipe, "iPhone and iPad backups", "Backup of 00008110-000A1B2C3D4E5F60", nullptr},
    };
    for (const Case &c : cases) {
        const QString path = home.path(c.path);
        // Any existing entry is removed first, since mkfifo and link both fail when the name is
        // taken, and the parent folder is made when missing.
        QFile::remove(path);
        QDir().mkpath(QFileInfo(path).path());
        if (c.kind == Pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << c.path.toStdString();
        else
            ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path)) << c.path.toStdString();
    }

    // Both -v and -deep, so the verbose and deep modes meet the odd files too.
    const ScriptRun audit = runScript(home.root(), {u"-v"_s, u"-deep"_s});
    EXPECT_TRUE(audit.allDecoded);
    ASSERT_FALSE(audit.lines.isEmpty());
    // The run reached its done record, so neither the pipes nor the endless files stalled it.
    EXPECT_TRUE(audit.lines.last().startsWith(R"({"t":"done")"));
    for (const Case &c : cases) {
        if (!c.section)
            continue;
        SCOPED_TRACE(c.path.toStdString());
        const Finding *finding = findingOf(audit.report, QString::fromUtf8(c.section), QString::fromUtf8(c.label));
        ASSERT_NE(finding, nullptr);
        if (c.value) {
            // The row states the given text instead of a reading, and counts as missing rather
            // than blocked.
            EXPECT_EQ(finding->value, QString::fromUtf8(c.value));
            EXPECT_EQ(finding->status, FindingStatus::missing);
        }
    }
    // Odd files are not treated as unreadable places, so the Full Disk Access flag stays off.
    EXPECT_FALSE(audit.report.needsFullDiskAccess);

    // The search runs over the same home and must also reach its done record.
    const ScriptRun search = runScript(home.root(), {u"-search"_s, u"example"_s});
    EXPECT_TRUE(search.allDecoded);
    ASSERT_FALSE(search.lines.isEmpty());
    EXPECT_TRUE(search.lines.last().startsWith(R"({"t":"done")"));
}

// A name holding a line break is one place: it is reported whole, and no piece of it becomes a
// place of its own.
TEST(AuditScriptOddFiles, NamesWithLineBreaksAreReportedWholeAndSplitIntoNothing)
{
    TempHome home;
    MacHome::standard(home.root());
    // Each name below holds a line break; a reader that split on newlines would turn it into two
    // names, neither of which exists.
    const QString downloaded = home.path(u"Downloads/report\nexample.pdf"_s);
    Fixture::writeFile(downloaded, "pdf");
    // The where-from attribute, a binary plist with one address, puts this download in the
    // where-from row.
    Fixture::setXattr(downloaded, u"com.apple.metadata:kMDItemWhereFroms"_s,
                      MacHome::binaryPlist({u"https://example.com/report.pdf"_s}));
    const QString installer = home.path(u"Downloads/tor\nbrowser-13.0.dmg"_s);
    Fixture::writeFile(installer, "dmg");
    const QString state = home.path(u"Library/Saved Application State/com.apple.Safari\nsecond.savedState"_s);
    Fixture::writeFile(state + u"/data.data"_s, "state");
    // A launch agent whose Program lies inside /Applications/Gone.app, so it should be reported as
    // a startup item whose program is gone.
    const QString agent = home.path(u"Library/LaunchAgents/com.example\nodd.plist"_s);
    Fixture::writeFile(agent, MacHome::xmlPlist(u"<key>Label</key><string>odd</string>"
                                                u"<key>Program</key><string>/Applications/Gone.app/helper</string>"_s));
    // After its line break, this name reads as a number, a tab and a word, the shape of a du line;
    // a line-based reader would invent a place called phantom with a huge size.
    const QString cache = home.path(u"Library/Caches/odd\n99999999\tphantom"_s);
    Fixture::writeFile(cache + u"/big"_s, QByteArray(300000, 'c'));
    const QString note = home.path(u"Documents/plan\nexample.txt"_s);
    Fixture::writeFile(note, "x");

    const ScriptRun audit = runScript(home.root(), {u"-deep"_s});
    EXPECT_TRUE(audit.allDecoded);
    const ScriptRun search = runScript(home.root(), {u"-search"_s, u"example"_s});
    EXPECT_TRUE(search.allDecoded);

    EXPECT_TRUE(itemPaths(findingOf(audit.report, u"Download history"_s, u"Files that remember where they came from"_s))
                    .contains(downloaded));
    EXPECT_TRUE(itemPaths(findingOf(audit.report, u"Tor Browser"_s, u"Tor installer files in Downloads"_s)).contains(installer));
    EXPECT_TRUE(itemPaths(findingOf(audit.report, u"Recent items and window state"_s, u"Saved Application State (all apps)"_s))
                    .contains(state));
    EXPECT_TRUE(itemPaths(findingOf(audit.report, u"Startup items left by removed apps"_s, u"Startup items of removed apps"_s))
                    .contains(agent));
    // The deep-scan row is labelled with the whole name, line break and tab included, and its path
    // is the real folder.
    const Finding *deepCache = findingOf(audit.report, u"Deep scan: largest caches"_s, u"odd\n99999999\tphantom"_s);
    ASSERT_NE(deepCache, nullptr);
    EXPECT_EQ(deepCache->path.value_or(QString()), cache);
    EXPECT_TRUE(itemPaths(findingOf(search.report, u"File and folder names"_s, u"Documents"_s)).contains(note));

    // Every path either run reports must be absolute and must exist, so no piece of a split name
    // slipped in as a place.
    for (const ScriptRun *run : {&audit, &search}) {
        for (const QString &path : reportedPaths(run->report)) {
            EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
            EXPECT_TRUE(somethingAt(path)) << path.toStdString();
        }
    }
}

// Texts of any length and content reach the report exactly, control characters included.
TEST(AuditScriptOddFiles, LongTextsWithControlCharactersAreEscapedWhole)
{
    TempHome home;
    QString program = u"/Applications/Gone.app/"_s;
    // 20000 repetitions of six characters (two control codes, a quote, a backslash, a tab and DEL)
    // give a 120000-character tail after the app folder.
    for (int i = 0; i < 20000; ++i)
        program += u"\u0001\u001f\"\\\t\u007f"_s;
    Fixture::writeFile(home.path(u"Library/LaunchAgents/com.example.long.plist"_s),
                       MacHome::xmlPlist(u"<key>Label</key><string>long</string><key>Program</key><string>"_s + program
                                         + u"</string>"_s));

    const ScriptRun run = runScript(home.root(), {});
    EXPECT_TRUE(run.allDecoded);
    const Finding *startup = findingOf(run.report, u"Startup items left by removed apps"_s, u"Startup items of removed apps"_s);
    ASSERT_NE(startup, nullptr);
    ASSERT_EQ(startup->items.size(), 1);
    // The single startup item must carry the program text unchanged inside its sentence.
    EXPECT_EQ(startup->items.first().text(), u"com.example.long.plist starts "_s + program + u", which is gone"_s);
}

// A database beside a hot journal (a writer killed mid-transaction) reads as it was last
// committed; the database and its journal stay as they were.
TEST(AuditScriptOddFiles, ADatabaseWithAHotJournalReadsAsCommitted)
{
    TempHome home;
    const QString database = home.path(u"Library/Safari/History.db"_s);
    // 20000 committed visits to one page, each with an 80-character random hex title.
    Fixture::sqlite(database, u"CREATE TABLE history_items(id INTEGER PRIMARY KEY, url TEXT);"
                              u"CREATE TABLE history_visits(id INTEGER PRIMARY KEY, history_item INTEGER, visit_time REAL, title TEXT);"
                              u"INSERT INTO history_items VALUES(1, 'https://example.com/');"
                              u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000)"
                              u" INSERT INTO history_visits SELECT x, 1, 700000000 + x, hex(randomblob(40)) FROM n;"_s);
    QProcess writer;
    // -batch and an init file of /dev/null keep the sqlite3 shell from prompting and from reading
    // a personal startup file.
    writer.start(u"/usr/bin/sqlite3"_s, {u"-batch"_s, u"-init"_s, u"/dev/null"_s, database});
    // A tiny page cache makes the writer put its uncommitted pages into the database file.
    writer.write("PRAGMA journal_mode=DELETE; PRAGMA cache_size=5; BEGIN; DELETE FROM history_visits WHERE id > 100;"
                 " SELECT 'held';\n");
    // Reading goes on until the shell echoes held, meaning the DELETE ran inside the open
    // transaction, or until a wait times out.
    while (!writer.readAllStandardOutput().contains("held") && writer.waitForReadyRead(waitCapMs)) {
    }
    // Killing the writer mid-transaction leaves its rollback journal behind.
    writer.kill();
    writer.waitForFinished(waitCapMs);
    ASSERT_GT(QFileInfo(database + u"-journal"_s).size(), 0) << "no hot journal was left";
    // The snapshot covers the database and its journal together.
    const auto before = snapshot(home.path(u"Library/Safari"_s));

    const ScriptRun run = runScript(home.root(), {});
    const Finding *history = findingOf(run.report, u"Safari"_s, u"Safari history"_s);
    ASSERT_NE(history, nullptr);
    // All 20000 visits count, so the uncommitted delete down to 100 rows is not seen.
    EXPECT_TRUE(history->value.contains(u", 20000 visits"_s)) << history->value.toStdString();
    // Neither file changed: the read did not roll the journal back into the database, nor remove
    // it.
    EXPECT_EQ(snapshot(home.path(u"Library/Safari"_s)), before);
}

namespace {

// How a place is brought down to one entry or to none, as a clean-up or the app itself would.
struct EmptiedPlace
{
    const char *section;
    const char *label;
    const char *path; // relative to the home
    enum Kind { Table, Json, Text, Folder } kind;
    const char *table; // Table: the table; Json: the keys of ItemTable whose lists are kept
    const char *none;  // Json, Text: the contents with no entry
    const char *one;   // Json, Text: the contents with one entry
    const char *count; // what the value says with one entry
};

// keepOne leaves one entry in the place and false leaves none; the file or folder itself remains
// either way.
void empty(const QString &home, const EmptiedPlace &place, bool keepOne)
{
    const QString path = home + u'/' + QString::fromUtf8(place.path);
    const QString contents = QString::fromUtf8(keepOne ? place.one : place.none);
    switch (place.kind) {
    case EmptiedPlace::Table: {
        const QString table = QString::fromUtf8(place.table);
        // %1 is the table name, used twice; keeping the lowest rowid leaves exactly one row.
        Fixture::sqlite(path, keepOne ? u"DELETE FROM %1 WHERE rowid <> (SELECT min(rowid) FROM %1);"_s.arg(table)
                                      : u"DELETE FROM %1;"_s.arg(table));
        break;
    }
    case EmptiedPlace::Json:
        // place.table holds quoted keys separated by commas, so it fits inside IN (...). Every
        // listed key gets an empty entry list, then the first key alone gets the chosen contents.
        // The contents go into an SQL string literal, so they must hold no single quote.
        Fixture::sqlite(path, u"UPDATE ItemTable SET value='{\"entries\":[]}' WHERE key IN (%1);"
                              u"UPDATE ItemTable SET value='%2' WHERE key = %3;"_s
                                  .arg(QString::fromUtf8(place.table), contents,
                                       QString::fromUtf8(place.table).section(u',', 0, 0)));
        break;
    case EmptiedPlace::Text:
        // Text places are rewritten whole with their none or one text.
        Fixture::writeFile(path, contents.toUtf8());
        break;
    case EmptiedPlace::Folder:
        // A folder is removed and made again empty, and with keepOne it gets one file; an ASSERT
        // failure here returns from empty() only, and the test goes on.
        ASSERT_TRUE(QDir(path).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(path));
        if (keepOne)
            Fixture::writeFile(path + u"/kept"_s, "kept");
        break;
    }
}

} // namespace

// A place that was emptied (its file or folder still there, its entries gone) holds no traces: it
// is missing with the value "0", which the history reads as cleared. One entry left keeps it found.
TEST(AuditScriptCounts, AnEmptiedPlaceIsMissingWithTheValueZero)
{
    const char *chrome = "Library/Application Support/Google/Chrome/Default/";
    const char *firefox = "Library/Application Support/Firefox/Profiles/abcd1234.default-release/";
    const char *vscode = "Library/Application Support/Code/User/";
    const std::string c = chrome, f = firefox, v = vscode;
    // The places table keeps c_str() pointers into these strings, so they are declared first and
    // outlive it.
    const std::string paths[] = {c + "History", c + "Favicons", c + "Web Data", c + "Cookies", c + "TransportSecurity",
                                 f + "places.sqlite", f + "favicons.sqlite", f + "formhistory.sqlite",
                                 f + "cookies.sqlite", f + "SiteSecurityServiceState.txt", v + "globalStorage/state.vscdb",
                                 v + "workspaceStorage", c + "Extensions"};
    using K = EmptiedPlace;
    // Several rows share one file: Chrome's History holds visits and downloads, and state.vscdb
    // holds both VS Code rows. Each row's edit touches only its own table or keys, so emptying
    // them one after another does not interfere.
    const EmptiedPlace places[] = {
        {"Download history", "Recorded downloads", "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2",
         K::Table, "LSQuarantineEvent", nullptr, nullptr, "1 download"},
        {"Safari", "Safari history", "Library/Safari/History.db", K::Table, "history_visits", nullptr, nullptr, "1 visit"},
        {"Safari", "Safari downloads list", "Library/Safari/Downloads.plist", K::Text, nullptr,
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>DownloadHistory</key><array></array></dict></plist>",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>DownloadHistory</key><array><dict>"
         "<key>DownloadEntryURL</key><string>https://example.com/a.zip</string></dict></array></dict></plist>",
         "1 download"},
        {"Chrome-family browsers", "Chrome (Default) history", paths[0].c_str(), K::Table, "visits", nullptr, nullptr,
         "1 visit"},
        {"Chrome-family browsers", "Chrome (Default) downloads list", paths[0].c_str(), K::Table, "downloads", nullptr,
         nullptr, "1 download"},
        {"Chrome-family browsers", "Chrome (Default) site icons", paths[1].c_str(), K::Table, "icon_mapping", nullptr,
         nullptr, "1 page"},
        {"Chrome-family browsers", "Chrome (Default) form entries", paths[2].c_str(), K::Table, "autofill", nullptr,
         nullptr, "1 entry"},
        {"Chrome-family browsers", "Chrome (Default) secure-site list", paths[4].c_str(), K::Text, nullptr,
         R"({"sts":[],"version":2})", R"({"sts":[{"host":"abc="}],"version":2})", "1 site"},
        {"Chrome-family browsers", "Chrome (Default) cache", "Library/Caches/Google/Chrome/Default", K::Folder, nullptr,
         nullptr, nullptr, "1 file"},
        {"Cookies and site data", "Chrome (Default) cookies", paths[3].c_str(), K::Table, "cookies", nullptr, nullptr,
         "1 cookie"},
        {"Firefox", "Firefox (default-release) history", paths[5].c_str(), K::Table, "moz_historyvisits", nullptr,
         nullptr, "1 visit"},
        {"Firefox", "Firefox (default-release) site icons", paths[6].c_str(), K::Table, "moz_pages_w_icons", nullptr,
         nullptr, "1 page"},
        {"Firefox", "Firefox (default-release) form history", paths[7].c_str(), K::Table, "moz_formhistory", nullptr,
         nullptr, "1 entry"},
        {"Firefox", "Firefox (default-release) secure-site list", paths[9].c_str(), K::Text, nullptr, "",
         "example.com:HSTS\t0\t19000\t1700000000000,1,0\n", "1 site"},
        {"Cookies and site data", "Firefox (default-release) cookies", paths[8].c_str(), K::Table, "moz_cookies",
         nullptr, nullptr, "1 cookie"},
        {"Recent items and window state", "Saved Application State (all apps)", "Library/Saved Application State",
         K::Folder, nullptr, nullptr, nullptr, "1 app"},
        {"Recent items and window state", "Per-app recent documents",
         "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments",
         K::Folder, nullptr, nullptr, nullptr, "1 app"},
        {"Code editors and IDEs", "VS Code: recently opened", paths[10].c_str(), K::Json,
         "'history.recentlyOpenedPathsList'", R"({"entries":[]})", R"({"entries":[{"folderUri":"file:///p"}]})",
         "1 item"},
        {"Code editors and IDEs", "VS Code: terminal history", paths[10].c_str(), K::Json,
         "'terminal.history.entries.commands','terminal.history.entries.dirs'", R"({"entries":[]})",
         R"({"entries":[{"key":"ls","value":null}]})", "1 entry"},
        {"Code editors and IDEs", "VS Code: projects it keeps state for", paths[11].c_str(), K::Folder, nullptr,
         nullptr, nullptr, "1 project"},
        {"Mail and documents", "Remembered addresses (Mail and Messages)",
         "Library/Containers/com.apple.corerecents.recentsd/Data/Library/Recents/Recents", K::Table, "contacts",
         nullptr, nullptr, "1 address"},
        {"Shell history, clipboard and printing", "Shell history (zsh)", ".zsh_history", K::Text, nullptr, "",
         ": 1709287200:0;ls\n", "1 line"},
        {"Shell history, clipboard and printing", "Terminal window histories", ".zsh_sessions", K::Folder, nullptr,
         nullptr, nullptr, "1 file"},
        {"Browser extensions", "Chrome (Default) extensions", paths[12].c_str(), K::Folder, nullptr, nullptr, nullptr,
         "1 extension"},
        {"Keyboard and spelling", "Learned spellings", "Library/Spelling/LocalDictionary", K::Text, nullptr, "",
         "vellumark\n", "1 word"},
        {"Trash and Downloads", "Trash", ".Trash", K::Folder, nullptr, nullptr, nullptr, "1 item"},
        {"Notification history", "Notification database", "Library/Group Containers/group.com.apple.usernoted/db2/db",
         K::Table, "record", nullptr, nullptr, "1 notification"},
        {"Activity databases", "Knowledge database", "Library/Application Support/Knowledge/knowledgeC.db", K::Table,
         "ZOBJECT", nullptr, nullptr, "1 event"},
    };

    // Two standard homes: in the first every place is emptied, and in the second each place keeps
    // one entry.
    TempHome none, one;
    MacHome::standard(none.root());
    MacHome::standard(one.root());
    for (const EmptiedPlace &place : places) {
        empty(none.root(), place, false);
        empty(one.root(), place, true);
    }
    // Both run with -v, so an emptied row must stay without items even in the verbose listing.
    const ScriptRun emptied = runScript(none.root(), {u"-v"_s});
    const ScriptRun kept = runScript(one.root(), {u"-v"_s});
    for (const EmptiedPlace &place : places) {
        SCOPED_TRACE(place.label);
        const QString section = QString::fromUtf8(place.section), label = QString::fromUtf8(place.label);
        const Finding *gone = findingOf(emptied.report, section, label);
        ASSERT_NE(gone, nullptr);
        // Emptied means missing with the value "0" and no items; the clean-up comparison turns
        // such a row into "none".
        EXPECT_EQ(gone->status, FindingStatus::missing);
        EXPECT_EQ(gone->value, u"0"_s);
        EXPECT_TRUE(gone->items.isEmpty());
        const Finding *left = findingOf(kept.report, section, label);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->status, FindingStatus::found);
        // The count must be a whole comma-separated part of the value: "1 visit" matches "12K, 1
        // visit, last visit 2025-03-14" but neither "11 visits" nor "1 visits". The counts hold no
        // regex characters, so they are used unescaped.
        EXPECT_TRUE(QRegularExpression(u"(^|, )%1(,|$)"_s.arg(QString::fromUtf8(place.count))).match(left->value).hasMatch())
            << left->value.toStdString();
    }
}
