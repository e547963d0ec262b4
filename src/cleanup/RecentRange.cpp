/*
 * Maps each recent-activity period to its raw text, translatable label, fixed length in seconds
 * and nothing-found message. All of these come from one table, which EnumText searches by value or
 * by raw text.
 */
#include "cleanup/RecentRange.h"

#include "platform/EnumText.h"
#include "platform/Text.h"

#include <QtGlobal>

#include <array>

namespace RecentRanges {

namespace {

struct Row
{
    RecentRange value;
    QLatin1StringView raw;
    const char *label;
    qint64 seconds;
    const char *nothingFound;
};

// allCases lists the periods in this table order. The lengths build on 3600 s an hour: a day is
// 86400, a week 604800, and four weeks are 28 × 86400 = 2419200.
constexpr std::array<Row, 4> rows = {{
    {RecentRange::hour, QLatin1StringView("hour"), QT_TRANSLATE_NOOP("Vellumark", "Last hour"), 3600,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last hour for Vellumark to clear.")},
    {RecentRange::day, QLatin1StringView("day"), QT_TRANSLATE_NOOP("Vellumark", "Last 24 hours"), 86400,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last 24 hours for Vellumark to clear.")},
    {RecentRange::week, QLatin1StringView("week"), QT_TRANSLATE_NOOP("Vellumark", "Last 7 days"), 604800,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last 7 days for Vellumark to clear.")},
    {RecentRange::month, QLatin1StringView("month"), QT_TRANSLATE_NOOP("Vellumark", "Last 4 weeks"), 2419200,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last 4 weeks for Vellumark to clear.")},
}};

const Row &row(RecentRange range)
{
    return EnumText::row(rows, range);
}

} // namespace

const QList<RecentRange> &allCases()
{
    // Built from the table once, on first call.
    static const QList<RecentRange> cases = EnumText::values(rows);
    return cases;
}

QString rawValue(RecentRange range)
{
    return EnumText::raw(rows, range);
}

std::optional<RecentRange> fromRawValue(const QString &raw)
{
    return EnumText::fromRaw(rows, raw);
}

qint64 length(RecentRange range)
{
    return row(range).seconds;
}

QString label(RecentRange range)
{
    // The table holds untranslated text; Text::tr translates it on each call.
    return Text::tr(row(range).label);
}

QString nothingFound(RecentRange range)
{
    return Text::tr(row(range).nothingFound);
}

} // namespace RecentRanges
