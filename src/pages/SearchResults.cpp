/*
 * Turns a search's sections into what the Word Search page lays out. It picks out findings by
 * status and builds each section's cards from the items that pass the filter's period. `lines`
 * then flattens the sections into one ordered list of place, card and item lines by calling
 * `inPlace` and `block` for each section. `Line::key` lets the view match a new line to the row it
 * already made. The remaining functions only build the place symbol, the summary and the
 * ticked-sites text.
 */
#include "pages/SearchResults.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace SearchResults {

namespace {

// Walks every section and then its findings in order; `found` and `missing` differ only in the
// status they pass.
QList<Finding> withStatus(const QList<ReportSection> &sections, FindingStatus status)
{
    QList<Finding> findings;
    for (const ReportSection &section : sections) {
        for (const Finding &finding : section.findings) {
            if (finding.status == status)
                findings.append(finding);
        }
    }
    return findings;
}

struct PlaceSymbol
{
    const char16_t *title;
    const char16_t *symbol;
};

// Titles are compared exactly, so any other title, or a different spelling, falls back to
// "doc.text" in `placeSymbol`.
constexpr std::array placeSymbols{
    PlaceSymbol{u"Browsing history", u"globe"},
    PlaceSymbol{u"Downloads", u"arrow.down.circle"},
    PlaceSymbol{u"File and folder names", u"folder"},
};

} // namespace

QList<Finding> found(const QList<ReportSection> &sections)
{
    return withStatus(sections, FindingStatus::found);
}

QList<Finding> missing(const QList<ReportSection> &sections)
{
    return withStatus(sections, FindingStatus::missing);
}

QStringList placesWithMatches(const QList<ReportSection> &sections)
{
    QStringList places;
    for (const ReportSection &section : sections) {
        const bool hit = std::any_of(section.findings.begin(), section.findings.end(),
                                     [](const Finding &finding) { return finding.status == FindingStatus::found; });
        if (hit)
            places.append(section.title);
    }
    return places;
}

bool inPlace(const ReportSection &section, const SearchFilter &filter)
{
    return !filter.place || section.title == *filter.place;
}

// Missing findings never get a card. An item's date is looked up by its id, and an item with no
// entry is checked with `std::nullopt`. A card left with no items is dropped only while the filter
// is active, so unfiltered results keep found cards with no items.
QList<Card> block(const ReportSection &section, const SearchFilter &filter, const Dates &dates, const QDateTime &now)
{
    QList<Card> cards;
    for (const Finding &finding : section.findings) {
        if (finding.status == FindingStatus::missing)
            continue;
        Card card{finding, {}};
        for (const ReportItem &item : finding.items) {
            const auto date = dates.constFind(item.id());
            if (SearchFilter::shows(filter.period, date == dates.constEnd() ? std::nullopt : std::optional(*date), now))
                card.items.append(item);
        }
        if (filter.isActive() && card.items.isEmpty())
            continue;
        cards.append(card);
    }
    return cards;
}

// A place keys on its section index with a null id, while cards and items key on their own id with
// -1. For example, the place of section 2 gives {2, null}.
std::pair<qsizetype, QUuid> Line::key() const
{
    switch (kind) {
    case Kind::place:
        return {section, QUuid()};
    case Kind::card:
        return {-1, finding.id};
    case Kind::item:
        break;
    }
    return {-1, item.id()};
}

QList<Line> lines(const QList<ReportSection> &sections, const SearchFilter &filter, const Dates &dates,
                  const QDateTime &now)
{
    QList<Line> rows;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        if (!inPlace(sections.at(s), filter))
            continue;
        const QList<Card> cards = block(sections.at(s), filter, dates, now);
        if (cards.isEmpty())
            continue;
        // The heading is added only after `block` returns cards, so a section that shows nothing
        // gets no heading.
        rows.append({Line::Kind::place, s, {}, 0, {}, false});
        for (const Card &card : cards) {
            Finding header = card.finding;
            // The card line's copy drops its items, because each item gets its own line; `shown`
            // keeps their count.
            header.items.clear();
            // A card with no items is marked last, as no item row follows it.
            rows.append({Line::Kind::card, s, header, card.items.size(), {}, card.items.isEmpty()});
            for (qsizetype i = 0; i < card.items.size(); ++i)
                rows.append({Line::Kind::item, s, {}, 0, card.items.at(i), i == card.items.size() - 1});
        }
    }
    return rows;
}

QString placeSymbol(const QString &title)
{
    for (const PlaceSymbol &row : placeSymbols) {
        if (title == QStringView(row.title))
            return QString::fromUtf16(row.symbol);
    }
    return QStringLiteral("doc.text");
}

// `searching` wins over any count, and one hit takes the singular form. Each term is put in double
// quotes and the terms are joined with ", ", for example "a", "b".
QString summary(qsizetype hits, const QStringList &terms, bool searching)
{
    QStringList quoted;
    for (const QString &term : terms)
        quoted.append(u'"' + term + u'"');
    const QString list = quoted.join(u", ");
    if (searching)
        return Text::fill(Text::tr("Searching for %@"), {list});
    if (hits == 0)
        return Text::fill(Text::tr("No matches for %@"), {list});
    if (hits == 1)
        return Text::fill(Text::tr("Matches for %@ in 1 place"), {list});
    return Text::fill(Text::tr("Matches for %@ in %lld places"), {list, qint64(hits)});
}

QString ticked(const QSet<QString> &hosts)
{
    // Sorting keeps the text the same whatever order the set iterates in.
    QStringList sorted(hosts.begin(), hosts.end());
    std::sort(sorted.begin(), sorted.end());
    const QString list = sorted.join(u", ");
    if (sorted.size() == 1)
        return Text::fill(Text::tr("1 site ticked: %@"), {list});
    return Text::fill(Text::tr("%lld sites ticked: %@"), {qint64(sorted.size()), list});
}

} // namespace SearchResults
