/*
 * Turns a bundle identifier into a display name by trying four sources in turn: the built-in table
 * with exact case, the same table keyed in lower case, a lower-cased map read from the download
 * log, and a guess built from the identifier's dot-separated labels. Both lookup tables are built
 * once, on first use, from knownRows(). fromDownloadLog queries a copy of the quarantine database
 * through the sqlite3 tool, and its map is handed to resolve. guess picks one label and passes it
 * to words for spacing and capitals.
 */
#include "tools/AppNames.h"

#include "platform/GuardedFile.h"
#include "platform/ProcessRunner.h"
#include "platform/TemporaryFolder.h"
#include "platform/TextLines.h"
#include "platform/ToolPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace AppNames {

namespace {

// With lower-cased keys, resolve can match identifiers whose case differs from the table's. If two
// rows differ only by case, the later row's name wins because insert overwrites.
const QHash<QString, QString> &knownIgnoringCase()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> lowered;
        for (const auto &[id, name] : knownRows())
            lowered.insert(QString::fromLatin1(id).toLower(), QString::fromUtf8(name));
        return lowered;
    }();
    return table;
}

// These labels name the platform or the kind of program, so guess skips them when picking a name.
// The match ignores case, so "MacOS" counts too.
bool isNoise(const QString &label)
{
    static const QStringList noise = {
        QStringLiteral("mac"), QStringLiteral("macos"), QStringLiteral("osx"), QStringLiteral("app"),
        QStringLiteral("desktop"), QStringLiteral("client"), QStringLiteral("application"), QStringLiteral("helper"),
    };
    return noise.contains(label.toLower());
}

} // namespace

const QHash<QString, QString> &known()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> map;
        for (const auto &[id, name] : knownRows())
            map.insert(QString::fromLatin1(id), QString::fromUtf8(name));
        return map;
    }();
    return table;
}

Name resolve(const QString &bundleID, const QHash<QString, QString> &downloadLog)
{
    if (const auto exact = known().constFind(bundleID); exact != known().cend())
        return {*exact, Source::known};
    const QString lowered = bundleID.toLower();
    if (const auto folded = knownIgnoringCase().constFind(lowered); folded != knownIgnoringCase().cend())
        return {*folded, Source::known};
    // fromDownloadLog lower-cases its keys, so the lowered identifier is the lookup key. An empty
    // recorded name falls through to the guess.
    if (const QString logged = downloadLog.value(lowered); !logged.isEmpty())
        return {logged, Source::downloadLog};
    return {guess(bundleID), Source::guessed};
}

QHash<QString, QString> fromDownloadLog(const QString &home)
{
    QHash<QString, QString> names;
    const QString database = home + QStringLiteral("/Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2");
    if (!QFileInfo(database).isReadable())
        return names;
    // The log is open in a system process; a private copy is read instead.
    const TemporaryFolder folder(QStringLiteral("vellumark-names-"));
    const QString copy = folder.filePath(QStringLiteral("QuarantineEventsV2"));
    // A folder that couldn't be made or a failed copy gives an empty map, the same as an
    // unreadable log.
    if (!folder.made() || !GuardedFile::copyDatabase(database, copy))
        return names;
    const ProcessRunner::Options options{.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true, .limit = ToolUse::SqliteRead};
    // The ASCII unit separator splits the columns, so commas or pipes inside an agent name stay in
    // the name. A line that still splits into other than two pieces is skipped.
    const QChar separator(0x1F);
    // "-init" with an empty file keeps the user's ~/.sqliterc from changing what the tool prints.
    const ProcessResult result = ProcessRunner::run(
        ToolPaths::path(Tool::Sqlite3),
        {QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-separator"), QString(separator), copy,
         QStringLiteral("SELECT LSQuarantineAgentBundleIdentifier, LSQuarantineAgentName FROM LSQuarantineEvent "
                        "WHERE LSQuarantineAgentBundleIdentifier IS NOT NULL GROUP BY 1;")},
        options);
    // If the tool couldn't run, no names are returned at all. GROUP BY 1 gives one row per
    // identifier; two identifiers that differ only in case collapse to one key below, and the
    // later row wins.
    if (!result.ran())
        return names;
    for (const QString &line : TextLines::split(result.out)) {
        const QStringList pieces = line.split(separator);
        if (pieces.size() == 2)
            names.insert(pieces.at(0).toLower(), pieces.at(1));
    }
    return names;
}

// An empty label, or one made only of separators, gives an empty result, which guess checks for.
// Only the first letter of each piece is raised, so "zoom" gives "Zoom" and "abc" gives "ABC".
QString words(const QString &label)
{
    // A space goes only between a lower-case letter and a following capital, so a run of capitals
    // stays joined: "PDFViewer" is returned unchanged.
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    QString spaced = label;
    spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    spaced.replace(camel, QStringLiteral("\\1 \\2"));
    QStringList pieces = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() == 1 && pieces.first().size() <= 3)
        return pieces.first().toUpper();
    for (QString &piece : pieces)
        piece[0] = piece.at(0).toUpper();
    return pieces.join(QLatin1Char(' '));
}

// Example: "com.example.Foo.helper" gives the labels [com, example, Foo, helper] and the vendor
// "example". The loop skips "helper" as noise and picks "Foo", which words turns into "FOO".
// Because the label is three characters or fewer, the vendor is added in front, and the result is
// "Example FOO".
QString guess(const QString &bundleID)
{
    // Ten capitals or digits at the end of the chosen label are removed. A label made only of them
    // becomes empty, which leaves the vendor alone as the name.
    static const QRegularExpression team(QStringLiteral("[A-Z0-9]{10}$"));
    QStringList labels = bundleID.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (!labels.isEmpty() && labels.first() == QLatin1String("maccatalyst"))
        labels.removeFirst();
    const QString vendor = labels.size() >= 3 ? labels.at(1) : QString();

    QString label;
    // The walk runs from the end, so the last label that is neither noise nor a single character
    // wins. It stops at index 1, so the first label is never chosen here.
    for (qsizetype i = labels.size() - 1; i >= 1 && label.isEmpty(); --i) {
        if (!isNoise(labels.at(i)) && labels.at(i).size() > 1)
            label = labels.at(i);
    }
    // If every label was skipped, the last label is used even when it is noise. If there are no
    // labels at all (an empty identifier or only dots), the whole identifier is used.
    if (label.isEmpty())
        label = labels.isEmpty() ? bundleID : labels.last();
    label.remove(team);

    QString name = words(label);
    // The vendor is the second label, and it exists only when there are three or more labels. It
    // is prefixed only when it differs from the short label ignoring case.
    if (label.size() <= 3 && !vendor.isEmpty() && vendor.toLower() != label.toLower())
        name = name.isEmpty() ? words(vendor) : words(vendor) + QLatin1Char(' ') + name;
    return name.isEmpty() ? bundleID : name;
}

} // namespace AppNames
