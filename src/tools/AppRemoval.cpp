/*
 * Decides whether an app bundle may be removed, lists the apps that may be offered, and gathers
 * what removing one involves. That covers the bundle's names and version, Library entries whose
 * names match its lower-cased identifier or display name, and launchd property lists that name it
 * or start a program inside it. find fills an AppRemoval, and plan turns it into one CleanupPlan:
 * launch items are removed first, then each data entry is trashed, and the bundle is trashed last,
 * with a sentence naming the Library folders touched. installedApps and find both go through
 * refusal, so a refused app is neither offered nor planned.
 */
#include "tools/AppRemoval.h"

#include "cleanup/Cleaner.h"
#include "platform/AppBundle.h"
#include "platform/FileKind.h"
#include "platform/PropertyList.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"
#include "tools/LeftoverFinder.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// This is compared as a prefix of the lower-cased identifier, so identifiers that extend it are
// refused too.
constexpr char kOwnBundleID[] = "com.pellowin.vellumark";

// Hidden and system entries are listed as well, so a leftover isn't missed because of its flags.
const QDir::Filters kAllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// `base`/`relative` when every folder on the way from `base` is the user's own folder and not a
// link (the engine's rule for places it writes into): data places are never looked for outside
// the Library.
std::optional<QString> folderWithoutLinks(const QString &base, const QString &relative)
{
    // Each prefix is checked in turn, starting with the base. For example, base ~/Library with
    // "Preferences/ByHost" checks ~/Library, then ~/Library/Preferences, then
    // ~/Library/Preferences/ByHost. The first failure gives nothing.
    QString folder = base;
    if (!FileKind::isOwnFolder(folder))
        return std::nullopt;
    for (const QString &component : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + component;
        if (!FileKind::isOwnFolder(folder))
            return std::nullopt;
    }
    return folder;
}

// The dot required after the identifier keeps "com.a.app" from matching "com.a.application", while
// "com.a.app.helper" does match. Callers pass both sides lower-cased.
bool stemMatches(const QString &stem, const QString &id)
{
    return stem == id || stem.startsWith(id + QLatin1Char('.'));
}

// A display name used as a folder name must name one entry of that folder.
bool isPlainName(const QString &name)
{
    // Names shorter than three characters, names containing a slash or "..", and names starting
    // with a dot are refused, so the joined path stays one direct entry of the folder.
    return name.size() >= 3 && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."))
           && !name.startsWith(QLatin1Char('.'));
}

std::optional<QString> text(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    // Only a string value counts. A number or any other type under the key reads as absent, so
    // callers fall back to their next choice.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The program a launchd property list starts.
std::optional<QString> program(const QString &plist)
{
    const std::optional<QVariantMap> dictionary = PropertyList::readDictionary(plist);
    if (!dictionary)
        return std::nullopt;
    // Program takes precedence. Otherwise the first of ProgramArguments is taken, but only when
    // the list is non-empty and every element is a string.
    if (std::optional<QString> path = text(*dictionary, QStringLiteral("Program")))
        return path;
    const QVariant arguments = dictionary->value(QStringLiteral("ProgramArguments"));
    if (arguments.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = arguments.toList();
    const bool allText = std::all_of(list.cbegin(), list.cend(),
                                     [](const QVariant &value) { return value.typeId() == QMetaType::QString; });
    if (list.isEmpty() || !allText)
        return std::nullopt;
    return list.first().toString();
}

QString parentName(const QString &path)
{
    // Returns the name of the folder holding `path`; for example, ~/Library/Caches/x gives
    // "Caches" and a ByHost entry gives "ByHost". plan uses these names in its sentence.
    return QFileInfo(QFileInfo(path).path()).fileName();
}

} // namespace

std::optional<QString> AppRemoval::refusal(const QUrl &app, const std::optional<QString> &bundleID)
{
    if (!bundleID)
        return Text::tr("This doesn't look like an app: it has no bundle identifier.");
    // The identifier is compared lower-cased, so a mixed-case Apple prefix is still refused.
    // Anything under the system's /System/ folder is refused whatever its identifier.
    const QString id = bundleID->toLower();
    if (id.startsWith(QLatin1String("com.apple.")) || app.toLocalFile().startsWith(SystemPaths::path(QStringLiteral("/System/"))))
        return Text::tr("Apple's own apps are part of macOS and can't be removed here.");
    if (id.startsWith(QLatin1String(kOwnBundleID)))
        return Text::tr("Vellumark can't remove itself. Quit it and move it to the Trash, then follow the FAQ's steps "
                        "for its own data.");
    return std::nullopt;
}

QList<QUrl> AppRemoval::installedApps(const QString &home)
{
    QStringList candidates;
    for (const QString &folder : {SystemPaths::path(QStringLiteral("/Applications")), home + QStringLiteral("/Applications")}) {
        for (const QFileInfo &entry : QDir(folder).entryInfoList(kAllEntries, QDir::NoSort)) {
            // A bundle is recognised by its .app suffix alone. Any other folder is searched one
            // level deeper, so an app inside a vendor folder is found, but one nested further down
            // is not.
            if (entry.suffix() == QLatin1String("app")) {
                candidates.append(entry.filePath());
            } else if (entry.isDir()) {
                for (const QFileInfo &inner : QDir(entry.filePath()).entryInfoList(kAllEntries, QDir::NoSort)) {
                    if (inner.suffix() == QLatin1String("app"))
                        candidates.append(inner.filePath());
                }
            }
        }
    }
    QList<QUrl> apps;
    for (const QString &candidate : candidates) {
        const QUrl url = QUrl::fromLocalFile(candidate);
        // An app without an identifier is dropped here as well, because refusal refuses a missing
        // identifier.
        if (!refusal(url, AppBundle::identifier(candidate)))
            apps.append(url);
    }
    // Apps are ordered by file name without ".app", ignoring case, in the collator's locale order.
    // The sort is stable, so when names tie, the /Applications entry stays ahead of the home one.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&collator](const QUrl &a, const QUrl &b) {
        return collator.compare(QFileInfo(a.toLocalFile()).completeBaseName(), QFileInfo(b.toLocalFile()).completeBaseName()) < 0;
    });
    return apps;
}

