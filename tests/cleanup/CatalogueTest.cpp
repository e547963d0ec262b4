/*
 * Unit tests of Cleaner::option on hand-built report sections. Most tests build one finding, give
 * it an optional path under a temporary home, wrap it in a section and compare the described
 * option with an expected string. The fixture recreates that home for each test, with the few
 * files and empty folders that listing rows and existence rows inspect. Some tests delete part of
 * it to show an option disappearing. The remaining tests cover status gating, relative paths, a
 * downloads list borrowing its sibling's path, detail wording, saved windows, startup items read
 * from launch plists, and label comparison that accepts canonically equivalent text.
 */
#include "CatalogueTestKit.h"
#include "cleanup/CatalogueRow.h"
#include "cleanup/Cleaner.h"
#include "fixtures/TempHome.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Compares two QStrings through std::string, so gtest can print both values on failure. The
// arguments are parenthesized so that expressions can be passed in.
#define EXPECT_QSTREQ(actual, expected) EXPECT_EQ((actual).toStdString(), (expected).toStdString())

namespace {

// A home folder with the few files and folders the listing and existence rows look at.
class CatalogueTest : public ::testing::Test
{
protected:
    // This runs before every test, so a test that removes part of the home leaves the next test's
    // home intact.
    void SetUp() override
    {
        // The decoys show what listing rows skip. Of the three Downloads files, only the
        // mixed-case .DMG installer is trashed. Among the shared file lists, the favorites list
        // and the x.-prefixed file are never trashed, and the expected plan names the rest in name
        // order. Both Recents files, including the -wal file, are trashed.
        for (const char *file : {
                 "Downloads/Tor-Browser-13.0.DMG", "Downloads/torbrowser-install.zip", "Downloads/other.dmg",
                 "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentDocuments.sfl3",
                 "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentApplications.sfl3",
                 "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.FavoriteItems.sfl3",
                 "Library/Application Support/com.apple.sharedfilelist/x.com.apple.LSSharedFileList.Recent",
                 "Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments/a.sfl3",
                 "Recents/Recents", "Recents/Recents-wal",
             })
            Fixture::writeFile(path(file), "x");
        // These folders exist but are empty. The first profile's site data trashes only its two
        // subfolders. Profile "one" has storage without a default folder and offers nothing, while
        // profile "two" trashes storage/default. Slack trashes only GPUCache, and Teams trashes
        // only the teams2 container. EmptyRecents offers nothing.
        for (const char *folder : {
                 "Chrome/Default/IndexedDB", "Chrome/Default/Session Storage", "Firefox/one/storage",
                 "Firefox/two/storage/default", "EmptyRecents", "Slack/GPUCache",
                 "Library/Containers/com.microsoft.teams2",
             })
            QDir().mkpath(path(folder));
    }

    // Maps a fixture-relative path to its location under the temporary home, so that cases can
    // write short paths.
    QString path(const char *relative) const { return home.path(QString::fromUtf8(relative)); }

    // Passes empty workspaces, so any row that depends on editor workspace data sees none. Paths
    // are described relative to the home root, which gives the relative paths in the expected
    // strings.
    std::string offer(const ReportSection &section, const Finding &finding) const
    {
        return describe(cleaner.option(finding, section, {}), home.root());
    }

