/*
 * Turns report sections into an audit summary and back to and from JSON. The constructor skips
 * sections whose title starts with "Deep scan" and reads each finding's value text for a leading
 * size, a count with its unit, and the last date in it. toJson writes compact JSON with optional
 * fields left out. fromJson reads strictly: a bad time stamp, or any entry that is not an object
 * or has a field of the wrong type, rejects the whole file.
 */
#include "audit/AuditSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

using namespace Qt::StringLiterals;

// With Unicode properties, \d and \b follow Unicode, which is why digits other than 0 to 9 can
// match below.
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;

// Sizes as the script writes them, in powers of 1024.
constexpr std::array kSizeFactors = {
    std::pair{u'B', 1.0},
    std::pair{u'K', 1024.0},
    std::pair{u'M', 1048576.0},
    std::pair{u'G', 1073741824.0},
    std::pair{u'T', 1099511627776.0},
    std::pair{u'P', 1125899906842624.0},
};

// The unit letter must end a word: "1.5G free" gives 1.5 × 1073741824 = 1610612736 bytes, while
// "12KB" does not match at all.
std::optional<qint64> sizeAtStart(const QString &value)
{
    static const QRegularExpression size(u"^(\\d+(?:\\.\\d+)?)([BKMGTP])\\b"_s, kUnicode);
    const QRegularExpressionMatch match = size.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    // Digits other than 0 to 9 match but read as no number: the size is then 0.
    const double amount = match.captured(1).toDouble();
    double factor = 1.0;
    // The pattern allows only these six letters, so exactly one entry sets the factor.
    for (const auto &[letter, unitFactor] : kSizeFactors) {
        if (match.capturedView(2).front() == letter)
            factor = unitFactor;
    }
    const double bytes = std::trunc(amount * factor);
    // Written negated so that NaN is rejected too, along with anything from 2^63 up that would not
    // fit a qint64.
    if (!(bytes < 0x1p63))
        return std::nullopt;
    return static_cast<qint64>(bytes);
}

