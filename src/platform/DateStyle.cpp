#include "platform/DateStyle.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Strips the weekday, with a following comma (either comma form) and spaces, or with the spaces
// before it: "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy".
QString longFormat()
{
    static const QRegularExpression weekday(QStringLiteral("dddd[,،]?\\s*|\\s*dddd"));
    return QLocale().dateFormat(QLocale::LongFormat).remove(weekday);
}

QString withTime(const QString &date, const QDateTime &moment)
{
    // The time is taken in local time, so it matches the local date beside it.
    return date + u' ' + QLocale().toString(moment.toLocalTime().time(), QLocale::ShortFormat);
}

} // namespace

namespace DateStyle {

QString longDate(const QDate &date)
{
    return QLocale().toString(date, longFormat());
}

QString abbreviatedDate(const QDate &date)
{
    // Shortening the month pattern from four letters to three turns the full month name into its
    // abbreviation.
    return QLocale().toString(date, longFormat().replace(QStringLiteral("MMMM"), QStringLiteral("MMM")));
}

QString longWithTime(const QDateTime &moment)
{
    return withTime(longDate(moment.toLocalTime().date()), moment);
}

QString abbreviatedWithTime(const QDateTime &moment)
{
    return withTime(abbreviatedDate(moment.toLocalTime().date()), moment);
}

} // namespace DateStyle
