/*
 * Collects candidate identifiers from the names of entries in a fixed set of Library folders,
 * drops those whose vendor has any installed app, asks the known-apps lookup once about the rest,
 * and turns the unknown ones into leftovers. Helper identifiers are folded into their parent
 * identifier before sizes are summed, and the result is ordered by bytes. The installed and
 * known-apps lookups are the finder's own function members: `live` supplies the system's, and
 * callers can supply their own. `plan` turns one leftover into Trash steps.
 */
#include "tools/LeftoverFinder.h"

#include "cleanup/Cleaner.h"
#include "platform/AppBundle.h"
#include "platform/RunningApps.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Passed to AppBundle::identifiersIn as the depth when searching the application folders.
constexpr int kWalkDepth = 4;

// The system's own prefix for its application-group containers.
const QString kSystemGroupPrefix = QStringLiteral("systemgroup.");

// The name of the folder that directly holds `path`.
QString parentName(const QString &path)
{
    // For "/Users/a/Library/Caches/com.x.app" the inner path is ".../Library/Caches" and the
    // result is "Caches"; `plan` uses it to name the folders in its detail text.
    return QFileInfo(QFileInfo(path).path()).fileName();
}

} // namespace

LeftoverFinder LeftoverFinder::live(const QString &homeFolder)
{
    // The lambda keeps its own copy of the folder, and the installed apps are looked up afresh on
    // each call of `installed`, not when the finder is made.
    return LeftoverFinder{
        homeFolder,
        [homeFolder] { return installedApps(homeFolder); },
        [](const QStringList &bundleIDs) { return AppBundle::known(bundleIDs); },
    };
}

const QList<LeftoverFinder::Place> &LeftoverFinder::places()
{
    // HTTPStorages appears twice, once for entries named by the identifier alone and once for
    // cookie files with the suffix, so one identifier can collect paths from both.
    static const QList<Place> table = {
        {QStringLiteral("Application Support"), {}},
        {QStringLiteral("Caches"), {}},
        {QStringLiteral("Containers"), {}},
        {QStringLiteral("Saved Application State"), QStringLiteral(".savedState")},
        {QStringLiteral("HTTPStorages"), {}},
        {QStringLiteral("HTTPStorages"), QStringLiteral(".binarycookies")},
        {QStringLiteral("WebKit"), {}},
        {QStringLiteral("Preferences"), QStringLiteral(".plist")},
    };
    return table;
}

const QStringList &LeftoverFinder::notApps()
{
    // Matched with startsWith against the lower-cased identifier, so an entry without a trailing
    // point matches any identifier that begins with it.
    static const QStringList prefixes = {
        QStringLiteral("org.swift."), QStringLiteral("org.sparkle-project."), QStringLiteral("com.bugsnag."),
        QStringLiteral("io.sentry."), QStringLiteral("com.crashlytics."), QStringLiteral("com.charcoaldesign."),
        QStringLiteral("org.python."), QStringLiteral("org.nodejs."), QStringLiteral("org.cocoapods."),
        QStringLiteral("com.github.carthage"), QStringLiteral("org.mozilla.updater"),
        QStringLiteral("com.google.keystone"), QStringLiteral("com.microsoft.autoupdate"),
    };
    return prefixes;
}

std::optional<QString> LeftoverFinder::bundleID(const QString &name, const QString &suffix)
{
    // At least three point-separated parts, so "com.example.app" matches and "com.example" does
    // not; the first part allows no underscore, later parts do.
    static const QRegularExpression identifier(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9][A-Za-z0-9-]*(\\.[A-Za-z0-9][A-Za-z0-9_-]*){2,}")));
    // Checked against the name as found, before lower-casing, so only ten capitals or digits
    // followed by a point match.
    static const QRegularExpression teamPrefix(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9]{10}\\..*")));

    QString base = name;
    // An entry in a place without a suffix is still refused when it ends in another place's
    // suffix, so "com.x.app.plist" under Application Support is not taken as the identifier
    // "com.x.app.plist".
    if (suffix.isEmpty()) {
        for (const Place &place : places()) {
            if (!place.suffix.isEmpty() && name.endsWith(place.suffix))
                return std::nullopt;
        }
    } else {
        if (!name.endsWith(suffix))
            return std::nullopt;
        // For "com.x.app.plist" in Preferences the base becomes "com.x.app".
        base.chop(suffix.size());
    }
    if (!identifier.match(base).hasMatch())
        return std::nullopt;
    const QString id = base.toLower();
    if (id.startsWith(QLatin1String("com.apple.")) || id.startsWith(QLatin1String("group."))
        || id.startsWith(kSystemGroupPrefix))
        return std::nullopt;
    if (teamPrefix.match(base).hasMatch())
        return std::nullopt;
    // The maker's own apps, and frameworks that keep data under their own identifiers.
    if (id.startsWith(QLatin1String("com.pellowin.")))
        return std::nullopt;
    for (const QString &prefix : notApps()) {
        if (id.startsWith(prefix))
            return std::nullopt;
    }
    return id;
}

QString LeftoverFinder::vendor(const QString &bundleID)
{
    // Lower-cased and cut to its first two parts: "Com.Example.App.Helper" gives "com.example";
    // empty parts from doubled points are skipped.
    return bundleID.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts).mid(0, 2).join(QLatin1Char('.'));
}

