/*
 * Runs the bundled audit shell script once against a generated Mac-like home, decodes its output
 * line by line into a shared report, and checks what cleanup each finding in that report offers.
 * SetUpTestSuite builds the temporary home and the ReportBuilder before any test runs, and
 * TearDownTestSuite frees both, so every test in the suite reads the same report. The first test
 * checks the described option of every found finding against the expected table in both
 * directions: a table row with no matching finding fails, and so does a found finding with no row.
 * The second test checks that options split into plans grouped by section in report order, that
 * guides are kept once per title, and that sizes from the script reach the plans.
 */
#include "CatalogueTestKit.h"
#include "report/Report.h"
#include "cleanup/Cleaner.h"
#include "cleanup/CleanupOptions.h"
#include "cleanup/EditorTraces.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The audit script run once against the Mac-like home and folded into a report.
class CatalogueScript : public ::testing::Test
{
protected:
    // gtest calls this once, before the first test of the suite. The home must be filled before
    // the script starts, because the script reads whatever files exist under HOME at that moment.
    static void SetUpTestSuite()
    {
        // The fixture objects are kept on the heap behind static pointers so that they outlive
        // each test object and are shared by all tests in the suite. They are owned here until
        // TearDownTestSuite deletes them.
        s_home = new TempHome;
        // Fills the temporary root with the standard fixture layout. The expected table below
        // lists the findings the script should report for exactly this layout.
        MacHome::standard(s_home->root());
        QProcess process;
        // The process starts from a copy of the full current environment, so every variable other
        // than HOME still reaches bash unchanged.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME is pointed at the temporary root so that the script audits the generated files
        // rather than the real home of the user running the tests.
        environment.insert(QStringLiteral("HOME"), s_home->root());
        process.setProcessEnvironment(environment);
        // Standard error is discarded so that only standard output is parsed. Script diagnostics
        // therefore never mix into the lines handed to ReportLine::decode.
        process.setStandardErrorFile(QProcess::nullDevice());
        // The script path is formed at compile time by joining the VELLUMARK_SOURCE_DIR string
        // literal with the relative path. The script is passed -json, and its output is then read
        // as lines.
        process.start(QStringLiteral("/bin/bash"),
                      {QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/mac-cairn-watch.sh"), QStringLiteral("-json")});
        // A timeout of -1 waits with no limit, so a hung script hangs the suite. If bash fails to
        // start, stdout is empty, the builder receives no lines, and the table rows then fail one
        // by one as missing.
        process.waitForFinished(-1);
        s_report = new ReportBuilder;
        // Splitting on '\n' leaves an empty trailing element after the final newline. Any line for
        // which decode returns no value is skipped. Every accepted line is applied in the order
        // the script printed it, and that order becomes the report order the second test checks.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (const std::optional<ReportLine> decoded = ReportLine::decode(line))
                s_report->apply(*decoded);
        }
    }
    // gtest calls this once, after the last test of the suite.
    static void TearDownTestSuite()
    {
        // Both objects are deleted, and the pointers are then reset so that they do not dangle
        // once the suite is over.
        delete s_report;
        delete s_home;
        s_report = nullptr;
        s_home = nullptr;
    }

    // The editors' workspaces as the window reads them for the report.
    static EditorTraces::Workspaces workspaces()
    {
        // The workspace folders are taken from the report's own sections and then read from disk.
        // Both tests pass the result to the cleaner, so options that depend on editor workspaces
        // match those the window would build from the same report.
        return EditorTraces::read(EditorTraces::workspaceFolders(s_report->sections));
    }

    // Shared by every test in the suite. It is non-null only between SetUpTestSuite and
    // TearDownTestSuite.
    static TempHome *s_home;
    // Holds the sections and findings folded from the script's output. Tests only read it.
    static ReportBuilder *s_report;
};
// The static members start out null until the suite's setup assigns them.
TempHome *CatalogueScript::s_home = nullptr;
ReportBuilder *CatalogueScript::s_report = nullptr;

// One row of the expected table: a found finding, identified by its section title and label, and
// the described option it must offer.
struct Expected
{
    const char *section;
    const char *label;
    // The text that describe produces for the option. It is a plan, a guide or nothing, then a
    // quoted title, then the actions and the apps to quit. A trailing "permanent" marks plans that
    // do not use the Trash. Paths are relative to the home because describe is given the home
    // root.
    const char *offer;
};

// Every found finding of the audit of the Mac-like home, by section and label, with what it
// offers; paths are under the home folder.
const Expected expected[] = {
    {"Download history", "Recorded downloads",
     R"x(plan "Download log" clear(Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2: LSQuarantineEvent) quit())x"},
    {"Download history", "Files that remember where they came from",
     R"x(plan "Where downloaded files came from" whereFroms quit())x"},
    {"Safari", "Safari history",
     R"x(guide "Safari" open(file:///Applications/Safari.app))x"},
    {"Safari", "Safari downloads list",
     R"x(guide "Safari" open(file:///Applications/Safari.app))x"},
    {"Safari", "Secure-site list (HSTS)",
     R"x(plan "Safari's secure-site list" trash(Library/Cookies/HSTS.plist) quit(Safari))x"},
    {"Safari", "Safari cache",
     R"x(guide "Safari" open(file:///Applications/Safari.app))x"},
    {"Safari", "Safari site icons",
     R"x(guide "Safari" open(file:///Applications/Safari.app))x"},
    {"Safari", "Safari saved session",
     R"x(guide "Safari" open(file:///Applications/Safari.app))x"},
    {"Chrome-family browsers", "Chrome (Default) history",
     R"x(plan "Chrome (Default) history" clear(Library/Application Support/Google/Chrome/Default/History: urls,visits,visit_source,visited_links,keyword_search_terms,segments,segment_usage,content_annotations,context_annotations,clusters,clusters_and_visits,cluster_keywords,cluster_visit_duplicates) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Default) downloads list",
     R"x(plan "Chrome (Default) downloads list" clear(Library/Application Support/Google/Chrome/Default/History: downloads,downloads_slices,downloads_url_chains) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Default) secure-site list",
     R"x(plan "Chrome (Default) secure-site list" trash(Library/Application Support/Google/Chrome/Default/TransportSecurity) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Default) cache",
     R"x(plan "Chrome (Default) cache" trash(Library/Caches/Google/Chrome/Default) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Default) site icons",
     R"x(plan "Chrome (Default) site icons" trash(Library/Application Support/Google/Chrome/Default/Favicons) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Default) saved sessions",
     R"x(plan "Chrome (Default) saved sessions" trash(Library/Application Support/Google/Chrome/Default/Sessions) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Default) form entries",
     R"x(nothing)x"},
    {"Chrome-family browsers", "Chrome (Profile 1) history",
     R"x(plan "Chrome (Profile 1) history" clear(Library/Application Support/Google/Chrome/Profile 1/History: urls,visits,visit_source,visited_links,keyword_search_terms,segments,segment_usage,content_annotations,context_annotations,clusters,clusters_and_visits,cluster_keywords,cluster_visit_duplicates) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 1) downloads list",
     R"x(plan "Chrome (Profile 1) downloads list" clear(Library/Application Support/Google/Chrome/Profile 1/History: downloads,downloads_slices,downloads_url_chains) quit(Chrome))x"},
    // A profile last opened by Chrome 25: its History only.
    {"Chrome-family browsers", "Chrome (Profile 2) history",
     R"x(plan "Chrome (Profile 2) history" clear(Library/Application Support/Google/Chrome/Profile 2/History: urls,visits,visit_source,visited_links,keyword_search_terms,segments,segment_usage,content_annotations,context_annotations,clusters,clusters_and_visits,cluster_keywords,cluster_visit_duplicates) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 2) downloads list",
     R"x(plan "Chrome (Profile 2) downloads list" clear(Library/Application Support/Google/Chrome/Profile 2/History: downloads,downloads_slices,downloads_url_chains) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 1) secure-site list",
     R"x(plan "Chrome (Profile 1) secure-site list" trash(Library/Application Support/Google/Chrome/Profile 1/TransportSecurity) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 1) cache",
     R"x(plan "Chrome (Profile 1) cache" trash(Library/Caches/Google/Chrome/Profile 1) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 1) site icons",
     R"x(plan "Chrome (Profile 1) site icons" trash(Library/Application Support/Google/Chrome/Profile 1/Favicons) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 1) saved sessions",
     R"x(plan "Chrome (Profile 1) saved sessions" trash(Library/Application Support/Google/Chrome/Profile 1/Sessions) quit(Chrome))x"},
    {"Chrome-family browsers", "Chrome (Profile 1) form entries",
     R"x(nothing)x"},
    {"Chrome-family browsers", "Brave (Default) history",
     R"x(plan "Brave (Default) history" clear(Library/Application Support/BraveSoftware/Brave-Browser/Default/History: urls,visits,visit_source,visited_links,keyword_search_terms,segments,segment_usage,content_annotations,context_annotations,clusters,clusters_and_visits,cluster_keywords,cluster_visit_duplicates) quit(Brave))x"},
    {"Chrome-family browsers", "Brave (Default) downloads list",
     R"x(plan "Brave (Default) downloads list" clear(Library/Application Support/BraveSoftware/Brave-Browser/Default/History: downloads,downloads_slices,downloads_url_chains) quit(Brave))x"},
    {"Chrome-family browsers", "Brave (Default) secure-site list",
     R"x(plan "Brave (Default) secure-site list" trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/TransportSecurity) quit(Brave))x"},
    {"Chrome-family browsers", "Brave (Default) cache",
     R"x(plan "Brave (Default) cache" trash(Library/Caches/BraveSoftware/Brave-Browser/Default) quit(Brave))x"},
    {"Chrome-family browsers", "Brave (Default) site icons",
     R"x(plan "Brave (Default) site icons" trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/Favicons) quit(Brave))x"},
    {"Chrome-family browsers", "Brave (Default) saved sessions",
     R"x(plan "Brave (Default) saved sessions" trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/Sessions) quit(Brave))x"},
    {"Chrome-family browsers", "Brave (Default) form entries",
     R"x(nothing)x"},
    {"Chrome-family browsers", "Arc (Default) history",
     R"x(plan "Arc (Default) history" clear(Library/Application Support/Arc/User Data/Default/History: urls,visits,visit_source,visited_links,keyword_search_terms,segments,segment_usage,content_annotations,context_annotations,clusters,clusters_and_visits,cluster_keywords,cluster_visit_duplicates) quit(Arc))x"},
    {"Chrome-family browsers", "Arc (Default) downloads list",
     R"x(plan "Arc (Default) downloads list" clear(Library/Application Support/Arc/User Data/Default/History: downloads,downloads_slices,downloads_url_chains) quit(Arc))x"},
    {"Chrome-family browsers", "Arc (Default) secure-site list",
     R"x(plan "Arc (Default) secure-site list" trash(Library/Application Support/Arc/User Data/Default/TransportSecurity) quit(Arc))x"},
    {"Chrome-family browsers", "Arc (Default) cache",
     R"x(plan "Arc (Default) cache" trash(Library/Caches/Arc/User Data/Default) quit(Arc))x"},
    {"Chrome-family browsers", "Arc (Default) site icons",
     R"x(plan "Arc (Default) site icons" trash(Library/Application Support/Arc/User Data/Default/Favicons) quit(Arc))x"},
    {"Chrome-family browsers", "Arc (Default) saved sessions",
     R"x(plan "Arc (Default) saved sessions" trash(Library/Application Support/Arc/User Data/Default/Sessions) quit(Arc))x"},
    {"Chrome-family browsers", "Arc (Default) form entries",
     R"x(nothing)x"},
    {"Firefox", "Firefox (default-release) history",
     R"x(guide "Firefox history" open(file:///Applications/Firefox.app))x"},
    {"Firefox", "Firefox (default-release) secure-site list",
     R"x(plan "Firefox (default-release) secure-site list" trash(Library/Application Support/Firefox/Profiles/abcd1234.default-release/SiteSecurityServiceState.txt) quit(Firefox))x"},
    {"Firefox", "Firefox (default-release) site icons",
     R"x(nothing)x"},
    {"Firefox", "Firefox (default-release) form history",
     R"x(guide "Firefox history" open(file:///Applications/Firefox.app))x"},
    {"Firefox", "Firefox cache",
     R"x(plan "Firefox cache" trash(Library/Caches/Firefox) quit(Firefox))x"},
    {"Tor Browser", "TorBrowser-Data folder",
     R"x(plan "Tor Browser's data" trash(Library/Application Support/TorBrowser-Data) quit(Tor Browser))x"},
    {"Tor Browser", "Tor saved window state",
     R"x(plan "Tor saved window state" trash(Library/Saved Application State/org.torproject.torbrowser.savedState) quit(Tor Browser))x"},
    {"Tor Browser", "Tor cache",
     R"x(plan "Tor cache" trash(Library/Caches/TorBrowser-Data) quit(Tor Browser))x"},
    {"Tor Browser", "Tor installer files in Downloads",
     R"x(plan "Tor installer files in Downloads" trash(Downloads/TorBrowser-13.5-macos_ALL.dmg) quit())x"},
    {"Tor Browser", "Tor in the Dock",
     R"x(guide "Tor in the Dock")x"},
    {"Zen", "Zen history",
     R"x(guide "Zen history")x"},
    {"LibreWolf", "LibreWolf history",
     R"x(guide "LibreWolf history")x"},
    {"Waterfox", "Waterfox history",
     R"x(guide "Waterfox history")x"},
    {"Safari Technology Preview", "Safari Technology Preview history",
     R"x(guide "Safari Technology Preview")x"},
    {"Orion", "Orion data",
     R"x(guide "Orion")x"},
    {"DuckDuckGo", "DuckDuckGo data",
     R"x(guide "DuckDuckGo")x"},
    {"Browser extensions", "Chrome (Default) extensions",
     R"x(guide "Browser extensions")x"},
    {"Browser extensions", "Chrome (Profile 1) extensions",
     R"x(guide "Browser extensions")x"},
    {"Browser extensions", "Brave (Default) extensions",
     R"x(guide "Browser extensions")x"},
    {"Browser extensions", "Arc (Default) extensions",
     R"x(guide "Browser extensions")x"},
    {"Browser extensions", "Firefox (default-release) extensions",
     R"x(guide "Browser extensions")x"},
    {"Browser extensions", "Safari extensions",
     R"x(guide "Browser extensions")x"},
    {"Cookies and site data", "Chrome (Default) cookies",
     R"x(plan "Chrome (Default) cookies" clear(Library/Application Support/Google/Chrome/Default/Cookies: cookies) quit(Chrome))x"},
    {"Cookies and site data", "Chrome (Default) site data",
     R"x(plan "Chrome (Default) site data" trash(Library/Application Support/Google/Chrome/Default/Local Storage) trash(Library/Application Support/Google/Chrome/Default/IndexedDB) trash(Library/Application Support/Google/Chrome/Default/Service Worker) trash(Library/Application Support/Google/Chrome/Default/Session Storage) quit(Chrome))x"},
    {"Cookies and site data", "Chrome (Profile 1) cookies",
     R"x(plan "Chrome (Profile 1) cookies" clear(Library/Application Support/Google/Chrome/Profile 1/Network/Cookies: cookies) quit(Chrome))x"},
    {"Cookies and site data", "Chrome (Profile 1) site data",
     R"x(plan "Chrome (Profile 1) site data" trash(Library/Application Support/Google/Chrome/Profile 1/Local Storage) trash(Library/Application Support/Google/Chrome/Profile 1/IndexedDB) trash(Library/Application Support/Google/Chrome/Profile 1/Service Worker) trash(Library/Application Support/Google/Chrome/Profile 1/Session Storage) quit(Chrome))x"},
    {"Cookies and site data", "Brave (Default) cookies",
     R"x(plan "Brave (Default) cookies" clear(Library/Application Support/BraveSoftware/Brave-Browser/Default/Cookies: cookies) quit(Brave))x"},
    {"Cookies and site data", "Brave (Default) site data",
     R"x(plan "Brave (Default) site data" trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/Local Storage) trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/IndexedDB) trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/Service Worker) trash(Library/Application Support/BraveSoftware/Brave-Browser/Default/Session Storage) quit(Brave))x"},
    {"Cookies and site data", "Arc (Default) cookies",
     R"x(plan "Arc (Default) cookies" clear(Library/Application Support/Arc/User Data/Default/Cookies: cookies) quit(Arc))x"},
    {"Cookies and site data", "Arc (Default) site data",
     R"x(plan "Arc (Default) site data" trash(Library/Application Support/Arc/User Data/Default/Local Storage) trash(Library/Application Support/Arc/User Data/Default/IndexedDB) trash(Library/Application Support/Arc/User Data/Default/Service Worker) trash(Library/Application Support/Arc/User Data/Default/Session Storage) quit(Arc))x"},
    {"Cookies and site data", "Safari cookies",
     R"x(plan "Safari cookies" trash(Library/Containers/com.apple.Safari/Data/Library/Cookies/Cookies.binarycookies) quit(Safari))x"},
    {"Cookies and site data", "Safari site storage",
     R"x(plan "Safari site storage" trash(Library/Containers/com.apple.Safari/Data/Library/WebKit/WebsiteData) quit(Safari))x"},
    {"Cookies and site data", "Firefox (default-release) cookies",
     R"x(plan "Firefox (default-release) cookies" clear(Library/Application Support/Firefox/Profiles/abcd1234.default-release/cookies.sqlite: moz_cookies) quit(Firefox))x"},
    {"Cookies and site data", "Firefox (default-release) site data",
     R"x(plan "Firefox (default-release) site data" trash(Library/Application Support/Firefox/Profiles/abcd1234.default-release/storage/default) quit(Firefox))x"},
    {"Thumbnails and previews", "Quick Look thumbnail cache",
     R"x(plan "Quick Look thumbnails" thumbnails quit())x"},
    {"Recent items and window state", "Saved Application State (all apps)",
     R"x(plan "Saved windows of browsers and media apps" trash(Library/Saved Application State/com.apple.Safari.savedState) trash(Library/Saved Application State/com.google.Chrome.savedState) trash(Library/Saved Application State/org.torproject.torbrowser.savedState) trash(Library/Saved Application State/org.videolan.vlc.savedState) quit())x"},
    {"Recent items and window state", "System recent-item lists",
     R"x(plan "Recent items" trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments) trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentApplications.sfl3) trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentDocuments.sfl3) trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentServers.sfl3) restart(sharedfilelistd) quit())x"},
    {"Recent items and window state", "Per-app recent documents",
     R"x(plan "Recent items" trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments) trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentApplications.sfl3) trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentDocuments.sfl3) trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentServers.sfl3) restart(sharedfilelistd) quit())x"},
    {"Recent items and window state", "Finder recent folders",
     R"x(plan "Finder recent folders" delete(com.apple.finder FXRecentFolders) restart(Finder) quit())x"},
    {"Code editors and IDEs", "VS Code: recently opened",
     R"x(plan "VS Code: recently opened" edit(Library/Application Support/Code/User/globalStorage/state.vscdb) edit(Library/Application Support/Code/User/globalStorage/state.vscdb.backup) quit(VS Code))x"},
    {"Code editors and IDEs", "VS Code: terminal history",
     R"x(plan "VS Code: terminal history" edit(Library/Application Support/Code/User/globalStorage/state.vscdb) edit(Library/Application Support/Code/User/globalStorage/state.vscdb.backup) quit(VS Code))x"},
    {"Code editors and IDEs", "VS Code: projects it keeps state for",
     R"x(plan "VS Code: state of deleted projects" trash(Library/Application Support/Code/User/workspaceStorage/4f3c2b1a0e9d8c7b6a5f4e3d2c1b0a99) quit(VS Code))x"},
    {"Code editors and IDEs", "Cursor: recently opened",
     R"x(plan "Cursor: recently opened" edit(Library/Application Support/Cursor/User/globalStorage/state.vscdb) edit(Library/Application Support/Cursor/User/globalStorage/state.vscdb.backup) quit(Cursor))x"},
    {"Code editors and IDEs", "Cursor: terminal history",
     R"x(plan "Cursor: terminal history" edit(Library/Application Support/Cursor/User/globalStorage/state.vscdb) edit(Library/Application Support/Cursor/User/globalStorage/state.vscdb.backup) quit(Cursor))x"},
    {"Code editors and IDEs", "Cursor: projects it keeps state for",
     R"x(plan "Cursor: state of deleted projects" trash(Library/Application Support/Cursor/User/workspaceStorage/4f3c2b1a0e9d8c7b6a5f4e3d2c1b0a99) quit(Cursor))x"},
    {"Code editors and IDEs", "PyCharm 2024.1: recent projects",
     R"x(plan "PyCharm 2024.1: recent projects" trash(Library/Application Support/JetBrains/PyCharm2024.1/options/recentProjects.xml) quit(JetBrains IDEs and Android Studio))x"},
    {"Code editors and IDEs", "Android Studio 2024.1: recent projects",
     R"x(plan "Android Studio 2024.1: recent projects" trash(Library/Application Support/Google/AndroidStudio2024.1/options/recentProjects.xml) quit(JetBrains IDEs and Android Studio))x"},
    {"Code editors and IDEs", "Sublime Text: session",
     R"x(guide "Sublime Text")x"},
    {"Media players", "VLC recently played",
     R"x(plan "VLC recently played" delete(org.videolan.vlc recentlyPlayedMedia) delete(org.videolan.vlc recentlyPlayedMediaList) quit(VLC))x"},
    {"Media players", "IINA history",
     R"x(guide "Media players")x"},
    {"Photos and messaging", "Photos library",
     R"x(guide "Photos" open(file:///System/Applications/Photos.app))x"},
    {"Photos and messaging", "Messages attachments",
     R"x(guide "Messaging attachments" open(x-apple.systempreferences:com.apple.settings.Storage))x"},
    {"Photos and messaging", "Discord cache",
     R"x(plan "Discord cache" trash(Library/Application Support/discord/Cache) quit(Discord))x"},
    {"Location in photos", "Photos outside the Photos library",
     R"x(guide "Location in photos")x"},
    {"Mail and documents", "Mail Downloads",
     R"x(plan "Mail Downloads" trash(Library/Containers/com.apple.mail/Data/Library/Mail Downloads) quit(Mail))x"},
    {"Mail and documents", "Remembered addresses (Mail and Messages)",
     R"x(plan "Remembered addresses" trash(Library/Containers/com.apple.corerecents.recentsd/Data/Library/Recents/Recents) restart(recentsd) quit(Mail,Messages))x"},
    {"Mail and documents", "Preview autosaved documents",
     R"x(guide "Autosaved documents")x"},
    {"Mail and documents", "TextEdit autosaved documents",
     R"x(guide "Autosaved documents")x"},
    {"Mail and documents", "Word recent files",
     R"x(guide "Office recent files")x"},
    {"Meeting and chat apps", "Zoom recordings",
     R"x(guide "Zoom recordings" open(Documents/Zoom))x"},
    {"Meeting and chat apps", "Slack data",
     R"x(plan "Slack cache" trash(Library/Application Support/Slack/Cache) trash(Library/Application Support/Slack/Code Cache) trash(Library/Application Support/Slack/GPUCache) trash(Library/Application Support/Slack/Service Worker/CacheStorage) quit(Slack))x"},
    {"Meeting and chat apps", "Teams data",
     R"x(plan "Teams cache" trash(Library/Group Containers/UBF8T346G9.com.microsoft.teams) trash(Library/Containers/com.microsoft.teams2) quit(Teams))x"},
    {"Meeting and chat apps", "Teams (classic) data",
     R"x(plan "Teams (classic) data" trash(Library/Application Support/Microsoft/Teams) quit(Teams))x"},
    {"Shell history, clipboard and printing", "Shell history (zsh)",
     R"x(plan "Shell history (zsh)" trash(.zsh_history) quit(Terminal))x"},
    {"Shell history, clipboard and printing", "Shell history (bash)",
     R"x(plan "Shell history (bash)" trash(.bash_history) quit(Terminal))x"},
    {"Shell history, clipboard and printing", "Terminal window histories",
     R"x(plan "Terminal window histories" trash(.zsh_sessions) quit(Terminal))x"},
    {"Shell history, clipboard and printing", "Clipboard manager history",
     R"x(guide "Clipboard history")x"},
    {"Keyboard and spelling", "Learned spellings",
     R"x(plan "Learned spellings" trash(Library/Spelling/LocalDictionary) quit())x"},
    {"Keyboard and spelling", "Typing suggestion counts",
     R"x(plan "Typing suggestions and autocorrection data" trash(Library/Spelling/dynamic-counts.dat) quit())x"},
    {"Startup items left by removed apps", "Startup items of removed apps",
     R"x(plan "Startup items of removed apps" launchItems(com.gonetool.updater) quit())x"},
    {"iPhone and iPad backups", "Backup of Anna's iPhone",
     R"x(plan "Backup of Anna's iPhone" trash(Library/Application Support/MobileSync/Backup/00008110-000A1B2C3D4E5F60) quit())x"},
    {"Copies elsewhere", "iCloud",
     R"x(guide "Your other devices" open(x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings))x"},
    {"Trash and Downloads", "Trash",
     R"x(plan "Empty the Trash" emptyTrash quit() permanent)x"},
    {"Trash and Downloads", "Downloads",
     R"x(guide "Downloads" open(Downloads))x"},
    {"Notification history", "Notification database",
     R"x(guide "Notification history" open(x-apple.systempreferences:com.apple.Notifications-Settings.extension))x"},
    {"Activity databases", "Knowledge database",
     R"x(guide "Activity databases" open(x-apple.systempreferences:com.apple.Screen-Time-Settings.extension))x"},
    {"Activity databases", "Biome streams",
     R"x(guide "Activity databases" open(x-apple.systempreferences:com.apple.Screen-Time-Settings.extension))x"},
};

} // namespace

// Matching is done by key rather than by position, so the table may list rows in any order. Only
// the status decides which findings must match a row.
TEST_F(CatalogueScript, EveryFoundFindingOffersItsRow)
{
    // The cleaner is built with a designated initializer; every field other than the home is left
    // at its default.
    const Cleaner cleaner{.home = s_home->root()};
    // The workspaces are read once and reused for every finding, rather than rereading the
    // editors' folders per finding.
    const EditorTraces::Workspaces read = workspaces();
    // The key is the pair (section title, label). If two found findings shared a key, the later
    // one would overwrite the earlier, and only the last would be compared.
    std::map<std::pair<std::string, std::string>, std::string> offered;
    for (const ReportSection &section : s_report->sections) {
        for (const Finding &finding : section.findings) {
            // The option is described for every finding, including findings that are not found, so
            // the status check below can require those findings to offer nothing.
            const std::string described = describe(cleaner.option(finding, section, read), s_home->root());
            // Findings that are missing, blocked or in any other non-found status must describe as
            // "nothing". They are left out of the map, so they never count as findings missing
            // from the table.
            if (finding.status != FindingStatus::found) {
                EXPECT_EQ(described, "nothing") << finding.label.toStdString();
                continue;
            }
            offered[{section.title.toStdString(), finding.label.toStdString()}] = described;
        }
    }
    // Each matched entry is erased as the rows are checked. Whatever remains in the map afterwards
    // is a found finding that the table lacks.
    for (const Expected &row : expected) {
        const auto found = offered.find({row.section, row.label});
        // A missing finding is recorded as a non-fatal failure, and the loop moves on so that
        // every other row is still checked.
        if (found == offered.end()) {
            ADD_FAILURE() << "the audit reports no found " << row.section << " / " << row.label;
            continue;
        }
        // EXPECT_EQ keeps going after a mismatch, so the entry is still erased and is not reported
        // a second time as extra.
        EXPECT_EQ(found->second, row.offer) << row.section << " / " << row.label;
        // Because the entry is erased, a row listed twice in the table is reported as missing the
        // second time.
        offered.erase(found);
    }
    // These are found findings that the script reported and the table does not list. Each one is
    // printed with its described option so that a new row can be written.
    for (const auto &[key, described] : offered)
        ADD_FAILURE() << "not in the table: " << key.first << " / " << key.second << ": " << described;
}

// The options, the plans derived from them and the plan groups all come from the same report. The
// test checks that these derivations agree with one another.
TEST_F(CatalogueScript, PlansAreGroupedInReportOrderAndGuidesKeptOncePerTitle)
{
    const Cleaner cleaner{.home = s_home->root()};
    const EditorTraces::Workspaces read = workspaces();
    // Every section of the report is turned into options here. Guides and plans are split out of
    // this same list below.
    const QList<CleanupOption> options = CleanupOptions::options(cleaner, s_report->sections, read);
    // Must list the same plan titles, in the same order, as flattening the groups built by
    // planGroups.
    const QList<CleanupPlan> plans = CleanupOptions::plans(options);

    QStringList sections;
    QStringList grouped;
    // The groups are computed directly from the cleaner and the sections, not from the options
    // list above. Comparing the two catches any divergence between the two paths.
    for (const CleanupOptions::PlanGroup &group : CleanupOptions::planGroups(cleaner, s_report->sections, read)) {
        sections.append(group.section);
        for (const CleanupPlan &plan : group.plans)
            grouped.append(plan.title);
    }
    // The sections appear in report order, but only those holding at least one plan. For example,
    // Zen, the browser extensions, notification history and copies elsewhere offer only guides, so
    // none of them appears here.
    EXPECT_EQ(sections.join(u'|').toStdString(),
              "Download history|Safari|Chrome-family browsers|Firefox|Tor Browser|Cookies and site data|"
              "Thumbnails and previews|Recent items and window state|Code editors and IDEs|Media players|"
              "Photos and messaging|Mail and documents|Meeting and chat apps|Shell history, clipboard and printing|"
              "Keyboard and spelling|Startup items left by removed apps|iPhone and iPad backups|Trash and Downloads");
    QStringList titles;
    for (const CleanupPlan &plan : plans)
        titles.append(plan.title);
    // Flattening the groups must give exactly the plan list, so grouping by section never reorders
    // or drops a plan.
    EXPECT_EQ(grouped, titles);
    // The system recent-item lists and the per-app recent documents offer identical plans, and the
    // two must be merged into a single plan.
    EXPECT_EQ(titles.count(QStringLiteral("Recent items")), 1);

    QStringList guides;
    for (const CleanupGuide &guide : CleanupOptions::guides(options))
        guides.append(guide.title);
    // Guides are kept once per title, in the order the title first appears. For example, the five
    // findings that offer the Safari guide yield one entry, the six extension findings yield one
    // "Browser extensions", and the two activity-database findings yield one entry.
    EXPECT_EQ(guides.join(u'|').toStdString(),
              "Safari|Firefox history|Tor in the Dock|Zen history|LibreWolf history|Waterfox history|"
              "Safari Technology Preview|Orion|DuckDuckGo|Browser extensions|Sublime Text|Media players|Photos|"
              "Messaging attachments|Location in photos|Autosaved documents|Office recent files|Zoom recordings|"
              "Clipboard history|Your other devices|Downloads|Notification history|Activity databases");

    // Sizes the script wrote reach the plans that move files to the Trash.
    const auto cache = std::find_if(plans.cbegin(), plans.cend(),
                                    [](const CleanupPlan &plan) { return plan.title == u"Chrome (Default) cache"; });
    // ASSERT stops the test here if the plan is absent, because dereferencing the end iterator on
    // the lines below would be undefined.
    ASSERT_NE(cache, plans.cend());
    // A plan with no size falls back to 0 through value_or, so an absent size fails this check
    // just as a zero size does.
    EXPECT_GT(cache->bytes.value_or(0), 0);
    // The reclaimable total over all plans must be positive as well, which shows that sizes carry
    // through to that total.
    EXPECT_GT(CleanupOptions::reclaimable(plans), 0);
}
