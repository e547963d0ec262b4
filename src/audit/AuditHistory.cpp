/*
 * Reads, compares and writes the audit history files. latest() opens the newest file whose name is
 * a time stamp; save() writes a summary under its own stamp and prunes older files; changes()
 * compares two summaries. Entries are matched by key, each pair is classified by change(), and the
 * results are sorted by a weight. That weight puts the kinds in tiers: new findings first, then
 * gone ones, then newly readable ones, then counts and sizes ranked by how far they moved.
 */
#include "audit/AuditHistory.h"

#include "audit/AuditText.h"
#include "platform/ByteCount.h"
#include "platform/GuardedFile.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using Entry = AuditSummary::Entry;
using Kind = AuditChange::Kind;

// Count changes weigh their difference and size changes the mebibytes they moved, which normally
// stay far below these tiers; equal weights keep the order of the newer audit.
constexpr double kMebibyte = 1048576.0;
constexpr double kNewWeight = 1e12;
constexpr double kGoneWeight = 1e11;
constexpr double kReadableWeight = 1e10;

struct Weighted
{
    AuditChange change;
    double weight;
};

// Only names that are audit time stamps count as history, so a stray file in the folder neither
// hides the newest audit nor is deleted.
QStringList historyFiles(const QString &folder)
{
    // Fixed-width, zero-padded fields mirror the names fileName() makes, with '-' in place of ':'
    // in the time.
    static const QRegularExpression stamp(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}Z\\.json$"_s);
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString &name) { return !stamp.match(name).hasMatch(); });
    // Descending text order is newest first, because every field has a fixed width and runs from
    // largest unit to smallest.
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

QString fileName(const AuditSummary &summary)
{
    // The colons are replaced so the name matches the stamp pattern that historyFiles accepts.
    return AuditSummary::timeStamp(summary.date).replace(u':', u'-') + u".json"_s;
}

// With unit "visits" and count 2 the figure is "2 visits" before AuditText::value; without a unit
// it is the bare number.
QString amount(qint64 count, const std::optional<QString> &unit)
{
    const QString figure = QString::number(count);
    return AuditText::value(unit ? figure + u' ' + *unit : figure);
}

// Three forms: with a unit "Cleared, was 2 visits", with no unit and a count of 1 the singular,
// otherwise the count with "items".
QString cleared(qint64 was, const std::optional<QString> &unit)
{
    if (unit)
        return Text::fill(Text::tr("Cleared, was %@", "Followed by a count, such as 2 visits"), {amount(was, unit)});
    if (was == 1)
        return Text::tr("Cleared, was 1 item");
    return Text::fill(Text::tr("Cleared, was %lld items"), {was});
}

// Counts that differ under the same unit; the difference must fit (only a hand-edited file
// could hold figures where it does not).
std::optional<Weighted> countChange(const Entry &old, const Entry &now)
{
    // Counts under different units (such as visits against items) are not compared, and an equal
    // count is no change.
    if (!old.count || !now.count || *old.count == *now.count || old.unit != now.unit)
        return std::nullopt;
    const bool up = *now.count > *old.count;
    qint64 difference = 0;
    // The smaller figure is taken from the larger, so the difference is never negative. For
    // example, old 5 and now 12 give "Up by 7" with weight 7.
    if (__builtin_sub_overflow(std::max(*old.count, *now.count), std::min(*old.count, *now.count), &difference))
        return std::nullopt;
    const QString sentence = up ? Text::tr("Up by %lld, now %@") : Text::tr("Down by %lld, now %@");
    return Weighted{{now.section, now.label, up ? Kind::more : Kind::fewer,
                     Text::fill(sentence, {difference, amount(*now.count, now.unit)})},
                    static_cast<double>(difference)};
}

// A size that moved by at least a mebibyte and a tenth of what it was.
std::optional<Weighted> sizeChange(const Entry &old, const Entry &now)
{
    // A zero or negative old size is excluded because the ratio below divides by it.
    if (!old.bytes || !now.bytes || *old.bytes <= 0)
        return std::nullopt;
    qint64 difference = 0;
    if (__builtin_sub_overflow(*now.bytes, *old.bytes, &difference))
        return std::nullopt;
    const double magnitude = std::abs(static_cast<double>(difference));
    // Both limits must be passed. 20 MiB to 21.5 MiB moves 1.5 MiB but only 7.5%, so it is
    // dropped; 5 MiB to 6 MiB moves 1 MiB and 20%, and is reported as grew with weight 1.
    if (magnitude < kMebibyte || magnitude / static_cast<double>(*old.bytes) < 0.1)
        return std::nullopt;
    const bool grew = difference > 0;
    const QString sentence = grew ? Text::tr("Grew from %@ to %@") : Text::tr("Shrank from %@ to %@");
    return Weighted{{now.section, now.label, grew ? Kind::grew : Kind::shrank,
                     Text::fill(sentence, {ByteCount::format(*old.bytes), ByteCount::format(*now.bytes)})},
                    magnitude / kMebibyte};
}

