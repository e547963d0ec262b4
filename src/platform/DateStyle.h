#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The Mac's date styles in the current locale. Qt's long format carries the weekday, which
// neither of these shows.
namespace DateStyle {

// "March 14, 2025", "14. März 2025".
QString longDate(const QDate &date);
// "Mar 14, 2025": the long date with the month shortened.
QString abbreviatedDate(const QDate &date);
// The date in the given style and the shortened time, both of the moment in local time.
QString longWithTime(const QDateTime &moment);
QString abbreviatedWithTime(const QDateTime &moment);

} // namespace DateStyle
