/*
 * Removes sites from the browsers' secure-site lists. forget sends a file to forgetFirefox, which
 * keeps the lines whose host is off the sites, or to forgetChrome, which keeps the "sts" entries
 * whose hashed host matches none of the sites' names. Both read through GuardedFile and pass the
 * removed count to finish, which replaces the file in one step only when something goes and it
 * isn't a dry run. names and chromeHash turn a site into the hashed forms Chromium stores.
 */
#include "cleanup/SecureSites.h"

#include "platform/EnumText.h"
#include "platform/GuardedFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringDecoder>

#include <functional>
#include <limits>

namespace {

using Result = std::variant<int, CleanupError>;

std::variant<QByteArray, CleanupError> readAll(const QString &path)
{
    // GuardedFile's error text becomes a tool CleanupError, so callers see one error type.
    auto bytes = GuardedFile::readAll(path);
    if (const QString *error = std::get_if<QString>(&bytes))
        return CleanupError::tool(*error);
    return std::get<QByteArray>(std::move(bytes));
}

// Replaces the file in one step, so a failure leaves the old list whole.
std::optional<CleanupError> writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return CleanupError::tool(file.errorString());
    return std::nullopt;
}

// The count, after writing `bytes` unless nothing goes or it is a dry run.
Result finish(const QString &path, qsizetype removed, bool dryRun, const std::function<QByteArray()> &bytes)
{
    // The new contents come from a callable, so they are only built when a write happens; a dry
    // run or nothing removed leaves the file untouched.
    if (removed > 0 && !dryRun) {
        if (std::optional<CleanupError> error = writeAtomically(path, bytes()))
            return *error;
    }
    // The count is capped at the largest int rather than wrapping.
    return int(std::min<qsizetype>(removed, std::numeric_limits<int>::max()));
}

// A host is on a site when equal to it or ending in a dot plus it: "a.example.com" is on
// "example.com", "badexample.com" isn't. Callers lower-case the host; sites are compared as given.
bool onSite(const QString &host, const QStringList &sites)
{
    return std::any_of(sites.cbegin(), sites.cend(),
                       [&](const QString &site) { return host == site || host.endsWith(u'.' + site); });
}

Result forgetFirefox(const QStringList &sites, const QString &path, bool dryRun)
{
    const auto read = readAll(path);
    if (const CleanupError *error = std::get_if<CleanupError>(&read))
        return *error;
    // Strict decoding: any byte that isn't UTF-8 fails the whole file with an error and leaves it
    // as it was.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(std::get<QByteArray>(read));
    if (decoder.hasError())
        return CleanupError::tool(QFileInfo(path).fileName() + QStringLiteral(": not UTF-8 text"));

    const QStringList lines = text.split(u'\n');
    QStringList kept;
    for (const QString &line : lines) {
        // The host is the first non-empty piece before a colon, lower-cased: "a.example.com:rest"
        // gives "a.example.com". An empty line has no pieces and gives an empty host.
        const QStringList pieces = line.split(u':', Qt::SkipEmptyParts);
        const QString host = pieces.isEmpty() ? QString() : pieces.constFirst().toLower();
        if (!onSite(host, sites))
            kept.append(line);
    }
    // Splitting on newlines leaves a final empty piece after a trailing newline, and joining
    // restores it, so kept lines keep the file's ending.
    return finish(path, lines.size() - kept.size(), dryRun, [&] { return kept.join(u'\n').toUtf8(); });
}

Result forgetChrome(const QStringList &sites, const QString &path, const QStringList &alsoSeen, bool dryRun)
{
    const auto read = readAll(path);
    if (const CleanupError *error = std::get_if<CleanupError>(&read))
        return *error;
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(std::get<QByteArray>(read), &parse);
    // Broken JSON is an error, while valid JSON of another layout (not an object, no "sts" array,
    // or any entry that isn't an object) counts 0 and leaves the file as it is.
    if (parse.error != QJsonParseError::NoError)
        return CleanupError::tool(parse.errorString());
    if (!document.isObject())
        return 0;
    QJsonObject top = document.object();
    const QJsonValue sts = top.value(QStringLiteral("sts"));
    if (!sts.isArray())
        return 0;
    const QJsonArray entries = sts.toArray();
    if (!std::all_of(entries.begin(), entries.end(), [](const QJsonValue &entry) { return entry.isObject(); }))
        return 0;

    // Every name of every site is hashed; an entry goes when its "host" equals one of these
    // hashes.
    QSet<QString> hashes;
    for (const QString &site : sites) {
        for (const QString &name : SecureSites::names(site, alsoSeen)) {
            if (const std::optional<QString> hash = SecureSites::chromeHash(name))
                hashes.insert(*hash);
        }
    }
    QJsonArray kept;
    for (const QJsonValue &entry : entries) {
        if (!hashes.contains(entry.toObject().value(QStringLiteral("host")).toString()))
            kept.append(entry);
    }
    // The "sts" array is only replaced inside the callable, so a dry run never changes the
    // document.
    return finish(path, entries.size() - kept.size(), dryRun, [&] {
        top.insert(QStringLiteral("sts"), kept);
        return QJsonDocument(top).toJson(QJsonDocument::Compact);
    });
}

} // namespace

namespace SecureSites {

// The text form of a format, found through EnumText::raw in the table below.
QString rawValue(Format format)
{
    struct Row
    {
        Format value;
        QLatin1StringView raw;
    };
    static constexpr Row kFormats[] = {
        {Format::Chrome, QLatin1StringView("chrome")},
        {Format::Firefox, QLatin1StringView("firefox")},
    };
    return EnumText::raw(kFormats, format);
}

QSet<QString> names(const QString &site, const QStringList &alsoSeen)
{
    QSet<QString> result(alsoSeen.cbegin(), alsoSeen.cend());
    for (const char *prefix : {"", "www.", "m.", "mobile.", "accounts.", "login.", "app."})
        result.insert(QLatin1String(prefix) + site);
    return result;
}

std::optional<QString> chromeHash(const QString &host)
{
    QByteArray wire;
    for (const QString &label : host.toLower().split(u'.', Qt::SkipEmptyParts)) {
        const QByteArray bytes = label.toUtf8();
        // A label's length has to fit the single byte before it, so longer labels give no hash.
        if (bytes.size() > 255)
            return std::nullopt;
        wire += char(bytes.size());
        wire += bytes;
    }
    wire += '\0';
    return QString::fromLatin1(QCryptographicHash::hash(wire, QCryptographicHash::Sha256).toBase64());
}

std::variant<int, CleanupError> forget(const QStringList &sites, const QString &file, Format format,
                                       const QStringList &alsoSeen, bool dryRun)
{
    // A missing file counts 0 without being read, so a browser that never kept a list isn't an
    // error.
    if (!QFileInfo::exists(file))
        return 0;
    return format == Format::Firefox ? forgetFirefox(sites, file, dryRun) : forgetChrome(sites, file, alsoSeen, dryRun);
}

} // namespace SecureSites
