// Rows for the sections about apps and documents: recent items and saved windows, media players,
// photos and messaging, mail and documents, meeting and chat apps, shell history and printing,
// keyboard and spelling. Code editors get their answer from the editor traces.

#include "cleanup/CatalogueFiles.h"
#include "cleanup/CatalogueRow.h"
#include "cleanup/EditorTraces.h"

#include <QtGlobal>

namespace Catalogue {

namespace {

// QT_TRANSLATE_NOOP leaves the English literal as it is and marks it for the translation tools
// under the "Vellumark" context.
#define TEXT(english) QT_TRANSLATE_NOOP("Vellumark", english)

// Takes the steps by value and puts the restart after every step that is already there.
QList<CleanupStep> withRestart(QList<CleanupStep> steps, const QString &process)
{
    steps.append(Step::RestartProcess{process});
    return steps;
}

// Only the paths that itemPaths finds are trashed; with none, there is no plan. The app names
// listed in the text come from the text of every item of the finding.
std::optional<CleanupOption> savedWindows(const Input &input)
{
    const QStringList paths = itemPaths(input.finding);
    if (paths.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const ReportItem &item : input.finding.items)
        names.append(item.text());
    return plan(QStringLiteral("Saved windows of browsers and media apps"),
                text(TEXT("Move the saved window state of these apps to the Trash, so they open without their last "
                          "windows: %@. Apps that are open now are skipped."),
                     {names.join(QStringLiteral(", "))}),
                trashing(paths));
}

// Serves both the system lists and the per-app lists, so either label gives the same plan. A file
// name that starts with "com.apple.LSSharedFileList.Recent" is kept, as is the one exact
// ApplicationRecentDocuments name. Any other list in the folder is not trashed, which is why
// favourites and the sidebar stay. With no match, there is no plan.
std::optional<CleanupOption> recentItemLists(const Input &input)
{
    QStringList lists;
    for (const QString &path :
         CatalogueFiles::listing(input.home + QStringLiteral("/Library/Application Support/com.apple.sharedfilelist"))) {
        const QString name = fileName(path);
        if (name.startsWith(u"com.apple.LSSharedFileList.Recent")
            || name == u"com.apple.LSSharedFileList.ApplicationRecentDocuments")
            lists.append(path);
    }
    if (lists.isEmpty())
        return std::nullopt;
    // The kept paths are put in order before trashing, and sharedfilelistd is restarted after
    // them.
    return plan(QStringLiteral("Recent items"),
                text(TEXT("Clear Apple menu > Recent Items, and each app's File > Open Recent, by moving macOS's "
                          "recent-item lists to the Trash. Favourites and the Finder sidebar stay.")),
                withRestart(trashing(CatalogueFiles::pathOrdered(lists)), QStringLiteral("sharedfilelistd")));
}

// Needs nothing from the input and always gives a plan: delete the FXRecentFolders setting of
// com.apple.finder, then restart Finder.
std::optional<CleanupOption> finderRecentFolders(const Input &)
{
    return plan(QStringLiteral("Finder recent folders"),
                text(TEXT("Clear Finder's Go > Recent Folders. Finder restarts to forget them, and reopens its "
                          "windows.")),
                {Step::DeleteSetting{QStringLiteral("com.apple.finder"), QStringLiteral("FXRecentFolders")},
                 Step::RestartProcess{QStringLiteral("Finder")}});
}

// Each row pairs a test on the finding's label with what to offer. The two recent-item labels
// share one builder.
constexpr Row recentItemsRows[] = {
    {{Match::equals, "Saved Application State (all apps)"}, false, nullptr, Build(savedWindows)},
    {{Match::equals, "System recent-item lists"}, false, nullptr, Build(recentItemLists)},
    {{Match::equals, "Per-app recent documents"}, false, nullptr, Build(recentItemLists)},
    {{Match::equals, "Finder recent folders"}, false, nullptr, Build(finderRecentFolders)},
};

// Code editors take their answer from EditorTraces, with the workspaces that were read beforehand.
std::optional<CleanupOption> editorOption(const Input &input)
{
    return EditorTraces::options(input.finding, input.home, input.workspaces);
}

// One row with an empty test, so every label in this section goes to the editor traces.
constexpr Row codeEditorsRows[] = {
    {{}, false, nullptr, Build(editorOption)},
};

// Always a plan, which deletes two settings keys in VLC's domain. The media files are not named in
// any step.
std::optional<CleanupOption> vlcRecent(const Input &)
{
    const QString domain = QStringLiteral("org.videolan.vlc");
    return plan(QStringLiteral("VLC recently played"),
                text(TEXT("Clear VLC's list of recently played media. The media files themselves aren't touched.")),
                {Step::DeleteSetting{domain, QStringLiteral("recentlyPlayedMedia")},
                 Step::DeleteSetting{domain, QStringLiteral("recentlyPlayedMediaList")}},
                {QStringLiteral("VLC")});
}

// The VLC label gets a plan. The row with an empty test, after it, gives a guide with steps for
// VLC and IINA.
constexpr Row mediaPlayersRows[] = {
    {{Match::equals, "VLC recently played"}, false, nullptr, Build(vlcRecent)},
    {{}, false, nullptr,
     Guide{"Media players",
           TEXT("In VLC, choose File > Open Recent > Clear Menu. In IINA, open Settings > Utilities and clear the "
                "playback history and thumbnail cache.")}},
};

// The Discord row trashes the finding's file. A Photos label gives a guide that opens the Photos
// app. The last row's guide opens the Storage pane of System Settings.
constexpr Row photosAndMessagingRows[] = {
    {{Match::equals, "Discord cache"}, true, nullptr,
     TrashFile{nullptr, TEXT("Move Discord's cache folder to the Trash. Your messages stay on Discord's servers."),
               "Discord"}},
    {{Match::startsWith, "Photos"}, false, nullptr,
     Guide{"Photos",
           TEXT("In Photos, open Recently Deleted under Utilities in the sidebar and choose Delete All. Review the "
                "Hidden album there too."),
           "/System/Applications/Photos.app", TEXT("Open Photos")}},
    {{}, false, nullptr,
     Guide{"Messaging attachments",
           TEXT("Delete media from inside each app, so its conversations stay consistent. For Messages, System "
                "Settings > General > Storage > Messages lists large attachments you can delete."),
           "x-apple.systempreferences:com.apple.settings.Storage", TEXT("Open Storage Settings")}},
};

// Only a guide: this section has no row that changes anything.
constexpr Row locationInPhotosRows[] = {
    {{}, false, nullptr,
     Guide{"Location in photos",
           TEXT("Open Photo Locations, under Tools in the sidebar, to see where each photo was taken and make copies "
                "without the location to share. The originals stay as they are. To share from the Photos app "
                "without it, click Options in the Share or Export window and turn off Location.")}},
};

// Trashes every entry listed in the finding's file, which is read as a folder, in path order, and
// restarts recentsd after them. An empty folder gives no plan.
std::optional<CleanupOption> rememberedAddresses(const Input &input)
{
    const QStringList entries = CatalogueFiles::pathOrdered(CatalogueFiles::listing(*input.file));
    if (entries.isEmpty())
        return std::nullopt;
    return plan(QStringLiteral("Remembered addresses"),
                text(TEXT("Clear the email addresses and numbers macOS remembers from Mail and Messages to suggest "
                          "them again, including people who aren't in your contacts. Your contacts, emails and "
                          "messages stay. macOS starts remembering afresh as you write.")),
                withRestart(trashing(entries), QStringLiteral("recentsd")),
                {QStringLiteral("Mail"), QStringLiteral("Messages")});
}

// endsWith catches any label ending in "autosaved documents". Those documents get only a guide,
// because they are unsaved work.
constexpr Row mailAndDocumentsRows[] = {
    {{Match::equals, "Mail Downloads"}, true, nullptr,
     TrashFile{"Mail Downloads",
               TEXT("Move the copies of attachments you've opened in Mail to the Trash. The attachments stay in "
                    "their messages, and Mail makes a new copy if you open one again."),
               "Mail"}},
    {{Match::equals, "Remembered addresses (Mail and Messages)"}, true, nullptr, Build(rememberedAddresses)},
    {{Match::endsWith, "autosaved documents"}, false, nullptr,
     Guide{"Autosaved documents",
           TEXT("These are documents you haven't saved yet, so Vellumark leaves them alone. Open Preview or "
                "TextEdit, then save or close each document; its autosaved copy goes with it.")}},
    {{}, false, nullptr,
     Guide{"Office recent files",
           TEXT("In Word, Excel and PowerPoint, choose File > Open Recent. Control-click a file to remove it from "
                "the list, or clear the unpinned files.")}},
};

// Gives a guide instead of a plan, whose button opens the finding's own folder.
std::optional<CleanupOption> zoomRecordings(const Input &input)
{
    return CleanupGuide{
        .title = QStringLiteral("Zoom recordings"),
        .steps = text(TEXT("These are your recordings, so Vellumark doesn't delete them. Open the folder and move "
                           "the ones you no longer need to the Trash.")),
        .open = QUrl::fromLocalFile(*input.file),
        .openLabel = text(TEXT("Open Recordings")),
    };
}

// Only the cache subfolders of the finding's folder that exist are trashed. If just Cache and
// GPUCache exist, the plan trashes those two. With none, there is no plan.
std::optional<CleanupOption> slackCache(const Input &input)
{
    const QStringList folders = CatalogueFiles::existing(CatalogueFiles::inside(
        *input.file, {QStringLiteral("Cache"), QStringLiteral("Code Cache"), QStringLiteral("GPUCache"),
                      QStringLiteral("Service Worker/CacheStorage"), QStringLiteral("DawnCache"),
                      QStringLiteral("DawnGraphiteCache"), QStringLiteral("DawnWebGPUCache")}));
    if (folders.isEmpty())
        return std::nullopt;
    return plan(QStringLiteral("Slack cache"),
                text(TEXT("Move Slack's cache of images, files and pages you've viewed to the Trash, as Help > "
                          "Troubleshooting > Clear Cache does. You stay signed in, and your messages stay on Slack.")),
                trashing(folders), {QStringLiteral("Slack")});
}

// The two folders are looked for under the home folder, not under the finding's path. The plan
// holds whichever of them exist, and there is none when neither does.
std::optional<CleanupOption> teamsData(const Input &input)
{
    const QStringList folders = CatalogueFiles::existing(CatalogueFiles::inside(
        input.home, {QStringLiteral("Library/Group Containers/UBF8T346G9.com.microsoft.teams"),
                     QStringLiteral("Library/Containers/com.microsoft.teams2")}));
    if (folders.isEmpty())
        return std::nullopt;
    return plan(QStringLiteral("Teams cache"),
                text(TEXT("Move Teams's data folders to the Trash, as Microsoft's steps for clearing its cache say. "
                          "You'll sign in again; your chats stay on the service.")),
                trashing(folders), {QStringLiteral("Teams")});
}

// The classic Teams row trashes the finding's file, while the newer Teams row builds its plan from
// the home folder.
constexpr Row meetingAppsRows[] = {
    {{Match::equals, "Zoom recordings"}, true, nullptr, Build(zoomRecordings)},
    {{Match::equals, "Slack data"}, true, nullptr, Build(slackCache)},
    {{Match::equals, "Teams data"}, false, nullptr, Build(teamsData)},
    {{Match::equals, "Teams (classic) data"}, true, nullptr,
     TrashFile{"Teams (classic) data",
               TEXT("Move classic Teams's data folder to the Trash. You'll sign in again if you still use it."),
               "Teams"}},
};

// Tested against the NFC-normalised label: any label starting with "Shell history", or exactly
// "Terminal window histories".
bool shellHistory(const Input &input)
{
    return holds({Match::startsWith, "Shell history"}, input.label)
           || holds({Match::equals, "Terminal window histories"}, input.label);
}

// Set after `plan` builds the plan, to mark it permanent, since clearing print jobs sends nothing
// to the Trash.
std::optional<CleanupOption> printJobs(const Input &)
{
    CleanupPlan jobs = plan(QStringLiteral("Finished print jobs"),
                            text(TEXT("Clear macOS's list of finished print jobs. It also cancels anything still "
                                      "waiting to print. macOS asks for an administrator's name and password.")),
                            {Step::PurgePrintJobs{}});
    jobs.isPermanent = true;
    return jobs;
}

// The first row has no title test; shellHistory decides whether it applies. The %@ in its text is
// filled as Insert::fileName selects.
constexpr Row shellAndPrintingRows[] = {
    {{}, true, shellHistory,
     TrashFile{nullptr,
               TEXT("Move %@ to the Trash, so earlier commands no longer come back with the Up Arrow. Shells open "
                    "in other apps, such as a code editor, write their own history back when they close."),
               "Terminal", Insert::fileName}},
    {{Match::equals, "Finished print jobs"}, false, nullptr, Build(printJobs)},
    {{}, false, nullptr,
     Guide{"Clipboard history", TEXT("Clear the history from the clipboard manager's own menu or settings.")}},
};

// Both rows trash the finding's file. The second row has an empty test and comes after the learned
// spellings row.
constexpr Row keyboardRows[] = {
    {{Match::equals, "Learned spellings"}, true, nullptr,
     TrashFile{"Learned spellings",
               TEXT("Move the list of words you've taught the spell checker to the Trash. Those words will be marked "
                    "as misspelled again. Log out and back in for every app to notice.")}},
    {{}, true, nullptr,
     TrashFile{"Typing suggestions and autocorrection data",
               TEXT("Move what the keyboard has learned from your typing to the Trash, so its suggestions and "
                    "autocorrection start afresh. Log out and back in for it to take effect. Text replacements "
                    "you've set up stay.")}},
};

#undef TEXT

} // namespace

namespace Rows {
// Each function returns a span over its constexpr array, which lives for the whole program, so the
// span stays valid.
std::span<const Row> recentItems() { return recentItemsRows; }
std::span<const Row> codeEditors() { return codeEditorsRows; }
std::span<const Row> mediaPlayers() { return mediaPlayersRows; }
std::span<const Row> photosAndMessaging() { return photosAndMessagingRows; }
std::span<const Row> locationInPhotos() { return locationInPhotosRows; }
std::span<const Row> mailAndDocuments() { return mailAndDocumentsRows; }
std::span<const Row> meetingApps() { return meetingAppsRows; }
std::span<const Row> shellAndPrinting() { return shellAndPrintingRows; }
std::span<const Row> keyboard() { return keyboardRows; }
} // namespace Rows

} // namespace Catalogue
