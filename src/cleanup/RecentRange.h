#pragma once

#include <QList>
#include <QString>

#include <optional>

// The periods a recent-activity clean-up can clear.
enum class RecentRange { hour, day, week, month };

namespace RecentRanges {

// Every period, shortest first, as the Quick Clean page lists them.
const QList<RecentRange> &allCases();

// "hour", "day", "week" or "month": the identity of a period.
QString rawValue(RecentRange range);
// Exactly one of the raw values gives its period; any other text gives nothing.
std::optional<RecentRange> fromRawValue(const QString &raw);

// Fixed lengths in seconds: a day is 24 hours and a month 28 days, not calendar spans.
qint64 length(RecentRange range);

QString label(RecentRange range);
// The message when a clean-up of the period finds nothing to clear.
QString nothingFound(RecentRange range);

} // namespace RecentRanges