    // Declared before cleaner. Members are initialized in declaration order, so the root already
    // exists when the cleaner takes it.
    TempHome home;
    Cleaner cleaner{.home = home.root()};
};

// A null path gives the finding no path at all, rather than an empty one. The value defaults to
// empty text.
Finding finding(const char *label, const char *path = nullptr, const char *value = "")
{
    return makeFinding(QString::fromUtf8(label), path ? std::optional(QString::fromUtf8(path)) : std::nullopt,
                       QString::fromUtf8(value));
}

// One table case. Each case runs in a section holding only that finding, so any row that looks at
// sibling findings sees none.
struct Case
{
    const char *section;
    const char *label;
    const char *path;  // under the home folder; nullptr: the finding has none
    const char *expected;
    // Passed through as the finding's value. Every row of the table leaves it empty.
    const char *value = "";
};

// Keyed by section and label: what each finding offers.
const Case cases[] = {
    {"Download history", "Files that remember where they came from", nullptr, "plan \"Where downloaded files came from\" whereFroms quit()"},
    {"Download history (last 30 days)", "Recorded downloads", "Library/Preferences/q",
     "plan \"Download log\" clear(Library/Preferences/q: LSQuarantineEvent) quit()"},
    {"Download history", "Recorded downloads", nullptr, "nothing"},
    {"Download history", "Something else", "x", "nothing"},
    {"Safari", "Secure-site list (HSTS)", "Library/Cookies/HSTS.plist",
     "plan \"Safari's secure-site list\" trash(Library/Cookies/HSTS.plist) quit(Safari)"},
    {"Safari", "Secure-site list (HSTS)", nullptr, "guide \"Safari\" open(file:///Applications/Safari.app)"},
    {"Safari", "Safari history", "Library/Safari/History.db", "guide \"Safari\" open(file:///Applications/Safari.app)"},
    {"Safari ", "Safari history", "Library/Safari/History.db", "nothing"},
    {"Chrome-family browsers", "Chrome (Default) history", "Chrome/Default/History",
     "plan \"Chrome (Default) history\" clear(Chrome/Default/History: urls,visits,visit_source,visited_links,"
     "keyword_search_terms,segments,segment_usage,content_annotations,context_annotations,clusters,"
     "clusters_and_visits,cluster_keywords,cluster_visit_duplicates) quit(Chrome)"},
    {"Chrome-family browsers", "Netscape (Default) history", "Netscape/History", "nothing"},
    {"Chrome-family browsers", "Brave (Profile 1) secure-site list", "Brave/TransportSecurity",
     "plan \"Brave (Profile 1) secure-site list\" trash(Brave/TransportSecurity) quit(Brave)"},
    {"Chrome-family browsers", "Chrome (Default) cache", nullptr, "nothing"},
    {"Chrome-family browsers", "Chrome (Default) site icons", "Chrome/Default/Favicons",
     "plan \"Chrome (Default) site icons\" trash(Chrome/Default/Favicons) quit(Chrome)"},
    {"Chrome-family browsers", "Chrome (Default) saved sessions", "Chrome/Default/Sessions",
     "plan \"Chrome (Default) saved sessions\" trash(Chrome/Default/Sessions) quit(Chrome)"},
    {"Chrome-family browsers", "Chrome (Default) form entries", "Chrome/Default/Web Data", "nothing"},
    {"Firefox", "Firefox (default) history", nullptr, "guide \"Firefox history\" open(file:///Applications/Firefox.app)"},
    {"Firefox", "Firefox (default) secure-site list", "ff/SiteSecurityServiceState.txt",
     "plan \"Firefox (default) secure-site list\" trash(ff/SiteSecurityServiceState.txt) quit(Firefox)"},
    {"Firefox", "Firefox cache", "Library/Caches/Firefox", "plan \"Firefox cache\" trash(Library/Caches/Firefox) quit(Firefox)"},
    {"Firefox", "Firefox cache", nullptr, "nothing"},
    {"Tor Browser", "TorBrowser-Data folder", "Tor", "plan \"Tor Browser's data\" trash(Tor) quit(Tor Browser)"},
    {"Tor Browser", "TorBrowser-Data folder", nullptr, "nothing"},
    {"Tor Browser", "Tor cache", "TorCache", "plan \"Tor cache\" trash(TorCache) quit(Tor Browser)"},
    {"Tor Browser", "Tor installer files in Downloads", nullptr,
     "plan \"Tor installer files in Downloads\" trash(Downloads/Tor-Browser-13.0.DMG) quit()"},
    {"Tor Browser", "Tor in the Dock", "dock.plist", "guide \"Tor in the Dock\""},
    {"Zen", "Zen history", nullptr, "guide \"Zen history\""},
    {"LibreWolf", "LibreWolf history", "lw/places.sqlite", "guide \"LibreWolf history\""},
    {"Waterfox", "Waterfox data", "wf", "nothing"},
    {"Safari Technology Preview", "anything", nullptr, "guide \"Safari Technology Preview\""},
    {"Orion", "Orion data", "Orion", "guide \"Orion\""},
    {"DuckDuckGo", "DuckDuckGo data", "ddg", "guide \"DuckDuckGo\""},
    {"Browser extensions", "Chrome (Default) extensions", "ext", "guide \"Browser extensions\""},
    {"Cookies and site data", "Chrome (Default) cookies", "Chrome/Default/Cookies",
     "plan \"Chrome (Default) cookies\" clear(Chrome/Default/Cookies: cookies) quit(Chrome)"},
    {"Cookies and site data", "Chrome (Default) cookies", nullptr, "guide \"Cookies in other browsers\""},
    {"Cookies and site data", "Chrome (Default) site data", "Chrome/Default",
     "plan \"Chrome (Default) site data\" trash(Chrome/Default/IndexedDB) trash(Chrome/Default/Session Storage) quit(Chrome)"},
    {"Cookies and site data", "Chrome (Profile 9) site data", "Chrome/Profile 9", "nothing"},
    {"Cookies and site data", "Chrome (Default) local notes", "Chrome/Default", "guide \"Cookies in other browsers\""},
    {"Cookies and site data", "Safari cookies", "Library/Cookies/Cookies.binarycookies",
     "plan \"Safari cookies\" trash(Library/Cookies/Cookies.binarycookies) quit(Safari)"},
    {"Cookies and site data", "Safari site storage", "WebsiteData", "plan \"Safari site storage\" trash(WebsiteData) quit(Safari)"},
    {"Cookies and site data", "Firefox (one) cookies", "Firefox/one/cookies.sqlite",
     "plan \"Firefox (one) cookies\" clear(Firefox/one/cookies.sqlite: moz_cookies) quit(Firefox)"},
    {"Cookies and site data", "Firefox (one) site data", "Firefox/one/storage", "nothing"},
    {"Cookies and site data", "Firefox (two) site data", "Firefox/two/storage",
     "plan \"Firefox (two) site data\" trash(Firefox/two/storage/default) quit(Firefox)"},
    {"Cookies and site data", "Netscape (Default) cookies", "x", "guide \"Cookies in other browsers\""},
    {"Thumbnails and previews", "Quick Look thumbnail cache", nullptr, "plan \"Quick Look thumbnails\" thumbnails quit()"},
    {"Thumbnails and previews", "Something", "x", "nothing"},
    {"Recent items and window state", "System recent-item lists", nullptr,
     "plan \"Recent items\" trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments) "
     "trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentApplications.sfl3) "
     "trash(Library/Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.RecentDocuments.sfl3) "
     "restart(sharedfilelistd) quit()"},
    {"Recent items and window state", "Finder recent folders", nullptr,
     "plan \"Finder recent folders\" delete(com.apple.finder FXRecentFolders) restart(Finder) quit()"},
    {"Media players", "VLC recently played", nullptr,
     "plan \"VLC recently played\" delete(org.videolan.vlc recentlyPlayedMedia) "
     "delete(org.videolan.vlc recentlyPlayedMediaList) quit(VLC)"},
    {"Media players", "IINA history", "iina", "guide \"Media players\""},
    {"Photos and messaging", "Discord cache", "discord/Cache", "plan \"Discord cache\" trash(discord/Cache) quit(Discord)"},
    {"Photos and messaging", "Discord cache", nullptr,
     "guide \"Messaging attachments\" open(x-apple.systempreferences:com.apple.settings.Storage)"},
    {"Photos and messaging", "Photos library", "Pictures/Photos Library.photoslibrary",
     "guide \"Photos\" open(file:///System/Applications/Photos.app)"},
    {"Location in photos", "Photos outside the Photos library", "Pictures", "guide \"Location in photos\""},
    {"Mail and documents", "Mail Downloads", "md", "plan \"Mail Downloads\" trash(md) quit(Mail)"},
    {"Mail and documents", "Remembered addresses (Mail and Messages)", "Recents",
     "plan \"Remembered addresses\" trash(Recents/Recents) trash(Recents/Recents-wal) restart(recentsd) quit(Mail,Messages)"},
    {"Mail and documents", "Remembered addresses (Mail and Messages)", "EmptyRecents", "nothing"},
    {"Mail and documents", "Remembered addresses (Mail and Messages)", nullptr, "guide \"Office recent files\""},
    {"Mail and documents", "Preview autosaved documents", "p", "guide \"Autosaved documents\""},
    {"Meeting and chat apps", "Zoom recordings", "Documents/Zoom", "guide \"Zoom recordings\" open(Documents/Zoom)"},
    {"Meeting and chat apps", "Zoom recordings", nullptr, "nothing"},
    {"Meeting and chat apps", "Slack data", "Slack", "plan \"Slack cache\" trash(Slack/GPUCache) quit(Slack)"},
    {"Meeting and chat apps", "Teams data", nullptr,
     "plan \"Teams cache\" trash(Library/Containers/com.microsoft.teams2) quit(Teams)"},
    {"Meeting and chat apps", "Teams (classic) data", nullptr, "nothing"},
    {"Shell history, clipboard and printing", "Shell history (zsh)", ".zsh_history",
     "plan \"Shell history (zsh)\" trash(.zsh_history) quit(Terminal)"},
    {"Shell history, clipboard and printing", "Shell history (zsh)", nullptr, "guide \"Clipboard history\""},
    {"Shell history, clipboard and printing", "Finished print jobs", nullptr,
     "plan \"Finished print jobs\" printJobs quit() permanent"},
    {"Keyboard and spelling", "Learned spellings", "Library/Spelling/LocalDictionary",
     "plan \"Learned spellings\" trash(Library/Spelling/LocalDictionary) quit()"},
    {"Keyboard and spelling", "Typing suggestion counts", "d.dat",
     "plan \"Typing suggestions and autocorrection data\" trash(d.dat) quit()"},
    {"Keyboard and spelling", "Learned spellings", nullptr, "nothing"},
    {"iPhone and iPad backups", "Backup of Anna's iPhone", "Backup/1", "plan \"Backup of Anna's iPhone\" trash(Backup/1) quit()"},
    {"iPhone and iPad backups", "Backup of Anna's iPhone", nullptr, "nothing"},
    {"Remembered Wi-Fi networks", "Remembered networks", nullptr,
     "guide \"Remembered Wi-Fi networks\" open(x-apple.systempreferences:com.apple.wifi-settings-extension)"},
    {"Copies elsewhere", "Local APFS snapshots", nullptr, "plan \"Local Time Machine snapshots\" snapshots quit() permanent"},
    {"Copies elsewhere", "iCloud", "Library/Mobile Documents",
     "guide \"Your other devices\" open(x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings)"},
    {"Copies elsewhere", "Time Machine destinations", nullptr, "guide \"Time Machine backups\""},
    {"Copies elsewhere", "Other", nullptr, "nothing"},
    {"Trash and Downloads", "Trash", nullptr, "plan \"Empty the Trash\" emptyTrash quit() permanent"},
    {"Trash and Downloads", "Downloads", "Downloads", "guide \"Downloads\" open(Downloads)"},
    {"Notification history", "Notification database", "db",
     "guide \"Notification history\" open(x-apple.systempreferences:com.apple.Notifications-Settings.extension)"},
    {"Activity databases and Biome", "Knowledge database", "k",
     "guide \"Activity databases\" open(x-apple.systempreferences:com.apple.Screen-Time-Settings.extension)"},
    {"Disk encryption", "FileVault", nullptr, "nothing"},
};

} // namespace

