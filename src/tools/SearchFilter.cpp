/*
 * Describes each age band through one table indexed by the Period value, giving its raw value,
 * translatable label and maximum age, so the table's order must match the enum's. shows tests a
 * date against a band, and date and site derive a report item's date and web host for filtering.
 */
#include "tools/SearchFilter.h"

#include "cleanup/CleanupTarget.h"
#include "platform/FileKind.h"
#include "platform/Text.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace {

struct Row
{
    SearchFilter::Period period;
    const char *raw;
    const char *label;
    // week, month and year are 7, 31 and 365 days. any and older never read this field.
    qint64 maxAge;  // seconds; 0: no upper bound
};

constexpr std::array<Row, 5> rows = {{
    {SearchFilter::Period::any, "any", QT_TRANSLATE_NOOP("Vellumark", "Any time"), 0},
    {SearchFilter::Period::week, "week", QT_TRANSLATE_NOOP("Vellumark", "Past week"), 604800},
    {SearchFilter::Period::month, "month", QT_TRANSLATE_NOOP("Vellumark", "Past month"), 2678400},
    {SearchFilter::Period::year, "year", QT_TRANSLATE_NOOP("Vellumark", "Past year"), 31536000},
    {SearchFilter::Period::older, "older", QT_TRANSLATE_NOOP("Vellumark", "Over a year ago"), 0},
}};

const Row &row(SearchFilter::Period period)
{
    // The period must be one of the five enum values, since it indexes the array directly.
    return rows[static_cast<std::size_t>(period)];
}

// This is the same 365 days as the year row. An age of exactly that many seconds shows under "Past
// year", not "Over a year ago".
constexpr qint64 aYear = 31536000;

} // namespace

const QList<SearchFilter::Period> &SearchFilter::allPeriods()
{
    // The list is built once, on first use, in table order.
    static const QList<Period> periods = [] {
        QList<Period> all;
        for (const Row &each : rows)
            all.append(each.period);
        return all;
    }();
    return periods;
}

QString SearchFilter::rawValue(Period period)
{
    return QString::fromLatin1(row(period).raw);
}

std::optional<SearchFilter::Period> SearchFilter::periodFrom(const QString &raw)
{
    for (const Row &each : rows) {
        // The comparison is exact and case-sensitive, so "Week" gives nothing.
        if (raw == QLatin1StringView(each.raw))
            return each.period;
    }
    return std::nullopt;
}

QString SearchFilter::label(Period period)
{
    return Text::tr(row(period).label);
}

bool SearchFilter::shows(Period period, const std::optional<QDateTime> &date, const QDateTime &now)
{
    if (period == Period::any)
        return true;
    if (!date)
        return false;
    // A date in the future has a negative age: recent, never old.
    const qint64 age = date->secsTo(now);
    if (period == Period::older)
        return age > aYear;
    // For example, with period week and a date 8 days before now, the age is 691200, which is over
    // 604800, so the item is hidden.
    return age <= row(period).maxAge;
}

std::optional<QDateTime> SearchFilter::date(const ReportItem &item)
{
    // The whole text: `$` alone would let a final line break through.
    static const QRegularExpression dayShape(QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}-\\d{2}-\\d{2}")));
    if (dayShape.match(item.count()).hasMatch()) {
        // A date-shaped count is the item's date or none: its file says nothing more reliable.
        const QDate day = QLocale::c().toDate(item.count(), QStringLiteral("yyyy-MM-dd"));
        // A count such as 0000-13-45 has the shape but is no valid day. It gives no date and does
        // not fall back to the path.
        if (!day.isValid())
            return std::nullopt;
        return day.startOfDay();
    }
    if (const std::optional<QString> path = item.path())
        return FileKind::modified(*path);
    return std::nullopt;
}

std::optional<QString> SearchFilter::site(const ReportItem &item)
{
    // Items with a path never have a site.
    if (item.hasPath())
        return std::nullopt;
    const QStringList pieces = item.text().split(u' ', Qt::SkipEmptyParts);
    // The scan runs from the right and the first web address found decides. If that address has no
    // site, the result is nothing, and no earlier address is tried.
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (it->startsWith(u"http://") || it->startsWith(u"https://")) {
            const std::optional<Site> found = CleanupTarget::site(*it);
            return found ? std::optional<QString>(found->host()) : std::nullopt;
        }
    }
    return std::nullopt;
}