QMap<QString, QStringList> LeftoverFinder::mergingHelpers(const QMap<QString, QStringList> &found)
{
    QStringList ids = found.keys();
    // Shorter identifiers come first, so a parent is already in `byLowered` when its helpers are
    // reached; the stable sort keeps the map's ascending order among equal lengths.
    std::stable_sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.size() < b.size(); });
    QMap<QString, QStringList> merged;
    QHash<QString, QString> byLowered;  // the merged identifiers, lower-cased
    for (const QString &id : ids) {
        const QString lowered = id.toLower();
        QString target = id;
        // The longest parent is the one whose name ends at the last possible dot.
        for (qsizetype dot = lowered.lastIndexOf(QLatin1Char('.')); dot > 0;
             dot = lowered.lastIndexOf(QLatin1Char('.'), dot - 1)) {
            // For "com.x.app.helper" the prefixes tried are "com.x.app", then "com.x"; the first
            // that is already a merge target takes the paths. Helpers are never inserted, so
            // "com.x.app.helper.agent" also lands on "com.x.app".
            if (const auto parent = byLowered.constFind(lowered.left(dot)); parent != byLowered.cend()) {
                target = *parent;
                break;
            }
        }
        // Only an identifier with no parent among the targets becomes a target itself; its paths
        // go under its own key.
        if (target == id)
            byLowered.insert(lowered, id);
        merged[target] += found.value(id);
    }
    return merged;
}

QSet<QString> LeftoverFinder::installedApps(const QString &home)
{
    // Running apps count as installed even when they are outside the application folders.
    QSet<QString> ids = RunningApps::bundleIDs();
    ids.unite(AppBundle::identifiersIn(AppBundle::applicationFolders(home), kWalkDepth));
    return ids;
}

QList<Leftover> LeftoverFinder::find() const
{
    const QString library = home + QStringLiteral("/Library");
    QMap<QString, QStringList> candidates;
    for (const Place &place : places()) {
        const QString folder = library + QLatin1Char('/') + place.folder;
        // Hidden and system entries are listed too, in no order, since paths are sorted later; an
        // absent or unreadable folder gives an empty list.
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString &name : names) {
            if (const std::optional<QString> id = bundleID(name, place.suffix))
                candidates[*id].append(folder + QLatin1Char('/') + name);
        }
    }

    // With no installed lookup no vendor counts as installed, so every candidate goes on to the
    // known-apps lookup.
    const QSet<QString> installedIDs = installed ? installed() : QSet<QString>();
    const QHash<QString, QString> downloadLog = AppNames::fromDownloadLog(home);
    QSet<QString> installedVendors;
    for (const QString &id : installedIDs)
        installedVendors.insert(vendor(id));

    // The vendor test first: the system is asked only about candidates of vendors with nothing installed.
    QStringList remaining;
    // A candidate is kept only when no installed app shares its first two parts, so data of a
    // vendor with anything installed is never offered.
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (!installedVendors.contains(vendor(it.key())))
            remaining.append(it.key());
    }
    // Returning here also skips the known-apps lookup entirely.
    if (remaining.isEmpty())
        return {};
    // A search that can't tell installed apps from deleted ones offers nothing rather than guess.
    const std::optional<QSet<QString>> knownIDs = knownApps ? knownApps(remaining) : std::nullopt;
    if (!knownIDs)
        return {};
    QMap<QString, QStringList> gone;
    for (const QString &id : remaining) {
        if (!knownIDs->contains(id))
            gone.insert(id, candidates.value(id));
    }

    QList<Leftover> leftovers;
    const QMap<QString, QStringList> merged = mergingHelpers(gone);
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        QStringList paths = it.value();
        std::sort(paths.begin(), paths.end());
        // The merged key is the main identifier; the name comes from AppNames::resolve with the
        // download log.
        Leftover leftover{it.key(), {}, 0, AppNames::resolve(it.key(), downloadLog)};
        for (const QString &path : paths) {
            leftover.locations.append(QUrl::fromLocalFile(path));
            leftover.bytes += Cleaner::size(path);
        }
        leftovers.append(leftover);
    }
    // Stable, so leftovers of equal size keep the map's ascending identifier order.
    std::stable_sort(leftovers.begin(), leftovers.end(),
                     [](const Leftover &a, const Leftover &b) { return a.bytes > b.bytes; });
    return leftovers;
}

CleanupPlan LeftoverFinder::plan(const Leftover &leftover)
{
    // An empty resolved name falls back to one guessed from the identifier.
    const QString name = leftover.appName.name.isEmpty() ? AppNames::guess(leftover.bundleID) : leftover.appName.name;
    QStringList folders;
    QList<CleanupStep> steps;
    for (const QUrl &location : leftover.locations) {
        // Each location adds its parent folder's name, such as "Caches", in the same order as the
        // Trash steps.
        folders.append(parentName(location.toLocalFile()));
        steps.append(Step::Trash{location.toLocalFile()});
    }
    return CleanupPlan{
        .title = name + QStringLiteral(" (") + leftover.bundleID + QLatin1Char(')'),
        .detail = Text::fill(Text::tr("Data left by an app that is no longer installed: %@. It goes to the Trash."),
                             {folders.join(QStringLiteral(", "))}),
        .steps = steps,
        .bytes = leftover.bytes,
    };
}
