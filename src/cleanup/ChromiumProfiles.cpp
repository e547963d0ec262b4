/*
 * Lists the installed Chromium-family browser profiles under the home folder and supplies two
 * fixed tables: browser data folders with their display names, and lower-case app-name fragments
 * for saved window state. Each table is turned from its Latin-1 array into Qt strings once, on
 * first use. chromiumProfiles walks every browser folder through entries and keeps only the
 * entries that hold a History item.
 */
#include "cleanup/Cleaner.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

struct FolderRow
{
    const char *folder;
    const char *browser;
};

constexpr std::array<FolderRow, 8> kChromiumFolders = {{
    {"Google/Chrome", "Chrome"},
    {"Google/Chrome Beta", "Chrome Beta"},
    {"BraveSoftware/Brave-Browser", "Brave"},
    {"Microsoft Edge", "Microsoft Edge"},
    {"Arc/User Data", "Arc"},
    {"Vivaldi", "Vivaldi"},
    {"Chromium", "Chromium"},
    {"com.operasoftware.Opera", "Opera"},
}};

constexpr std::array<const char *, 13> kSavedStateApps = {
    "safari", "chrome", "firefox", "torproject", "brave", "edge", "arc",
    "opera",  "vivaldi", "vlc",   "iina",       "quicktime", "preview",
};

} // namespace

const QList<ChromiumFolder> &Cleaner::chromiumFolders()
{
    // A function-local static is built once, on the first call; later calls return the same list.
    static const QList<ChromiumFolder> table = [] {
        QList<ChromiumFolder> rows;
        for (const FolderRow &row : kChromiumFolders)
            rows.append({QString::fromLatin1(row.folder), QString::fromLatin1(row.browser)});
        return rows;
    }();
    return table;
}

const QStringList &Cleaner::savedStateApps()
{
    static const QStringList fragments = [] {
        QStringList list;
        for (const char *fragment : kSavedStateApps)
            list.append(QString::fromLatin1(fragment));
        return list;
    }();
    return fragments;
}

QStringList Cleaner::entries(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    // Hidden and System let dot-files and special entries through, and NoDotAndDotDot drops "."
    // and "..". A missing or unreadable folder gives an empty list, so a browser that isn't
    // installed adds no profiles.
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        paths.append(dir.filePath(name));
    // Sorting by full path keeps the order stable between runs, so "Default" comes before "Profile
    // 1".
    paths.sort();
    return paths;
}

QList<ChromiumProfile> Cleaner::chromiumProfiles() const
{
    const QString base = home + QStringLiteral("/Library/Application Support/");
    QList<ChromiumProfile> profiles;
    for (const ChromiumFolder &row : chromiumFolders()) {
        for (const QString &entry : entries(base + row.folder)) {
            // Only an entry holding History counts as a profile, so a folder such as "Crashpad" is
            // skipped. For example, ".../Google/Chrome/Profile 1/History" gives {"Chrome",
            // "Profile 1", ".../Google/Chrome/Profile 1"}.
            if (QFileInfo::exists(entry + QStringLiteral("/History")))
                profiles.append({row.browser, QFileInfo(entry).fileName(), entry});
        }
    }
    return profiles;
}
