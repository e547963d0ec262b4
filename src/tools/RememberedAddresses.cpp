/*
 * Reads the addresses that apps suggest by copying the recents store into a private temporary
 * folder, running sqlite3 read-only on the copy, and turning each output line into a
 * RememberedAddress. Each line carries five fields joined by a control character. parse splits
 * them, maps the bundle identifiers to app names and turns the last date into a time. forgetting
 * builds the SQL that deletes chosen addresses by first collecting their recent ids in a temp
 * table and then deleting the rows that use those ids. plan wraps that edit with a restart of
 * recentsd.
 */
#include "tools/RememberedAddresses.h"

#include "platform/GuardedFile.h"
#include "platform/ProcessRunner.h"
#include "platform/TemporaryFolder.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "platform/ToolPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace RememberedAddresses {

namespace {

using namespace Qt::StringLiterals;

// A control character separates the fields. A name or address that contains it splits into more
// than five fields, and parse then drops that line.
const QChar kSeparator(0x1F);

// There is one row per address as folded by lower(). max(display_name) picks one name from the
// grouped rows, group_concat(DISTINCT) gives the comma-joined bundle identifiers that parse
// splits, and rows with an empty or null address never appear.
const QString kQuery = u"SELECT c.address, ifnull(max(c.display_name), ''), ifnull(c.kind, ''), max(r.last_date), "
                       u"group_concat(DISTINCT r.bundle_identifier)\n"
                       u"FROM contacts c JOIN recents r ON r.ROWID = c.recent_id\n"
                       u"WHERE ifnull(c.address, '') <> '' GROUP BY lower(c.address) ORDER BY max(r.last_date) DESC;"_s;

// Matched after lower-casing. Both messaging identifiers map to "Messages", so parse's
// deduplication lists that app once.
constexpr struct
{
    const char16_t *bundleID;  // lower case
    const char16_t *name;
} kAppNames[] = {
    {u"com.apple.mail", u"Mail"},
    {u"com.apple.mobilesms", u"Messages"},
    {u"com.apple.messages", u"Messages"},
    {u"com.apple.facetime", u"FaceTime"},
    {u"com.apple.mobilephone", u"Phone"},
};

QString quotedList(const QStringList &addresses)
{
    QStringList quoted;
    quoted.reserve(addresses.size());
    for (const QString &address : addresses) {
        QString folded = RememberedAddress::fold(address);
        folded.replace(u'\'', u"''"_s);
        quoted.append(u'\'' + folded + u'\'');
    }
    return quoted.join(u", "_s);
}

} // namespace

std::optional<QList<RememberedAddress>> read(const QString &home)
{
    const QString store = QDir(home).filePath(QLatin1String(kStore));
    const QFileInfo info(store);
    // A missing or unreadable store gives nothing rather than an empty list, so a caller can tell
    // "cannot read" from "no addresses".
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    // The private copy: a folder only this user can open, gone when the read ends however it ends.
    const TemporaryFolder folder{QLatin1String(kCopyFolderPrefix)};
    const QString copy = folder.filePath(u"Recents"_s);
    // Without a copy of the store the tool would fail on the missing file: the same answer.
    if (!folder.made() || !GuardedFile::copyDatabase(store, copy))
        return std::nullopt;
    // "-init" with an empty file keeps the user's ~/.sqliterc from changing what the tool prints.
    const ProcessResult result = ProcessRunner::run(
        ToolPaths::path(Tool::Sqlite3),
        {u"-init"_s, u"/dev/null"_s, u"-readonly"_s, u"-separator"_s, QString(kSeparator), copy, kQuery},
        {.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true, .limit = ToolUse::SqliteRead});
    // A tool that did not start, crashed or exited non-zero gives nothing. Its error output was
    // discarded, so no reason is kept.
    if (!result.started || result.crashed || result.status != 0)
        return std::nullopt;
    QList<RememberedAddress> addresses;
    for (const QString &line : TextLines::split(result.out)) {
        // Lines that do not parse are skipped, so one odd row does not fail the whole read.
        if (std::optional<RememberedAddress> address = parse(line))
            addresses.append(*std::move(address));
    }
    return addresses;
}