std::optional<AppRemoval> AppRemoval::find(const QUrl &app, const QString &home, const QString &systemLibrary)
{
    const QString appPath = app.toLocalFile();
    const std::optional<QString> bundleID = AppBundle::identifier(appPath);
    // find refuses on its own, whatever produced the URL.
    if (!bundleID || refusal(app, bundleID))
        return std::nullopt;
    // If the bundle info is missing, every name key reads as absent. The name then falls back to
    // the file name without ".app", and the version stays empty.
    const QVariantMap info = AppBundle::info(appPath).value_or(QVariantMap());

    AppRemoval removal;
    removal.app = app;
    removal.bundleID = *bundleID;
    removal.name = text(info, QStringLiteral("CFBundleDisplayName"))
                       .value_or(text(info, QStringLiteral("CFBundleName")).value_or(QFileInfo(appPath).completeBaseName()));
    removal.version = text(info, QStringLiteral("CFBundleShortVersionString"));

    const QString id = bundleID->toLower();
    const QString library = home + QStringLiteral("/Library");
    // A set lists each path once, even when more than one rule below reaches it.
    QSet<QString> paths;
    // collect lists one Library subfolder and skips it entirely when folderWithoutLinks rejects
    // the way there. It keeps the entries whose lower-cased name passes `matches`.
    auto collect = [&](const QString &folder, auto matches) {
        const std::optional<QString> listed = folderWithoutLinks(library, folder);
        if (!listed)
            return;
        for (const QString &entry : QDir(*listed).entryList(kAllEntries, QDir::NoSort)) {
            if (matches(entry.toLower()))
                paths.insert(*listed + QLatin1Char('/') + entry);
        }
    };
    // In each leftover place, an entry must end with the place's suffix, and what precedes the
    // suffix must be the identifier, or the identifier followed by a dot and more. For example,
    // the suffix ".plist" with id "com.a.b" accepts both "com.a.b.plist" and
    // "com.a.b.helper.plist".
    for (const LeftoverFinder::Place &place : LeftoverFinder::places()) {
        const QString suffix = place.suffix.toLower();
        collect(place.folder, [&](const QString &n) {
            if (!n.endsWith(suffix))
                return false;
            return stemMatches(n.left(n.size() - suffix.size()), id);
        });
    }
    // The identifier is matched after a dot, either at the end or followed by another dot.
    // "abc.com.a.b" and "abc.com.a.b.shared" match, but a bare "com.a.b" does not.
    collect(QStringLiteral("Group Containers"), [&](const QString &n) {
        return n.endsWith(QLatin1Char('.') + id) || n.contains(QLatin1Char('.') + id + QLatin1Char('.'));
    });
    // Any name starting with the identifier and a dot is taken, for example "com.a.b.x.plist".
    // Cookies take only the exact file name, and Logs use the same stem rule as the places above.
    collect(QStringLiteral("Preferences/ByHost"), [&](const QString &n) { return n.startsWith(id + QLatin1Char('.')); });
    collect(QStringLiteral("Cookies"), [&](const QString &n) { return n == id + QStringLiteral(".binarycookies"); });
    collect(QStringLiteral("Logs"), [&](const QString &n) { return stemMatches(n, id); });

    // Entries named after the display name, in its exact case, are also taken from three folders.
    // A dangling link counts, which is why isSymLink is checked alongside exists.
    if (isPlainName(removal.name)) {
        for (const QString &folder : {QStringLiteral("Application Support"), QStringLiteral("Caches"), QStringLiteral("Logs")}) {
            const std::optional<QString> parent = folderWithoutLinks(library, folder);
            if (!parent)
                continue;
            const QString path = *parent + QLatin1Char('/') + removal.name;
            if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
                paths.insert(path);
        }
    }

    // Each folder carries the scope that LaunchItem::read is given for its files. The system-wide
    // folders come from `systemLibrary`, not from the home folder.
    const struct
    {
        QString folder;
        LaunchItem::Scope scope;
    } launchFolders[] = {
        {library + QStringLiteral("/LaunchAgents"), LaunchItem::Scope::User},
        {systemLibrary + QStringLiteral("/LaunchAgents"), LaunchItem::Scope::Agent},
        {systemLibrary + QStringLiteral("/LaunchDaemons"), LaunchItem::Scope::Daemon},
    };
    for (const auto &[folder, scope] : launchFolders) {
        for (const QString &entry : QDir(folder).entryList(kAllEntries, QDir::NoSort)) {
            if (QFileInfo(entry).suffix() != QLatin1String("plist"))
                continue;
            const QString plist = folder + QLatin1Char('/') + entry;
            const std::optional<LaunchItem> item = LaunchItem::read(plist, scope);
            if (!item)
                continue;
            const std::optional<QString> started = program(plist);
            // An item is kept when its lowered label starts with the identifier, or when its
            // program lies inside the bundle. The trailing slash stops "/Applications/Foo.app"
            // from matching a program under "/Applications/Foo.app2".
            if (item->label.toLower().startsWith(id) || (started && started->startsWith(appPath + QLatin1Char('/'))))
                removal.launchItems.append(*item);
        }
    }

    // Sorting the set's values gives the same ascending order on every run, whatever the hash
    // order. Each entry and the bundle are then measured with Cleaner::size.
    QStringList sorted = paths.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QString &path : sorted)
        removal.data.append({QUrl::fromLocalFile(path), Cleaner::size(path)});
    removal.appBytes = Cleaner::size(appPath);
    return removal;
}

