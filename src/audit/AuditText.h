#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Shows the audit script's English in the interface language. Translations come from the "Audit"
// context, keyed by the script's wording with numbers, dates, names and counts taken out; numbers,
// sizes and dates are written for the user's locale. In English every text comes back as it is.
// Any thread may call these functions.
namespace AuditText {

inline constexpr char context[] = "Audit";

// One lookup: the table key (also the English text and the format), the texts for its "%@"
// placeholders, or a count for its one integer placeholder (never both).
struct Key
{
    QString format;
    QStringList arguments;
    std::optional<qint64> count;

    friend bool operator==(const Key &, const Key &) = default;
};

bool isEnglish();

// Section titles, notes, flags and explanations.
QString text(const QString &text);
// Finding labels.
QString label(const QString &label);
// Finding values.
QString value(const QString &value);

Key labelKey(const QString &label);
// A value split at ", " outside parentheses; always at least one part.
QStringList valueSegments(const QString &value);
Key segmentKey(const QString &segment);
QString resolve(const Key &key);
// The platform's abbreviated date style ("Mar 1, 2024", "1. März 2024"): the locale's long date
// without the weekday, the month name shortened.
QString abbreviatedDate(const QDate &date);
// A size such as "1.5G" (1024-based) in bytes.
std::optional<qint64> bytes(const QString &size);

// Test code only: forgets the cached texts and decides the language again on next use.
void resetForTesting();

} // namespace AuditText