std::optional<RememberedAddress> parse(const QString &line)
{
    const QStringList fields = line.split(kSeparator);
    // An empty address is rejected as well as a wrong field count.
    if (fields.size() != 5 || fields[0].isEmpty())
        return std::nullopt;
    QStringList apps;
    // Apps are deduplicated by display name, not by identifier. For example,
    // "com.apple.MobileSMS,com.apple.messages" yields just ["Messages"].
    for (const QString &bundleID : fields[4].split(u',', Qt::SkipEmptyParts)) {
        const QString name = appName(bundleID);
        if (!apps.contains(name))
            apps.append(name);
    }
    std::sort(apps.begin(), apps.end());
    return RememberedAddress{fields[0], fields[1], fields[2], lastUsed(fields[3]), apps};
}

std::optional<QDateTime> lastUsed(const QString &field)
{
    bool ok = false;
    const double value = field.toDouble(&ok);
    // This rejects non-numbers (an empty field from a null date included), infinities, NaN, and
    // text with surrounding blanks.
    if (!ok || !std::isfinite(value) || field.trimmed() != field)
        return std::nullopt;
    static const QDateTime unixEpoch(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // The value's size picks the epoch. 1.7e12 is read as milliseconds since 1970, 1.7e9 as
    // seconds since 1970, and 7e8 as seconds since 2001.
    if (value > 1e11)
        return unixEpoch.addMSecs(std::llround(value));
    if (value > 1.3e9)
        return unixEpoch.addMSecs(std::llround(value * 1000));
    return referenceDate.addMSecs(std::llround(value * 1000));
}

QString appName(const QString &bundleID)
{
    const QString lower = bundleID.toLower();
    for (const auto &row : kAppNames) {
        if (lower == QStringView(row.bundleID))
            return QString::fromUtf16(row.name);
    }
    // An unknown identifier falls back to its last dot-separated label, with its case kept:
    // "org.example.Thing" gives "Thing". An identifier with no labels at all comes back unchanged.
    const QStringList labels = bundleID.split(u'.', Qt::SkipEmptyParts);
    return labels.isEmpty() ? bundleID : labels.last();
}

Forgetting forgetting(const QStringList &addresses)
{
    const QString list = quotedList(addresses);
    const QStringList recentsAndContacts{u"recents"_s, u"contacts"_s};
    // The temp table is dropped first so that ids left from an earlier run cannot join this one.
    // The ids are collected before any delete because the lookup reads contacts rows that a later
    // step removes. The count query counts how many distinct folded addresses of the list remain.
    return {
        .changes = {
            {u"DROP TABLE IF EXISTS temp.gone_r;"_s, {}},
            {u"CREATE TEMP TABLE gone_r AS SELECT DISTINCT recent_id AS id FROM contacts WHERE lower(address) IN ("_s
                 + list + u");"_s,
             recentsAndContacts},
            {u"DELETE FROM metadata WHERE recent_id IN (SELECT id FROM gone_r);"_s, recentsAndContacts + QStringList{u"metadata"_s}},
            {u"DELETE FROM contacts WHERE recent_id IN (SELECT id FROM gone_r);"_s, recentsAndContacts},
            {u"DELETE FROM recents WHERE ROWID IN (SELECT id FROM gone_r);"_s, recentsAndContacts},
        },
        .count = {{u"SELECT count(DISTINCT lower(address)) FROM contacts WHERE lower(address) IN ("_s + list + u");"_s,
                   recentsAndContacts}},
    };
}

CleanupPlan plan(const QStringList &addresses, const QString &home)
{
    // A single address is titled by itself, and several are titled by their count.
    const bool one = addresses.size() == 1;
    const Forgetting edit = forgetting(addresses);
    return CleanupPlan{
        .title = one ? u"Forget "_s + addresses.first()
                     : u"Forget %1 remembered addresses"_s.arg(addresses.size()),
        .detail = one ? Text::tr("Remove this address from the ones Mail, Messages and other apps suggest as you type. "
                                 "Your contacts, emails and messages stay. The list is backed up for a week first.")
                      : Text::tr("Remove these addresses from the ones Mail, Messages and other apps suggest as you "
                                 "type. Your contacts, emails and messages stay. The list is backed up for a week first."),
        .steps = {Step::EditDatabase{QDir(home).filePath(QLatin1String(kStore)), edit.changes, edit.count},
                  Step::RestartProcess{u"recentsd"_s}},
        .quit = {{u"Mail"_s, {u"com.apple.mail"_s}}, {u"Messages"_s, {u"com.apple.MobileSMS"_s}}},
    };
}

} // namespace RememberedAddresses
