// Rows for the browser sections: download history, Safari, the Chrome family, Firefox, Tor
// Browser, the browsers only explained, extensions, and cookies and site data.

#include "cleanup/CatalogueFiles.h"
#include "cleanup/CatalogueRow.h"
#include "cleanup/Cleaner.h"

#include <QtGlobal>

namespace Catalogue {

namespace {

// Marks each literal for Qt's translation extractor under the "Vellumark" context and leaves it as
// the plain English string; the translation itself happens later, when text() runs.
#define TEXT(english) QT_TRANSLATE_NOOP("Vellumark", english)

// Label parts the audit script writes.
constexpr char siteIconsSuffix[] = " site icons";
// Both the Chrome-family and the Firefox site-data rows match this ending, so the two are told
// apart only by their when conditions in cookiesRows.
constexpr char siteStorageSuffix[] = " site data";
// firefoxProfile() tests a label against this prefix, so any label beginning "Firefox (" counts as
// a Firefox profile finding.
constexpr char firefoxProfilePrefix[] = "Firefox (";
// The cookie table that firefoxCookies() clears in the profile's cookie database.
constexpr char firefoxCookieTable[] = "moz_cookies";

// The Chrome-family browsers known by their data folder.
constexpr const char *chromiumFolderBrowsers[] = {
    "Chrome", "Chrome Beta", "Brave", "Microsoft Edge", "Arc", "Vivaldi", "Chromium", "Opera",
};

// Used as the first Chrome-family row's condition: when the label names no known browser, that
// row's Nothing stops every later row, so the later builders can dereference input.browser.
bool noBrowser(const Input &input)
{
    return !input.browser;
}

// True only when the browser parsed from the label exactly equals one of the listed names. For
// example, "Safari" is not listed, so a "Safari cookies" finding fails this and moves on to the
// Safari rows in cookiesRows.
bool folderBrowser(const Input &input)
{
    if (!input.browser)
        return false;
    for (const char *name : chromiumFolderBrowsers) {
        if (*input.browser == QLatin1StringView(name))
            return true;
    }
    return false;
}

// The match is case-sensitive and tests the raw prefix only, not what follows "(".
bool firefoxProfile(const Input &input)
{
    return input.label.startsWith(QLatin1StringView(firefoxProfilePrefix));
}

// Wraps the tables in one ClearTables step, so a single database is opened once for all of them.
QList<CleanupStep> clearing(const QString &database, const QStringList &tables)
{
    return {Step::ClearTables{database, tables}};
}

// Ignores the input and acts on every file, which is why its row does not set needsFile.
std::optional<CleanupOption> whereFroms(const Input &)
{
    return plan(QStringLiteral("Where downloaded files came from"),
                text(TEXT("Remove the address each downloaded file remembers, which Get Info shows as Where from. "
                          "The files themselves stay where they are and open as before, and macOS's safety check "
                          "on new downloads is kept.")),
                {Step::ClearWhereFroms{WhereFroms::All{}}});
}

// input.file is known to be set here because the "Recorded downloads" row sets needsFile.
std::optional<CleanupOption> downloadLog(const Input &input)
{
    return plan(QStringLiteral("Download log"),
                text(TEXT("Every entry in the macOS download log: the date, app and web address of each download. "
                          "The downloaded files themselves aren't touched.")),
                clearing(*input.file, {QStringLiteral("LSQuarantineEvent")}));
}

// Exact labels only: any other finding in this section gets no offer.
constexpr Row downloadHistoryRows[] = {
    {{Match::equals, "Files that remember where they came from"}, false, nullptr, Build(whereFroms)},
    {{Match::equals, "Recorded downloads"}, true, nullptr, Build(downloadLog)},
};

// Order matters: the secure-site row is tried first, and the second row has an empty label test,
// which matches any label, so every other Safari finding gets the History > Clear History guide.
constexpr Row safariRows[] = {
    {{Match::equals, "Secure-site list (HSTS)"}, true, nullptr,
     TrashFile{"Safari's secure-site list",
               TEXT("Move the list of sites Safari and other apps have used over a secure connection to the Trash. "
                    "Clearing history leaves it in place. macOS starts a new list as you browse."),
               "Safari"}},
    {{}, false, nullptr,
     Guide{"Safari",
           TEXT("In Safari, choose History > Clear History and pick \"all history\". Safari clears its history, "
                "site icons, saved session and cache together, and removes them from your other devices too if "
                "Safari syncs with iCloud. Vellumark doesn't edit Safari's files, because iCloud would bring "
                "deleted history back."),
           "/Applications/Safari.app", TEXT("Open Safari")}},
};

// input.browser is never empty here, because the first chromeFamilyRows row ends the search when
// it is. The browser name is passed three times because the detail has three "%@", and it is also
// the app to quit before the history tables are cleared.
std::optional<CleanupOption> chromiumHistory(const Input &input)
{
    const QString &browser = *input.browser;
    return plan(input.finding.label,
                text(TEXT("Every page visit, search term and most-visited entry in this %@ profile. Bookmarks, "
                          "passwords and settings stay. If you sync %@ with an account, clear history in %@ as "
                          "well to remove it from the account."),
                     {browser, browser, browser}),
                clearing(*input.file, Cleaner::chromiumTables().history), {browser});
}

// The same profile's history finding, which holds the downloads list too.
std::optional<QString> historyOfDownloads(const Input &input)
{
    // Derives the history finding's label from this one. For example, "Brave downloads list"
    // becomes "Brave history". The replace acts on every occurrence of the ending, not just the
    // last.
    QString history = input.finding.label;
    history.replace(QStringLiteral(" downloads list"), QStringLiteral(" history"));
    // Only the first sibling with the same text counts. If its path is not absolute, the result is
    // nullopt even when a later sibling matches.
    for (const Finding &sibling : input.section.findings) {
        if (sameText(sibling.label, history))
            return CatalogueFiles::usable(sibling.path);
    }
    return std::nullopt;
}

// Serves as the row condition for the downloads list, so chromiumDownloads() can dereference
// historyOfDownloads() without checking. The sibling search runs again there.
bool hasHistoryOfDownloads(const Input &input)
{
    return historyOfDownloads(input).has_value();
}

// Clears the downloads tables inside the sibling history database rather than input.file, which is
// why its row leaves needsFile off.
std::optional<CleanupOption> chromiumDownloads(const Input &input)
{
    return plan(input.finding.label,
                text(TEXT("The list of downloads in this %@ profile. The downloaded files themselves aren't touched."),
                     {*input.browser}),
                clearing(*historyOfDownloads(input), Cleaner::chromiumTables().downloads), {*input.browser});
}

// The first row, with its empty label test, matches every label. When no browser is known it
// returns Nothing, and no later row is tried. The remaining rows are told apart by label ending.
// The TrashFile rows insert the browser into both "%@" of their detail and add it as an app to
// quit.
constexpr Row chromeFamilyRows[] = {
    {{}, false, noBrowser, Nothing{}},
    {{Match::endsWith, " history"}, true, nullptr, Build(chromiumHistory)},
    {{Match::endsWith, " downloads list"}, false, hasHistoryOfDownloads, Build(chromiumDownloads)},
    {{Match::endsWith, " secure-site list"}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move the list of sites this %@ profile has used over a secure connection to the Trash. "
                    "Clearing history leaves it in place. %@ starts a new one as you browse."),
               nullptr, Insert::browser}},
    {{Match::endsWith, " cache"}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move %@'s cache of pages and images to the Trash. %@ makes a new, empty one next time it opens."),
               nullptr, Insert::browser}},
    {{Match::endsWith, siteIconsSuffix}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move the site icons %@ keeps for every site you've visited to the Trash. %@ makes a new, "
                    "empty one next time it opens."),
               nullptr, Insert::browser}},
    {{Match::endsWith, " saved sessions"}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move %@'s saved sessions, the tabs it can reopen to the Trash. %@ makes a new, empty one next "
                    "time it opens."),
               nullptr, Insert::browser}},
};