// All launch items go into one step at the front. The byte total is the bundle plus every data
// entry; launch items add nothing to it.
CleanupPlan AppRemoval::plan() const
{
    QList<CleanupStep> steps;
    if (!launchItems.isEmpty())
        steps.append(Step::RemoveLaunchItems{launchItems});
    qint64 bytes = appBytes;
    QStringList folders;
    for (const Data &item : data) {
        steps.append(Step::Trash{item.url.toLocalFile()});
        bytes += item.bytes;
        // Each folder name is collected once for the sentence. For example, entries in Caches and
        // Preferences give "Caches, Preferences" after sorting.
        if (const QString folder = parentName(item.url.toLocalFile()); !folders.contains(folder))
            folders.append(folder);
    }
    steps.append(Step::TrashApp{app.toLocalFile()});
    std::sort(folders.begin(), folders.end());

    QString detail;
    // Four sentences cover whether data and launch items are each present or not. Only the folder
    // list is spelled out; launch items are mentioned as "startup items".
    if (data.isEmpty() && launchItems.isEmpty())
        detail = Text::fill(Text::tr("Move %@ to the Trash with everything it keeps. You can put it all back from the Trash "
                                     "until you empty it."), {name});
    else if (data.isEmpty())
        detail = Text::fill(Text::tr("Move %@ to the Trash with everything it keeps, and its startup items. You can put "
                                     "it all back from the Trash until you empty it."), {name});
    else if (launchItems.isEmpty())
        detail = Text::fill(Text::tr("Move %@ to the Trash with everything it keeps: %@. You can put it all back from "
                                     "the Trash until you empty it."), {name, folders.join(QStringLiteral(", "))});
    else
        detail = Text::fill(Text::tr("Move %@ to the Trash with everything it keeps: %@, and its startup items. You can "
                                     "put it all back from the Trash until you empty it."),
                            {name, folders.join(QStringLiteral(", "))});
    // The `quit` field names the app together with its bundle identifier as stated in the bundle,
    // not lower-cased.
    return CleanupPlan{
        .title = QStringLiteral("Remove ") + name,
        .detail = detail,
        .steps = steps,
        .quit = {QuitRequirement{name, {bundleID}}},
        .bytes = bytes,
    };
}
