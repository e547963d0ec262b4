/*
 * Finds app bundles and their identifiers on disk, and asks the system which identifiers it has an
 * app for. info and identifier read a bundle's Info.plist. identifiersIn walks folders for .app
 * entries. registered parses the registry dump that lsregister prints, and known combines that
 * list with Spotlight queries through mdfind, asked only about identifiers the registry did not
 * list. Every identifier that known and registered return is lower-cased.
 */
#include "platform/AppBundle.h"

#include "platform/ProcessRunner.h"
#include "platform/PropertyList.h"
#include "platform/SystemPaths.h"
#include "platform/TextLines.h"
#include "platform/ToolPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace AppBundle {

namespace {

// Identifiers per Spotlight query: keeps each argument well below the system's limits.
constexpr qsizetype kPerQuery = 100;

// Only such identifiers go into a query; anything else could change what it asks.
bool isPlainIdentifier(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return plain.match(id).hasMatch();
}

// Joins one case-insensitive equality term per identifier with "||", so a single mdfind run
// answers a whole batch. Only identifiers that pass isPlainIdentifier reach it.
QString query(const QStringList &ids)
{
    QStringList terms;
    for (const QString &id : ids)
        terms.append(QStringLiteral("kMDItemCFBundleIdentifier == \"%1\"c").arg(id));
    return terms.join(QStringLiteral(" || "));
}

} // namespace

std::optional<QVariantMap> info(const QString &app)
{
    return PropertyList::readDictionary(app + QStringLiteral("/Contents/Info.plist"));
}

std::optional<QString> identifier(const QString &app)
{
    const std::optional<QVariantMap> dictionary = info(app);
    if (!dictionary)
        return std::nullopt;
    const QVariant id = dictionary->value(QStringLiteral("CFBundleIdentifier"));
    // A missing key, or a value of another type such as a number, gives nothing rather than
    // converted text.
    if (id.typeId() != QMetaType::QString)
        return std::nullopt;
    return id.toString();
}

std::optional<QUrl> appURL(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    QString path = url.toLocalFile();
    // Trailing slashes are stripped but a lone "/" is kept: "/Applications/Name.app/" becomes
    // "/Applications/Name.app".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QFileInfo(path).suffix() != QLatin1String("app"))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

QSet<QString> identifiersIn(const QStringList &folders, int depth)
{
    QSet<QString> ids;
    for (const QString &root : folders) {
        // Each root is walked depth-first with its own stack of (folder, level) pairs. With depth
        // 2, "Utilities" below a root is entered at level 1 and its .app entries are read, while
        // folders below it are not entered.
        QList<std::pair<QString, int>> pending{{root, 0}};
        while (!pending.isEmpty()) {
            const auto [folder, level] = pending.takeLast();
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo &entry : entries) {
                // A .app entry is read and never pushed, so the walk never descends into a bundle.
                if (entry.suffix() == QLatin1String("app")) {
                    if (const std::optional<QString> id = identifier(entry.filePath()))
                        ids.insert(*id);
                } else if (level + 1 < depth && entry.isDir() && !entry.isSymLink()) {
                    pending.append({entry.filePath(), level + 1});
                }
            }
        }
    }
    return ids;
}

QStringList applicationFolders(const QString &home)
{
    return {SystemPaths::path(QStringLiteral("/Applications")), SystemPaths::path(QStringLiteral("/System/Applications")),
            SystemPaths::path(QStringLiteral("/System/Library/CoreServices")), home + QStringLiteral("/Applications")};
}

std::optional<QSet<QString>> registered()
{
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Lsregister), {QStringLiteral("-dump")},
                                                    {.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true, .limit = ToolUse::Lsregister});
    if (!result.started || result.status != 0)
        return std::nullopt;
    // Each record names its bundle on a line "identifier:   com.example.app (0x1a2b)".
    static const QLatin1String key("identifier:");
    QSet<QString> ids;
    for (QStringView line : QStringView(result.out).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.startsWith(key))
            continue;
        const QStringView value = line.mid(key.size()).trimmed();
        const QStringView id = value.left(value.indexOf(QLatin1Char(' ')));
        // Identifiers are lower-cased here so that known can compare them case-insensitively.
        if (!id.isEmpty())
            ids.insert(id.toString().toLower());
    }
    return ids.isEmpty() ? std::nullopt : std::optional(ids);
}

std::optional<QSet<QString>> known(const QStringList &bundleIDs)
{
    // With nothing asked, nothing is run and an empty set is the answer.
    if (bundleIDs.isEmpty())
        return QSet<QString>();
    const std::optional<QSet<QString>> listed = registered();
    if (!listed)
        return std::nullopt;
    QSet<QString> found;
    // Dedup is by lower-cased identifier, while asked keeps each identifier's first spelling for
    // the query. Identifiers that fail isPlainIdentifier and are not listed never reach found.
    QSet<QString> wanted;  // plain identifiers the registry does not list
    QStringList asked;
    for (const QString &id : bundleIDs) {
        const QString lowered = id.toLower();
        if (listed->contains(lowered)) {
            found.insert(lowered);
        } else if (isPlainIdentifier(id) && !wanted.contains(lowered)) {
            wanted.insert(lowered);
            asked.append(id);
        }
    }
    const QString mdfind = ToolPaths::path(Tool::Mdfind);
    // Without a usable mdfind the registry's answer stands alone.
    if (asked.isEmpty() || !QFileInfo(mdfind).isExecutable())
        return found;
    const ProcessRunner::Options options{.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true, .limit = ToolUse::Mdfind};
    // Batches of kPerQuery: 250 identifiers give three runs covering 0–99, 100–199 and 200–249.
    for (qsizetype start = 0; start < asked.size(); start += kPerQuery) {
        const ProcessResult result = ProcessRunner::run(mdfind, {query(asked.mid(start, kPerQuery))}, options);
        // A query cut short may have missed an app it was asked about, which would then count as
        // deleted: nothing can be told. One that could not start is a Spotlight not there.
        if (result.crashed || result.timedOut)
            return std::nullopt;
        if (!result.started)
            continue;
        for (const QString &path : TextLines::split(result.out)) {
            // Each path Spotlight returns is checked against its own Info.plist, and only
            // identifiers that were asked for count.
            const std::optional<QString> id = identifier(path);
            if (id && wanted.contains(id->toLower()))
                found.insert(id->toLower());
        }
    }
    return found;
}

} // namespace AppBundle
