#pragma once

#include "report/Report.h"
#include "tools/SearchFilter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// What the Word Search page shows of a search's sections: the counts of its summary, the blocks
// by place under the filter, and its texts. Plain functions over the model's search fields.
namespace SearchResults {

using Dates = QHash<QUuid, QDateTime>;

// One result card: a finding with the items that pass the period.
struct Card
{
    Finding finding;
    QList<ReportItem> items;
};

// Findings with the status found (the hits) or missing, in section and finding order.
QList<Finding> found(const QList<ReportSection> &sections);
QList<Finding> missing(const QList<ReportSection> &sections);
// The titles of the sections with at least one hit, in order.
QStringList placesWithMatches(const QList<ReportSection> &sections);

// Whether the section gets a block under the filter's place.
bool inPlace(const ReportSection &section, const SearchFilter &filter);
// The cards of a section's block; none means the section shows nothing.
QList<Card> block(const ReportSection &section, const SearchFilter &filter, const Dates &dates, const QDateTime &now);

// The symbol of a place, by the title as the script wrote it.
QString placeSymbol(const QString &title);
// "Matches for "a", "b" in 2 places" and its other forms.
QString summary(qsizetype hits, const QStringList &terms, bool searching);
// "2 sites ticked: a.com, b.org"; the hosts sorted.
QString ticked(const QSet<QString> &hosts);

} // namespace SearchResults