// Near misses show how titles are matched. "Safari " with a trailing space offers nothing.
// "Download history (last 30 days)" and "Activity databases and Biome" still reach their rows. An
// unknown label in a known section offers nothing, or falls to that section's guide.
TEST_F(CatalogueTest, EachSectionAndLabelOffersItsRow)
{
    for (const Case &test : cases) {
        Finding one = finding(test.label, nullptr, test.value);
        // The path is made absolute under the home here. A case with a relative path therefore
        // still counts, whereas the relative-path test below passes relative text that is never
        // resolved.
        if (test.path)
            one.path = path(test.path);
        const ReportSection section = makeSection(QString::fromUtf8(test.section), {one});
        // The message names the section and the label, which identifies which case of the loop
        // failed.
        EXPECT_EQ(offer(section, one), test.expected) << test.section << " / " << test.label;
    }
}

TEST_F(CatalogueTest, OnlyFoundFindingsOfferAnything)
{
    // Each of the two non-found statuses is tried against three different sections, six
    // combinations in all.
    for (const FindingStatus status : {FindingStatus::missing, FindingStatus::blocked}) {
        for (const char *title : {"Trash and Downloads", "Code editors and IDEs", "Remembered Wi-Fi networks"}) {
            // The code-editors section gets its own editor label; the other two sections get
            // "Trash". The absolute path "/x" rules out a missing path as the reason nothing is
            // offered.
            Finding one = finding(title[0] == 'C' ? "Sublime Text: session" : "Trash", "/x");
            one.status = status;
            // Every combination must give "nothing", even for rows that offer a plan or a guide
            // when the finding is found.
            EXPECT_EQ(offer(makeSection(QString::fromUtf8(title), {one}), one), "nothing") << title;
        }
    }
}