// A figure too large for qint64 fails toLongLong, leaving the count absent even when a unit was
// read.
std::optional<qint64> digits(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

void readCount(const QString &value, AuditSummary::Entry &entry)
{
    // Takes the first "number word" at the start or after ", ": "3 files, 12 visits" gives count 3
    // with unit "files", and a bare "42" gives count 42 with no unit.
    static const QRegularExpression counted(u"(?:^|, )(\\d+) ([a-z]+)"_s, kUnicode);
    static const QRegularExpression number(u"^(\\d+)$"_s, kUnicode);
    if (const QRegularExpressionMatch match = counted.match(value); match.hasMatch()) {
        entry.count = digits(match.captured(1));
        entry.unit = match.captured(2);
    } else if (number.match(value).hasMatch()) {
        entry.count = digits(value);
    }
}

// Returns the last date-shaped text in the value, in text order; the dates are not compared.
std::optional<QString> newestDate(const QString &value)
{
    static const QRegularExpression day(u"\\d{4}-\\d{2}-\\d{2}"_s, kUnicode);
    std::optional<QString> newest;
    for (auto it = day.globalMatch(value); it.hasNext();)
        newest = it.next().captured();
    return newest;
}

std::optional<QDateTime> fromTimeStamp(const QString &text)
{
    // Demands the exact form with a trailing Z; fromString then rejects values out of range, such
    // as month 13.
    static const QRegularExpression form(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$"_s);
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Absent or null reads as absent; any other type fails the file.
bool readText(const QJsonObject &object, const QString &key, std::optional<QString> &field)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

bool readInteger(const QJsonObject &object, const QString &key, std::optional<qint64> &field)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    // A number with a fraction, such as 2.5, does not equal the integer read from it, so the whole
    // entry fails.
    const qint64 integer = value.toInteger();
    if (value.toDouble() != static_cast<double>(integer))
        return false;
    field = integer;
    return true;
}

// An absent key, a null or a value that is not a string all fail a required field.
bool readRequired(const QJsonObject &object, const QString &key, QString &field)
{
    std::optional<QString> text;
    if (!readText(object, key, text) || !text)
        return false;
    field = *text;
    return true;
}

std::optional<AuditSummary::Entry> readEntry(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    AuditSummary::Entry entry;
    // Evaluation stops at the first failing field, and any failure drops the whole entry.
    const bool ok = readRequired(object, u"section"_s, entry.section) && readRequired(object, u"label"_s, entry.label)
        && readRequired(object, u"status"_s, entry.status) && readInteger(object, u"count"_s, entry.count)
        && readText(object, u"unit"_s, entry.unit) && readInteger(object, u"bytes"_s, entry.bytes)
        && readText(object, u"newest"_s, entry.newest);
    return ok ? std::optional(entry) : std::nullopt;
}

QJsonObject writeEntry(const AuditSummary::Entry &entry)
{
    // Optional fields are written only when present, so reading the file back leaves them absent
    // again.
    QJsonObject object{{u"section"_s, entry.section}, {u"label"_s, entry.label}, {u"status"_s, entry.status}};
    if (entry.bytes)
        object.insert(u"bytes"_s, *entry.bytes);
    if (entry.count)
        object.insert(u"count"_s, *entry.count);
    if (entry.newest)
        object.insert(u"newest"_s, *entry.newest);
    if (entry.unit)
        object.insert(u"unit"_s, *entry.unit);
    return object;
}

} // namespace

AuditSummary::AuditSummary(const QDateTime &when, const QList<ReportSection> &sections)
    : date(when)
{
    for (const ReportSection &section : sections) {
        if (section.title.startsWith(u"Deep scan"))
            continue;
        for (const Finding &finding : section.findings)
            entries.append(entry(section.title, finding));
    }
}

AuditSummary::Entry AuditSummary::entry(const QString &section, const Finding &finding)
{
    // The status is kept as its raw text, which AuditHistory compares with "found", "missing" and
    // "blocked".
    Entry result{section, finding.label, rawValue(finding.status), {}, {}, {}, {}};
    result.bytes = sizeAtStart(finding.value);
    // The size and the count are read independently, so a value can set both; "12 files" sets no
    // size, because no unit letter follows the digits.
    readCount(finding.value, result);
    result.newest = newestDate(finding.value);
    return result;
}

QString AuditSummary::timeStamp(const QDateTime &date)
{
    // Converted to UTC, so the ISO text ends in Z as fromTimeStamp requires; Qt::ISODate writes no
    // milliseconds.
    return date.toUTC().toString(Qt::ISODate);
}

QByteArray AuditSummary::toJson() const
{
    QJsonArray array;
    for (const Entry &entry : entries)
        array.append(writeEntry(entry));
    const QJsonObject object{{u"date"_s, timeStamp(date)}, {u"entries"_s, array}};
    // A "/" can only stand inside a string in compact JSON, so every one of them is escaped.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).replace("/", "\\/");
}

std::optional<AuditSummary> AuditSummary::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Invalid JSON, or a top level that is not an object, gives no summary.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue date = object.value(u"date"_s);
    const QJsonValue entries = object.value(u"entries"_s);
    if (!date.isString() || !entries.isArray())
        return std::nullopt;

    AuditSummary summary;
    const std::optional<QDateTime> stamp = fromTimeStamp(date.toString());
    if (!stamp)
        return std::nullopt;
    summary.date = *stamp;
    for (const QJsonValue &value : entries.toArray()) {
        std::optional<Entry> entry = readEntry(value);
        // One bad entry rejects the whole summary, so AuditHistory::latest() then reports no
        // history.
        if (!entry)
            return std::nullopt;
        summary.entries.append(std::move(*entry));
    }
    return summary;
}