// Cache is matched by exact label, while secure-site list and history are matched by ending. Any
// other Firefox finding gets no offer. History is only explained, through a guide, never edited.
constexpr Row firefoxRows[] = {
    {{Match::endsWith, " secure-site list"}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move the list of sites this Firefox profile has used over a secure connection to the Trash. "
                    "Clearing history leaves it in place. Firefox starts a new one as you browse."),
               "Firefox"}},
    {{Match::equals, "Firefox cache"}, true, nullptr,
     TrashFile{nullptr, TEXT("Move Firefox's cache folder to the Trash. Firefox makes a new one next time it opens."),
               "Firefox"}},
    {{Match::endsWith, " history"}, false, nullptr,
     Guide{"Firefox history",
           TEXT("In Firefox, press Shift-Command-Delete, choose \"Everything\", and tick browsing and download "
                "history. Firefox's history database relies on Firefox's own code, so Vellumark leaves it to "
                "Firefox."),
           "/Applications/Firefox.app", TEXT("Open Firefox")}},
};

// Scans only the top level of home's Downloads folder and lowercases each name. A name qualifies
// when it ends ".dmg" and contains both "tor" and "browser". For example, "TorBrowser-13.dmg"
// becomes "torbrowser-13.dmg" and matches.
std::optional<CleanupOption> torInstallers(const Input &input)
{
    QStringList installers;
    for (const QString &path : CatalogueFiles::listing(input.home + QLatin1Char('/') + QLatin1StringView(downloadsFolder))) {
        const QString name = fileName(path).toLower();
        if (name.endsWith(u".dmg") && name.contains(u"tor") && name.contains(u"browser"))
            installers.append(path);
    }
    // With no installer on disk the row offers nothing, even though its label matched.
    if (installers.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const QString &path : installers)
        names.append(fileName(path));
    // The detail shows only the file names, joined by ", ", while the Trash steps keep the full
    // paths.
    return plan(input.finding.label,
                text(TEXT("Move the Tor Browser installer to the Trash: %@."), {names.join(QStringLiteral(", "))}),
                trashing(installers));
}