TEST_F(CatalogueTest, ReportPathsCountOnlyWhenAbsolute)
{
    // A relative or "~" path is never resolved against the working folder.
    for (const char *relative : {"Library/Cookies/HSTS.plist", "~/Library/Cookies/HSTS.plist"}) {
        // Without an absolute path, the finding gets the same Safari guide as the HSTS case with
        // no path in the table.
        const Finding one = finding("Secure-site list (HSTS)", relative);
        EXPECT_EQ(offer(makeSection(QStringLiteral("Safari"), {one}), one),
                  "guide \"Safari\" open(file:///Applications/Safari.app)");
    }
}

TEST_F(CatalogueTest, DownloadsListClearsItsProfilesHistoryDatabase)
{
    // This finding has no path of its own; its target comes from the same profile's history
    // finding in the section.
    const Finding downloads = finding("Chrome (Default) downloads list");
    Finding history = finding("Chrome (Default) history", "/h/History");
    history.status = FindingStatus::blocked;  // the sibling's status is not consulted
    const ReportSection section = makeSection(QStringLiteral("Chrome-family browsers"), {history, downloads});
    // The clear targets the sibling's "/h/History", limited to the download tables, and names the
    // same app to quit as the history row.
    EXPECT_EQ(offer(section, downloads), "plan \"Chrome (Default) downloads list\" "
                                         "clear(/h/History: downloads,downloads_slices,downloads_url_chains) quit(Chrome)");

    const ReportSection alone = makeSection(section.title, {downloads});
    // With no sibling history in the section, there is nothing to clear and no option.
    EXPECT_EQ(offer(alone, downloads), "nothing");
    // With a path of its own but no sibling it falls to the rows below, which have none for it.
    const Finding withPath = finding("Chrome (Default) downloads list", "/h/History");
    // Even with its own path, a lone downloads list offers nothing.
    EXPECT_EQ(offer(makeSection(section.title, {withPath}), withPath), "nothing");
}

