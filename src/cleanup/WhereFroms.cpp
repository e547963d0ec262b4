/*
 * Finds files under a home folder that carry the attribute recording where they were downloaded
 * from, reads those addresses, and filters the files by creation time or by site. files() gathers
 * paths from an optional Spotlight query and a depth-first walk of three folders into one set, so
 * a path found both ways appears once, then sorts them. addresses() decodes the attribute as a
 * property list of strings. matching() removes files from files()'s list according to the filter,
 * and All keeps them all.
 */
#include "cleanup/WhereFroms.h"

#include "cleanup/CleanupTarget.h"
#include "platform/ExtendedAttribute.h"
#include "platform/PropertyList.h"
#include "platform/TextLines.h"
#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

// Folders a Mac shows as single files; their contents are not walked.
constexpr std::array<const char *, 22> kPackageExtensions = {
    "app",       "bundle",    "framework", "plugin",       "kext",   "photoslibrary", "photolibrary", "musiclibrary",
    "tvlibrary", "aplibrary", "pkg",       "mpkg",         "rtfd",   "xcodeproj",     "xcworkspace",  "playground",
    "pages",     "numbers",   "key",       "fcpbundle",    "logicx", "scptd",
};

// The suffix is the text after the last dot, lowercased, so "Photos.PhotosLibrary" counts as a
// package. A name with no dot has an empty suffix and never counts.
bool isPackage(const QFileInfo &info)
{
    const QString extension = info.suffix().toLower();
    return !extension.isEmpty() && std::any_of(kPackageExtensions.cbegin(), kPackageExtensions.cend(),
                                               [&](const char *known) { return extension == QLatin1String(known); });
}

bool hasAttribute(const QString &path)
{
    // An attribute that is present but empty counts as absent, the same rule addresses() uses.
    const std::optional<QByteArray> value = ExtendedAttribute::read(path, WhereFroms::attributeName());
    return value && !value->isEmpty();
}

// Spotlight's list of files with the attribute; photo libraries are left to their app.
void addSpotlight(const QString &home, QSet<QString> &paths)
{
    const ProcessResult result =
        ProcessRunner::run(ToolPaths::path(Tool::Mdfind),
                           {QStringLiteral("-onlyin"), home, QStringLiteral("kMDItemWhereFroms == \"*\"")},
                           {.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true, .limit = ToolUse::Mdfind});
    // A query that could not start, or was ended at its bound, adds nothing.
    if (!result.ran())
        return;
    for (const QString &line : TextLines::split(result.out)) {
        // Paths inside a photo library are dropped. Everything else Spotlight prints is kept, one
        // path per line.
        if (!line.contains(QLatin1String(".photoslibrary/")))
            paths.insert(line);
    }
}

// Every item below `folder`, hidden ones too, not entering packages or following links.
void addWalk(const QString &folder, QSet<QString> &paths)
{
    // A stack: takeLast makes the walk depth-first. The visiting order does not matter, because
    // the paths go into a set and are sorted later.
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeLast());
        const QFileInfoList items =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &item : items) {
            const QString path = item.filePath();
            // Every entry is tested, folders and packages too, so a package that carries the
            // attribute is listed even though it is not entered.
            if (hasAttribute(path))
                paths.insert(path);
            // isDir is also true for a link to a folder, so links are checked separately and never
            // entered.
            if (item.isDir() && !item.isSymLink() && !isPackage(item))
                pending.append(path);
        }
    }
}

bool onSites(const QStringList &addresses, const QStringList &sites)
{
    for (const QString &address : addresses) {
        const std::optional<Site> host = CleanupTarget::site(address);
        if (!host)
            continue;
        for (const QString &site : sites) {
            // With the site "example.com", the hosts "example.com" and "cdn.example.com" match.
            // "badexample.com" does not, because the dot is required. Addresses that do not parse
            // to a site are skipped.
            if (host->host() == site || host->host().endsWith(u'.' + site))
                return true;
        }
    }
    return false;
}

} // namespace

namespace WhereFroms {

QString attributeName()
{
    return QStringLiteral("com.apple.metadata:kMDItemWhereFroms");
}

QStringList files(const QString &home, bool spotlight)
{
    QSet<QString> paths;
    if (spotlight)
        addSpotlight(home, paths);
    // A missing folder lists no entries, so it adds nothing.
    for (const char *folder : {"Downloads", "Desktop", "Documents"})
        addWalk(home + u'/' + QLatin1String(folder), paths);
    QStringList sorted(paths.cbegin(), paths.cend());
    sorted.sort();
    return sorted;
}

std::optional<QStringList> addresses(const QString &file)
{
    const std::optional<QByteArray> value = ExtendedAttribute::read(file, attributeName());
    if (!value || value->isEmpty())
        return std::nullopt;
    const std::optional<QVariant> list = PropertyList::parse(*value);
    // nullopt means the file has no attribute. An empty list means the attribute is there but is
    // not an array of texts. A single non-text item discards the whole list.
    if (!list || list->typeId() != QMetaType::QVariantList)
        return QStringList();
    QStringList texts;
    for (const QVariant &item : list->toList()) {
        if (item.typeId() != QMetaType::QString)
            return QStringList();
        texts.append(item.toString());
    }
    return texts;
}

QStringList matching(const Filter &filter, const QString &home, bool spotlight)
{
    QStringList selected = files(home, spotlight);
    if (const auto *since = std::get_if<Since>(&filter)) {
        selected.removeIf([&](const QString &file) {
            const QDateTime created = QFileInfo(file).birthTime();
            // A file whose filesystem gives no valid creation time is dropped.
            return !created.isValid() || created < since->date;
        });
    } else if (const auto *sites = std::get_if<Sites>(&filter)) {
        // A file without readable addresses matches no site and is dropped.
        selected.removeIf([&](const QString &file) { return !onSites(addresses(file).value_or(QStringList()), sites->sites); });
    }
    return selected;
}

} // namespace WhereFroms