// Every label is matched exactly. The Tor rows name "Tor Browser" as the app to quit, except the
// installer and Dock rows, which quit nothing.
constexpr Row torBrowserRows[] = {
    {{Match::equals, "TorBrowser-Data folder"}, true, nullptr,
     TrashFile{"Tor Browser's data",
               TEXT("Move the TorBrowser-Data folder to the Trash, as Tor's own uninstall steps say. This removes "
                    "Tor's bookmarks, settings and network state. Tor Browser starts fresh if you open it again."),
               "Tor Browser"}},
    {{Match::equals, "Tor saved window state"}, true, nullptr,
     TrashFile{nullptr, TEXT("Move the windows Tor Browser saved to reopen, and their titles, to the Trash."),
               "Tor Browser"}},
    {{Match::equals, "Tor cache"}, true, nullptr,
     TrashFile{nullptr, TEXT("Move Tor Browser's cache to the Trash."), "Tor Browser"}},
    {{Match::equals, "Tor installer files in Downloads"}, false, nullptr, Build(torInstallers)},
    {{Match::equals, "Tor in the Dock"}, false, nullptr,
     Guide{"Tor in the Dock", TEXT("Drag the Tor Browser icon out of the Dock until Remove appears, then let go.")}},
};

// The browser's name comes from the section title, not from input.browser. For example, a section
// titled "X" gives the guide title "X history" and fills all three "%@" with "X".
std::optional<CleanupOption> firefoxKinHistory(const Input &input)
{
    const QString &browser = input.section.title;
    return CleanupGuide{
        .title = browser + QStringLiteral(" history"),
        .steps = text(TEXT("In %@, press Shift-Command-Delete, choose \"Everything\", and tick browsing and download "
                           "history. %@ is built on Firefox, whose history database relies on its own code, so "
                           "Vellumark leaves it to %@."),
                      {browser, browser, browser}),
    };
}

// Only history findings get a guide. Any other label in these sections gets no offer.
constexpr Row firefoxKinRows[] = {
    {{Match::endsWith, " history"}, false, nullptr, Build(firefoxKinHistory)},
};

// A single row with an empty label test, so every finding in this section gets the same guide,
// with no Open button.
constexpr Row safariPreviewRows[] = {
    {{}, false, nullptr,
     Guide{"Safari Technology Preview",
           TEXT("In Safari Technology Preview, choose History > Clear History and pick \"all history\".")}},
};

// The same one-guide pattern as the Safari Technology Preview section.
constexpr Row orionRows[] = {
    {{}, false, nullptr, Guide{"Orion", TEXT("In Orion, choose History > Clear History.")}},
};

// Built at run time only so the title can follow the section title.
std::optional<CleanupOption> duckDuckGoGuide(const Input &input)
{
    return CleanupGuide{
        .title = input.section.title,
        .steps = text(TEXT("In the DuckDuckGo browser, click the Fire button and choose to clear everything. "
                           "Fireproofed sites keep their sign-ins.")),
    };
}

constexpr Row duckDuckGoRows[] = {
    {{}, false, nullptr, Build(duckDuckGoGuide)},
};

// One catch-all guide for every finding in the section, with no link to open.
constexpr Row browserExtensionsRows[] = {
    {{}, false, nullptr,
     Guide{"Browser extensions",
           TEXT("Remove extensions you don't use, starting with those that can read every site. In Chrome, Brave, "
                "Edge and Arc, open the Extensions page from the browser's menu. In Firefox, open Add-ons and "
                "Themes. In Safari, choose Safari > Settings > Extensions. Vellumark doesn't remove them itself: "
                "each browser keeps its own record of its extensions and syncs them to your account, so deleting "
                "their files would only have the browser put them back or report them as damaged.")}},
};

// Both parts are needed: a listed Chrome-family browser and an absolute path to act on.
bool chromiumProfileFile(const Input &input)
{
    return folderBrowser(input) && input.file;
}