TEST_F(CatalogueTest, DetailsNameWhatTheRowInserts)
{
    // std::get throws if the option is a guide rather than a plan, so every finding checked here
    // must yield a plan. No option gives an empty string.
    const auto detail = [&](const char *section, const Finding &one) {
        const std::optional<CleanupOption> option = cleaner.option(one, makeSection(QString::fromUtf8(section), {one}), {});
        return option ? std::get<CleanupPlan>(*option).detail : QString();
    };
    // The browser name is taken from the label and appears twice in the detail: once for what is
    // trashed and once for who rebuilds it.
    EXPECT_QSTREQ(detail("Chrome-family browsers", finding("Microsoft Edge (Default) cache", "/c")),
              QStringLiteral("Move Microsoft Edge's cache of pages and images to the Trash. Microsoft Edge makes a new, "
                             "empty one next time it opens."));
    // The detail names the file by the last part of its path, not by its full path.
    EXPECT_QSTREQ(detail("Shell history, clipboard and printing", finding("Shell history (bash)", "/u/.bash_history")),
              QStringLiteral("Move .bash_history to the Trash, so earlier commands no longer come back with the Up "
                             "Arrow. Shells open in other apps, such as a code editor, write their own history back "
                             "when they close."));
    // The finding has no path. The installer name comes from listing the Downloads folder made in
    // SetUp, which skips the other two files.
    EXPECT_QSTREQ(detail("Tor Browser", finding("Tor installer files in Downloads")),
              QStringLiteral("Move the Tor Browser installer to the Trash: Tor-Browser-13.0.DMG."));
    // The value, not the label, decides the wording. "not encrypted before" in the value gives the
    // unencrypted wording.
    EXPECT_TRUE(detail("iPhone and iPad backups", finding("Backup of Pad", "/b", "2.1G, encrypted, not encrypted before"))
                    .startsWith(u"Move this unencrypted device backup"));
    // Here "not encrypted" appears only in the label, and the plain wording is used, which
    // confirms that the label is not consulted.
    EXPECT_TRUE(detail("iPhone and iPad backups", finding("Backup of Pad not encrypted", "/b", "2.1G, encrypted"))
                    .startsWith(u"Move this device backup"));
}

