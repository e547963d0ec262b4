// Rows for the traces macOS keeps itself: thumbnails, startup items of removed apps, device
// backups, Wi-Fi networks, copies elsewhere, the Trash and Downloads, notifications and activity.

#include "cleanup/CatalogueRow.h"
#include "platform/LaunchItem.h"

#include <QtGlobal>

namespace Catalogue {

namespace {

#define TEXT(english) QT_TRANSLATE_NOOP("Vellumark", english)

// Device backups are reported as "Backup of <device name>".
constexpr char deviceBackupPrefix[] = "Backup of ";

// Flags the plan as permanent. The local snapshot and empty-Trash plans use it, while the
// Trash-moving plans do not.
CleanupPlan permanent(CleanupPlan plan)
{
    plan.isPermanent = true;
    return plan;
}

// Ignores the input. The single ResetThumbnails step acts on the whole cache, not on the finding's
// path.
std::optional<CleanupOption> thumbnails(const Input &)
{
    return plan(QStringLiteral("Quick Look thumbnails"),
                text(TEXT("Reset the thumbnail cache with Apple's qlmanage tool. macOS makes new thumbnails as you "
                          "browse.")),
                {Step::ResetThumbnails{}});
}

constexpr Row thumbnailsRows[] = {
    {{Match::equals, "Quick Look thumbnail cache"}, false, nullptr, Build(thumbnails)},
};

// The four endings, by whether there are several items and whether any serves every account.
constexpr const char *startupDetails[2][2] = {
    {TEXT("Stop %@ and move it to the Trash. Each one starts a program that's no longer on this Mac."),
     TEXT("Stop %@ and move it to the Trash. Each one starts a program that's no longer on this Mac. These serve "
          "every account on the Mac, so macOS asks for an administrator's name and password.")},
    {TEXT("Stop %@ and move them to the Trash. Each one starts a program that's no longer on this Mac."),
     TEXT("Stop %@ and move them to the Trash. Each one starts a program that's no longer on this Mac. These serve "
          "every account on the Mac, so macOS asks for an administrator's name and password.")},
};

// Reads each absolute item path as a launch item, with its scope judged from the path and home.
// Items that fail to read are skipped silently. everyAccount becomes true as soon as any item's
// scope is not User.
std::optional<CleanupOption> startupItems(const Input &input)
{
    QList<LaunchItem> items;
    QStringList labels;
    bool everyAccount = false;
    for (const QString &path : itemPaths(input.finding)) {
        const std::optional<LaunchItem> item = LaunchItem::read(path, LaunchItem::scopeOf(path, input.home));
        if (!item)
            continue;
        items.append(*item);
        labels.append(item->label);
        everyAccount = everyAccount || item->scope != LaunchItem::Scope::User;
    }
    // When no item could be read, there is no offer.
    if (items.isEmpty())
        return std::nullopt;
    // The first index picks plural wording, the second adds the administrator note. For example,
    // two items with one outside the user's scope select startupDetails[1][1], while one user item
    // selects [0][0].
    const char *detail = startupDetails[items.size() > 1 ? 1 : 0][everyAccount ? 1 : 0];
    // All labels fill the single "%@", joined by ", ", and every item that was read goes into one
    // RemoveLaunchItems step.
    return plan(input.finding.label, text(detail, {labels.join(QStringLiteral(", "))}),
                {Step::RemoveLaunchItems{items}});
}

// One row with an empty label test, so every finding in the section is tried as startup items.
constexpr Row startupItemsRows[] = {
    {{}, false, nullptr, Build(startupItems)},
};

std::optional<CleanupOption> deviceBackup(const Input &input)
{
    // The test is a case-sensitive substring check on the finding's value. Any other value gets
    // the wording without "unencrypted".
    const char *detail = input.finding.value.contains(u"not encrypted")
        ? TEXT("Move this unencrypted device backup to the Trash. It holds a copy of the device's messages, photos "
               "and app data. Make sure you don't need it to restore a device; you can put it back from the Trash "
               "until you empty it.")
        : TEXT("Move this device backup to the Trash. It holds a copy of the device's messages, photos and app data. "
               "Make sure you don't need it to restore a device; you can put it back from the Trash until you "
               "empty it.");
    // input.file is set here because the row sets needsFile, and the backup at that path is moved
    // to the Trash, not deleted.
    return plan(input.finding.label, text(detail), trashing({*input.file}));
}

// Any label beginning "Backup of " matches, whatever device name follows. A finding without an
// absolute path is skipped.
constexpr Row deviceBackupsRows[] = {
    {{Match::startsWith, deviceBackupPrefix}, true, nullptr, Build(deviceBackup)},
};

// The open value starts with the settings scheme, so target() passes it through as a URL rather
// than a file path.
constexpr Row wifiNetworksRows[] = {
    {{}, false, nullptr,
     Guide{"Remembered Wi-Fi networks",
           TEXT("Choose networks to forget on the Wi-Fi Networks page, which can show when each was last used. Or "
                "open System Settings > Wi-Fi, click Advanced, and choose Remove From List next to a network."),
           "x-apple.systempreferences:com.apple.wifi-settings-extension", TEXT("Open Wi-Fi Settings")}},
};

// The snapshot plan is marked permanent even though backups on the backup disk are left alone.
std::optional<CleanupOption> localSnapshots(const Input &)
{
    return permanent(plan(
        QStringLiteral("Local Time Machine snapshots"),
        text(TEXT("Delete the snapshots Time Machine keeps on this Mac's disk, which hold files as they were before "
                  "you deleted them. Backups on your backup disk aren't touched, and Time Machine makes new snapshots "
                  "as it backs up. macOS may ask for an administrator's name and password.")),
        {Step::DeleteLocalSnapshots{}}));
}

// All three rows match exact labels, so any other finding in this section gets no offer. Only the
// snapshots row acts, and the other two are guides.
constexpr Row copiesElsewhereRows[] = {
    {{Match::equals, "Local APFS snapshots"}, false, nullptr, Build(localSnapshots)},
    {{Match::equals, "iCloud"}, false, nullptr,
     Guide{"Your other devices",
           TEXT("Safari: if Safari is on in iCloud, clearing history on this Mac clears it on your iPhone and iPad "
                "too. If not, on iPhone open Settings > Apps > Safari and tap Clear History and Website Data.\n\n"
                "Screen Time: with Share across devices on, your iPhone's activity shows on this Mac and this Mac's "
                "on your iPhone. Turn it off in System Settings > Screen Time, and on iPhone in Settings > Screen "
                "Time.\n\n"
                "Messages and Photos: with Messages in iCloud or iCloud Photos on, deleting here deletes everywhere. "
                "Photos keeps deleted items in Recently Deleted for 30 days on every device.\n\n"
                "Chrome and Firefox: when you're signed in and syncing, delete history in the browser to remove it "
                "from the account and your other devices."),
           "x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings", TEXT("Open iCloud Settings")}},
    {{Match::equals, "Time Machine destinations"}, false, nullptr,
     Guide{"Time Machine backups",
           TEXT("Backups keep files you've since deleted. To remove one, open its folder in Finder, enter Time "
                "Machine, select the item and choose Delete All Backups of it from the action menu.")}},
};

// Marked permanent, because the step empties the whole Trash rather than moving anything into it.
std::optional<CleanupOption> emptyTrash(const Input &)
{
    return permanent(plan(QStringLiteral("Empty the Trash"),
                          text(TEXT("Permanently delete everything in the Trash, through Finder. This can't be "
                                    "undone.")),
                          {Step::EmptyTrash{}}));
}

// "Trash" gets the emptying plan, and every other label falls to the catch-all Downloads guide.
// Its "~/Downloads" link is resolved against home by target(), and its title is the shared
// downloadsFolder name.
constexpr Row trashAndDownloadsRows[] = {
    {{Match::equals, "Trash"}, false, nullptr, Build(emptyTrash)},
    {{}, false, nullptr,
     Guide{downloadsFolder,
           TEXT("Vellumark never deletes your own files. Open Downloads in Finder and move what you no longer need "
                "to the Trash."),
           "~/Downloads", TEXT("Open Downloads")}},
};

// A catch-all guide whose link opens the Notifications pane in System Settings.
constexpr Row notificationsRows[] = {
    {{}, false, nullptr,
     Guide{"Notification history",
           TEXT("In System Settings > Notifications, set Show previews to When Unlocked or Never, so message text "
                "isn't shown or kept. For apps whose notifications you'd rather weren't kept, choose the app there "
                "and turn off Show in Notification Centre. Then open Notification Centre by clicking the date in the "
                "menu bar, hold Option, and click the X on a group to clear it. Vellumark doesn't edit macOS's "
                "notification database: the notification service keeps it open, it also tracks notifications still "
                "on screen and snoozed, and its layout changes between macOS versions, so clearing it from "
                "Notification Centre is the safe way."),
           "x-apple.systempreferences:com.apple.Notifications-Settings.extension",
           TEXT("Open Notifications Settings")}},
};

// A catch-all guide whose link opens the Screen Time pane in System Settings.
constexpr Row activityRows[] = {
    {{}, false, nullptr,
     Guide{"Activity databases",
           TEXT("These belong to macOS and can't be cleared safely by hand. Turn off Screen Time, or its Share "
                "across devices setting, in System Settings > Screen Time."),
           "x-apple.systempreferences:com.apple.Screen-Time-Settings.extension", TEXT("Open Screen Time Settings")}},
};

#undef TEXT

} // namespace

namespace Rows {
// These accessors hand out spans over static arrays, as the browser section's accessors do.
std::span<const Row> thumbnails() { return thumbnailsRows; }
std::span<const Row> startupItems() { return startupItemsRows; }
std::span<const Row> deviceBackups() { return deviceBackupsRows; }
std::span<const Row> wifiNetworks() { return wifiNetworksRows; }
std::span<const Row> copiesElsewhere() { return copiesElsewhereRows; }
std::span<const Row> trashAndDownloads() { return trashAndDownloadsRows; }
std::span<const Row> notifications() { return notificationsRows; }
std::span<const Row> activity() { return activityRows; }
} // namespace Rows

} // namespace Catalogue