// old is null when the earlier audit has no entry with this key.
std::optional<Weighted> change(const Entry *old, const Entry &now, const QSet<QString> &oldSections)
{
    const auto made = [&now](Kind kind, const QString &text, double weight) {
        return std::optional<Weighted>({{now.section, now.label, kind, text}, weight});
    };
    const bool found = now.status == u"found";
    if (!old) {
        // A finding in a section the earlier audit did not have at all yields nothing, rather than
        // counting as new.
        if (found && oldSections.contains(now.section))
            return made(Kind::appeared, Text::tr("New since then"), kNewWeight);
        return std::nullopt;
    }
    // When the old entry had a count, the sentence gives that count: "Cleared, was …".
    if (old->status == u"found" && now.status == u"missing") {
        if (old->count)
            return made(Kind::gone, cleared(*old->count, old->unit), kGoneWeight);
        return made(Kind::gone, Text::tr("Gone", "A finding that was found before and isn't now"), kGoneWeight);
    }
    // A count change is preferred; the size is only compared when the counts give none.
    if (old->status == u"found" && found) {
        if (std::optional<Weighted> counted = countChange(*old, now))
            return counted;
        return sizeChange(*old, now);
    }
    if (old->status == u"blocked" && found)
        return made(Kind::appeared, Text::tr("Now readable, with Full Disk Access"), kReadableWeight);
    // Any other earlier status turning into found reads as "Now present"; every remaining
    // transition yields nothing.
    if (found)
        return made(Kind::appeared, Text::tr("Now present"), kNewWeight);
    return std::nullopt;
}

} // namespace

namespace AuditHistory {

QString folder()
{
    return QDir::homePath() + u"/Library/Application Support/Vellumark/Audits"_s;
}

std::optional<AuditSummary> latest(const QString &folder)
{
    const QStringList names = historyFiles(folder);
    if (names.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> json = GuardedFile::read(QDir(folder).filePath(names.first()));
    if (!json)
        return std::nullopt;
    return AuditSummary::fromJson(*json);
}

QList<AuditChange> changes(const AuditSummary &from, const AuditSummary &to)
{
    // When keys repeat, the first entry with that key is the one compared.
    QHash<QString, const Entry *> old;
    QSet<QString> oldSections;
    for (const Entry &entry : from.entries) {
        const QString key = entry.key();
        if (!old.contains(key))
            old.insert(key, &entry);
        oldSections.insert(entry.section);
    }

    QList<Weighted> made;
    for (const Entry &entry : to.entries) {
        // old.value() gives nullptr for a key that is absent, which change() treats as a new
        // entry.
        if (std::optional<Weighted> one = change(old.value(entry.key()), entry, oldSections))
            made.append(std::move(*one));
    }
    // Stable, so changes of equal weight keep the order of to.entries.
    std::stable_sort(made.begin(), made.end(), [](const Weighted &a, const Weighted &b) { return a.weight > b.weight; });

    QList<AuditChange> result;
    result.reserve(made.size());
    for (Weighted &one : made)
        result.append(std::move(one.change));
    return result;
}

void save(const AuditSummary &summary, const QString &folder, int keep)
{
    // A failure to create the folder is ignored, as are failures to open or commit below; pruning
    // still runs.
    QDir().mkpath(folder);
    QSaveFile file(QDir(folder).filePath(fileName(summary)));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves no partial history file.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(summary.toJson());
        file.commit();
    }
    // The list is read again after writing, so the new file counts among those kept. A negative
    // keep acts as 0 and deletes every file; keep 3 with five files deletes the two oldest.
    const QStringList names = historyFiles(folder);
    for (qsizetype i = std::max(keep, 0); i < names.size(); ++i)
        QFile::remove(QDir(folder).filePath(names.at(i)));
}

} // namespace AuditHistory
