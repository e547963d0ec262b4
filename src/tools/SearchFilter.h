#pragma once

#include "report/Report.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Which word-search results are shown: one place or all, and an age band.
struct SearchFilter
{
    enum class Period { any, week, month, year, older };

    std::optional<QString> place;  // a section title; absent means all places
    Period period = Period::any;

    friend bool operator==(const SearchFilter &, const SearchFilter &) = default;

    // A place is chosen, or a period other than any.
    bool isActive() const { return *this != SearchFilter{}; }

    // Every period, in the order the "From" picker lists them.
    static const QList<Period> &allPeriods();
    static QString rawValue(Period period);
    // Exactly one of the raw values gives its period; any other text gives nothing.
    static std::optional<Period> periodFrom(const QString &raw);
    static QString label(Period period);
    // Whether an item of that date (none: undated) falls in the band, seen at `now`.
    static bool shows(Period period, const std::optional<QDateTime> &date, const QDateTime &now);

    // The date of a result: a count of the form yyyy-MM-dd (midnight, local time), else the
    // modification date of the item at its path (a link's own), else none.
    static std::optional<QDateTime> date(const ReportItem &item);
    // The web site of a result without a path: the host of the rightmost web address in its text.
    static std::optional<QString> site(const ReportItem &item);
};
