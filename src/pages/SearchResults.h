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

// One row of the results as the page lays them out, top to bottom: a place's heading, then for
// each of its cards the card's header and one row per item shown.
struct Line
{
    enum class Kind { place, card, item };
    Kind kind = Kind::place;
    // The place's index among the sections.
    qsizetype section = 0;
    // A card's finding; `shown` is how many of its items pass the period.
    Finding finding;
    qsizetype shown = 0;
    // An item, and whether it is its card's last row.
    ReportItem item;
    bool last = false;

    // Stays the same for the same place, card or item while the results grow or are filtered.
    std::pair<qsizetype, QUuid> key() const;
};

// The rows of every block under the filter, in order.
QList<Line> lines(const QList<ReportSection> &sections, const SearchFilter &filter, const Dates &dates,
                  const QDateTime &now);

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
