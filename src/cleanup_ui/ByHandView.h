#pragma once

#include "cleanup/CleanupPlan.h"

#include <QHash>
#include <QList>
#include <QWidget>

class AuditModel;
class Card;
class CleanupPage;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace PageParts { class NoReportLine; }

// The By Hand page's content: the guides for traces only their app or a setting can clear, each
// with its steps and, where it names one, a button that opens the app, folder or settings pane.
// A card stands for its guide's title: a new reading of the report updates the cards it keeps.
class ByHandView : public QWidget
{
    Q_OBJECT
public:
    explicit ByHandView(AuditModel &model, QWidget *parent = nullptr);
    static QWidget *page(AuditModel &model);

    // The guides on show, in order.
    const QList<CleanupGuide> &guides() const { return m_guides; }
    // The card of each guide on show, by guide title.
    Card *card(const QString &title) const;

private:
    struct GuideCard
    {
        Card *card = nullptr;
        QLabel *steps = nullptr;
        QPushButton *open = nullptr;  // only for a guide that names something to open
    };

    void refresh();
    GuideCard makeCard(const CleanupGuide &guide);

    AuditModel &m_model;
    PageParts::NoReportLine *m_noReport;
    QLabel *m_nothing;
    QVBoxLayout *m_cards;
    QList<CleanupGuide> m_guides;
    QHash<QString, GuideCard> m_shown;  // by guide title
};