// Clears the "cookies" table in the profile's cookie database and asks for the browser to be quit
// first.
std::optional<CleanupOption> chromiumCookies(const Input &input)
{
    return plan(input.finding.label,
                text(TEXT("Remove every cookie in this %@ profile. You'll be signed out of websites, and sites "
                          "forget settings they kept in cookies. Bookmarks, passwords and history stay."),
                     {*input.browser}),
                clearing(*input.file, {QStringLiteral("cookies")}), {*input.browser});
}

// Here input.file is the profile folder. Only those of the five storage subfolders that exist are
// trashed. When none exists, the nullopt is returned through answer(), so the catch-all guide at
// the end of cookiesRows is not reached either.
std::optional<CleanupOption> chromiumSiteData(const Input &input)
{
    const QStringList folders = CatalogueFiles::existing(CatalogueFiles::inside(
        *input.file, {QStringLiteral("Local Storage"), QStringLiteral("IndexedDB"), QStringLiteral("Service Worker"),
                      QStringLiteral("Session Storage"), QStringLiteral("File System")}));
    if (folders.isEmpty())
        return std::nullopt;
    return plan(input.finding.label,
                text(TEXT("Move the data websites stored in this %@ profile to the Trash: local storage, databases "
                          "and offline copies. Some sites will be slower the first time and may sign you out."),
                     {*input.browser}),
                trashing(folders), {*input.browser});
}

// The table name is Latin-1 text, so fromLatin1 is enough to turn it into a QString.
std::optional<CleanupOption> firefoxCookies(const Input &input)
{
    return plan(input.finding.label,
                text(TEXT("Remove every cookie in this Firefox profile. You'll be signed out of websites. Bookmarks, "
                          "passwords and history stay.")),
                clearing(*input.file, {QString::fromLatin1(firefoxCookieTable)}), {QStringLiteral("Firefox")});
}

// Trashes only the profile's "default" storage subfolder. If it is missing there is no offer, and
// later rows are not tried.
std::optional<CleanupOption> firefoxSiteData(const Input &input)
{
    const QStringList folder = CatalogueFiles::existing(CatalogueFiles::inside(*input.file, {QStringLiteral("default")}));
    if (folder.isEmpty())
        return std::nullopt;
    return plan(input.finding.label,
                text(TEXT("Move the data websites stored in this Firefox profile to the Trash. Some sites may sign "
                          "you out. Extensions keep their own data.")),
                trashing(folder), {QStringLiteral("Firefox")});
}

// Order decides. Chrome-family rows come first, guarded by chromiumProfileFile. Then come Safari's
// exact labels, then the Firefox rows guarded by firefoxProfile. For example, "Safari cookies"
// also ends with " cookies" but fails the Chrome-family condition, so it reaches its own row. The
// last row, with an empty label test, catches any remaining finding.
constexpr Row cookiesRows[] = {
    {{Match::endsWith, " cookies"}, false, chromiumProfileFile, Build(chromiumCookies)},
    {{Match::endsWith, siteStorageSuffix}, false, chromiumProfileFile, Build(chromiumSiteData)},
    {{Match::equals, "Safari cookies"}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move Safari's cookies to the Trash. You'll be signed out of websites. Bookmarks, passwords and "
                    "history stay."),
               "Safari"}},
    {{Match::equals, "Safari site storage"}, true, nullptr,
     TrashFile{nullptr,
               TEXT("Move the data websites stored in Safari to the Trash: local storage, databases and offline "
                    "copies. Some sites may sign you out."),
               "Safari"}},
    {{Match::endsWith, " cookies"}, true, firefoxProfile, Build(firefoxCookies)},
    {{Match::endsWith, siteStorageSuffix}, true, firefoxProfile, Build(firefoxSiteData)},
    {{}, false, nullptr,
     Guide{"Cookies in other browsers", TEXT("Clear cookies and site data in the browser's own settings, under Privacy.")}},
};

#undef TEXT

} // namespace

namespace Rows {
// Each accessor returns a span over a static constexpr array, so the span stays valid for the
// whole program.
std::span<const Row> downloadHistory() { return downloadHistoryRows; }
std::span<const Row> safari() { return safariRows; }
std::span<const Row> chromeFamily() { return chromeFamilyRows; }
std::span<const Row> firefox() { return firefoxRows; }
std::span<const Row> torBrowser() { return torBrowserRows; }
std::span<const Row> firefoxKin() { return firefoxKinRows; }
std::span<const Row> safariPreview() { return safariPreviewRows; }
std::span<const Row> orion() { return orionRows; }
std::span<const Row> duckDuckGo() { return duckDuckGoRows; }
std::span<const Row> browserExtensions() { return browserExtensionsRows; }
std::span<const Row> cookies() { return cookiesRows; }
} // namespace Rows

} // namespace Catalogue