TEST_F(CatalogueTest, BothRecentItemFindingsOfferTheSamePlan)
{
    const Finding system = finding("System recent-item lists", "/s");
    const Finding perApp = finding("Per-app recent documents");
    const ReportSection section = makeSection(QStringLiteral("Recent items and window state"), {system, perApp});
    // Both findings must describe the same plan; it is the plan that the second file's grouping
    // test expects to merge into one.
    EXPECT_EQ(offer(section, system), offer(section, perApp));

    // Removing the shared folder leaves nothing to trash, so the offer disappears. The plan comes
    // from listing disk at the moment option is called, not from the "/s" path.
    QDir(path("Library/Application Support/com.apple.sharedfilelist")).removeRecursively();
    EXPECT_EQ(offer(section, system), "nothing");
}

TEST_F(CatalogueTest, SavedWindowsTrashTheItemsWithPathsAndNameThemAll)
{
    Finding state = finding("Saved Application State (all apps)", "/ss");
    // The middle item has no path; the other two carry paths.
    state.items = {makeItem(QStringLiteral("com.apple.Safari.savedState"), QStringLiteral("/ss/safari")),
                   makeItem(QStringLiteral("org.videolan.vlc.savedState")),
                   makeItem(QStringLiteral("com.google.Chrome.savedState"), QStringLiteral("/ss/chrome"))};
    const ReportSection section = makeSection(QStringLiteral("Recent items and window state"), {state});
    const std::optional<CleanupOption> option = cleaner.option(state, section, {});
    ASSERT_TRUE(option);
    // Only items with paths are trashed, in item order. The pathless item is skipped without
    // failing the plan.
    EXPECT_EQ(describe(option, home.root()),
              "plan \"Saved windows of browsers and media apps\" trash(/ss/safari) trash(/ss/chrome) quit()");
    // The detail names all three items, including the pathless one, and says that apps open at the
    // time are skipped.
    EXPECT_EQ(std::get<CleanupPlan>(*option).detail,
              QStringLiteral("Move the saved window state of these apps to the Trash, so they open without their last "
                             "windows: com.apple.Safari.savedState, org.videolan.vlc.savedState, "
                             "com.google.Chrome.savedState. Apps that are open now are skipped."));

    state.items = {makeItem(QStringLiteral("no path"))};
    // If no item has a path, nothing is offered, even though the finding itself has a path.
    EXPECT_EQ(offer(section, state), "nothing");
}

