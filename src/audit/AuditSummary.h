#pragma once

#include "report/Report.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the audit history keeps of one audit: per finding its section, label, status word and the
// few figures its value carries.
struct AuditSummary
{
    struct Entry
    {
        QString section;
        QString label;
        QString status;                // "found", "missing" or "blocked"
        std::optional<qint64> count;   // a count read from the value
        std::optional<QString> unit;   // the word after that count
        std::optional<qint64> bytes;   // a size at the start of the value
        std::optional<QString> newest; // the last yyyy-mm-dd in the value

        // Recognises the finding in another summary or report.
        QString key() const { return findingKey(section, label); }

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    QDateTime date;
    QList<Entry> entries;

    AuditSummary() = default;
    // One entry per finding, in report order; "Deep scan" sections are left out.
    AuditSummary(const QDateTime &when, const QList<ReportSection> &sections);

    // The entry of one finding; the clean-up catalogue reads the reported size from it too.
    static Entry entry(const QString &section, const Finding &finding);

    // A date as the history writes it: ISO 8601 in UTC to the whole second, such as
    // 2025-03-14T09:26:53Z.
    static QString timeStamp(const QDateTime &date);

    // The history file's content: compact UTF-8 JSON, keys sorted, "/" written as "\/", the date
    // to the whole second in UTC.
    QByteArray toJson() const;
    // Nothing when the content is not a summary in that format.
    static std::optional<AuditSummary> fromJson(const QByteArray &json);

    friend bool operator==(const AuditSummary &, const AuditSummary &) = default;
};
