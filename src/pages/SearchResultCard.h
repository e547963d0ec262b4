#pragma once

#include "pages/SearchResults.h"
#include "widgets/Card.h"

class AuditModel;
class QCheckBox;

// One finding of a word search: its status, label and value, "Show in Finder" for its path, and
// one row per item shown, with a tick for the item's web site.
class SearchResultCard : public Card
{
    Q_OBJECT

public:
    // `filtered`: the filter is active, so the value reads "N shown of …".
    SearchResultCard(AuditModel &model, const SearchResults::Card &card, bool filtered, QWidget *parent = nullptr);

    // The tick of each row that has a site, with its host.
    const QList<std::pair<QCheckBox *, QString>> &siteBoxes() const { return m_siteBoxes; }

private:
    QWidget *row(const ReportItem &item);
    void showTicks();

    AuditModel &m_model;
    QList<std::pair<QCheckBox *, QString>> m_siteBoxes;
};
