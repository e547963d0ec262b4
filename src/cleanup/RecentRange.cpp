#include "cleanup/RecentRange.h"

#include "platform/Text.h"

#include <QtGlobal>

#include <array>

namespace RecentRanges {

namespace {

struct Row
{
    RecentRange range;
    const char *raw;
    const char *label;
    qint64 seconds;
    const char *nothingFound;
};

constexpr std::array<Row, 4> rows = {{
    {RecentRange::hour, "hour", QT_TRANSLATE_NOOP("Vellumark", "Last hour"), 3600,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last hour for Vellumark to clear.")},
    {RecentRange::day, "day", QT_TRANSLATE_NOOP("Vellumark", "Last 24 hours"), 86400,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last 24 hours for Vellumark to clear.")},
    {RecentRange::week, "week", QT_TRANSLATE_NOOP("Vellumark", "Last 7 days"), 604800,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last 7 days for Vellumark to clear.")},
    {RecentRange::month, "month", QT_TRANSLATE_NOOP("Vellumark", "Last 4 weeks"), 2419200,
     QT_TRANSLATE_NOOP("Vellumark", "Nothing from last 4 weeks for Vellumark to clear.")},
}};

const Row &row(RecentRange range)
{
    return rows[static_cast<std::size_t>(range)];
}

} // namespace

const QList<RecentRange> &allCases()
{
    static const QList<RecentRange> cases = [] {
        QList<RecentRange> all;
        for (const Row &each : rows)
            all.append(each.range);
        return all;
    }();
    return cases;
}

QString rawValue(RecentRange range)
{
    return QString::fromLatin1(row(range).raw);
}

std::optional<RecentRange> fromRawValue(const QString &raw)
{
    for (const Row &each : rows) {
        if (raw == QLatin1StringView(each.raw))
            return each.range;
    }
    return std::nullopt;
}

qint64 length(RecentRange range)
{
    return row(range).seconds;
}

QString label(RecentRange range)
{
    return Text::tr(row(range).label);
}

QString nothingFound(RecentRange range)
{
    return Text::tr(row(range).nothingFound);
}

} // namespace RecentRanges