TEST_F(CatalogueTest, StartupItemsNameTheJobsReadAndAskForAnAdministratorWhenOneServesEveryAccount)
{
    // A second folder outside the home gives a LaunchDaemons path for a job, which brings in the
    // administrator sentence below.
    QTemporaryDir system;
    // Writes a minimal plist whose Label key holds the job name, and returns an item pointing at
    // that plist. The detail shows the Label, not the file name.
    const auto job = [](const QString &plist, const char *label) {
        Fixture::writeFile(plist, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                             "<plist version=\"1.0\"><dict><key>Label</key><string>")
                                      + label + "</string></dict></plist>\n");
        return makeItem(QStringLiteral("starts a gone program"), plist);
    };
    const ReportItem user = job(path("Library/LaunchAgents/com.old.agent.plist"), "com.old.agent");
    const ReportItem daemon = job(system.path() + QStringLiteral("/Library/LaunchDaemons/com.old.daemon.plist"), "com.old.daemon");
    // This item has a path, but no file was written there, so its plist cannot be read.
    const ReportItem unreadable = makeItem(QStringLiteral("gone"), path("Library/LaunchAgents/missing.plist"));
    const ReportItem pathless = makeItem(QStringLiteral("no path"));

    const auto detail = [&](const QList<ReportItem> &items) {
        Finding one = finding("Startup items of removed apps", "/la");
        one.items = items;
        const std::optional<CleanupOption> option =
            cleaner.option(one, makeSection(QStringLiteral("Startup items left by removed apps"), {one}), {});
        return option ? std::get<CleanupPlan>(*option).detail : QStringLiteral("nothing");
    };
    const QString administrator = QStringLiteral(" These serve every account on the Mac, so macOS asks for an "
                                                 "administrator's name and password.");
    // The pathless and unreadable items are left out of the detail. With one name left, the detail
    // says "it".
    EXPECT_QSTREQ(detail({pathless, user, unreadable}),
              QStringLiteral("Stop com.old.agent and move it to the Trash. Each one starts a program that's no longer "
                             "on this Mac."));
    // With two names, they are joined by a comma and the detail says "them". The LaunchDaemons job
    // appends the administrator sentence.
    EXPECT_QSTREQ(detail({user, daemon}),
              QStringLiteral("Stop com.old.agent, com.old.daemon and move them to the Trash. Each one starts a "
                             "program that's no longer on this Mac.")
                  + administrator);
    // A single LaunchDaemons job is enough to bring in the administrator sentence.
    EXPECT_QSTREQ(detail({daemon}), QStringLiteral("Stop com.old.daemon and move it to the Trash. Each one starts a program "
                                               "that's no longer on this Mac.")
                                    + administrator);
    // When no item yields a readable job, no option is offered, and the lambda reports "nothing".
    EXPECT_QSTREQ(detail({unreadable, pathless}), QStringLiteral("nothing"));
}

TEST(CatalogueLabels, EqualsAcceptsCanonicallyEquivalentText)
{
    // A precomposed é and an e followed by a combining acute accent are canonically equivalent, so
    // the two spellings compare equal.
    EXPECT_TRUE(Catalogue::sameText(QStringLiteral("Caf\u00e9"), QStringLiteral("Cafe\u0301")));
    // Equivalence does not extend to letter case, so text that differs only in case is still
    // different.
    EXPECT_FALSE(Catalogue::sameText(QStringLiteral("Safari"), QStringLiteral("safari")));
}
