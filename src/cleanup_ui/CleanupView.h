#pragma once

#include "cleanup/CleanupOptions.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class AuditModel;
class Card;
class CheckRow;
class CleanupPage;
class FigureLabel;
class PlanRow;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spinner;
class StatTile;
namespace PageParts { class NoReportLine; }

// The Clean Up page's content: what the last audit offers to clear, grouped under the report
// sections it comes from, each plan with a tick box; three figures; "Review…" hands the ticked
// plans to the model's review. It clears nothing itself and follows the model in place: cards
// stand for their section and rows for their plan's title, so a new reading of the report only
// updates them; rows of plans new to the page are made a batch per turn of the event loop. Tab
// goes through the rows in the page's order, then the buttons under them, and the keyboard focus
// stays on its row wherever the row goes.
class CleanupView : public QWidget
{
    Q_OBJECT
public:
    explicit CleanupView(AuditModel &model, QWidget *parent = nullptr);
    // The page: this content in the clean-up page frame.
    static QWidget *page(AuditModel &model);

    StatTile *freedTile() const { return m_freed; }
    StatTile *freeTile() const { return m_free; }
    StatTile *chosenTile() const { return m_chosen; }
    QPushButton *reviewButton() const { return m_review; }
    QPushButton *selectAllButton() const { return m_all; }
    QPushButton *selectNoneButton() const { return m_none; }
    Spinner *spinner() const { return m_spinner; }
    // The row of each plan on show, by plan title; null until the row is made.
    CheckRow *row(const QString &title) const;
    // Whether rows of plans on show are still to be made.
    bool isMakingRows() const { return m_moreRows.isActive(); }

private:
    struct GroupCard
    {
        Card *card = nullptr;
        FigureLabel *total = nullptr;
    };
    // Where the keyboard focus is among the rows before they change: its widget, whether its row
    // goes, and then the row kept nearest above it, which marks the place of the one gone.
    struct FocusPlace
    {
        QPointer<QWidget> widget;
        bool rowGoes = false;
        QPointer<PlanRow> above;
    };

    void refresh();
    void showGroups(const QList<CleanupOptions::PlanGroup> &groups);
    // Puts the cards and the rows made so far in order, making up to `budget` new rows.
    void placeRows(qsizetype budget);
    FocusPlace focusPlace(const QSet<QString> &kept) const;
    // Gives the focus back once the rows changed: to its widget, which a move to another card takes
    // it from; or when its row went, to the row now in its place, else the one before it, else
    // Select All.
    void restoreFocus(const FocusPlace &place);
    // The rows made so far, in the page's order.
    QList<PlanRow *> rowsInOrder() const;
    // Puts the rows made so far and the buttons under them in the Tab chain in the page's order.
    void chainRows();
    PlanRow *makeRow(const CleanupPlan &plan);
    GroupCard makeCard(const QString &section);
    // The chosen figure, "Review…" and the ticks, for the plans on show.
    void showSelection();
    void showTicks();

    AuditModel &m_model;
    PageParts::NoReportLine *m_noReport;
    QWidget *m_report;
    StatTile *m_freed;
    StatTile *m_free;
    StatTile *m_chosen;
    QLabel *m_nothing;
    QWidget *m_groups;
    QVBoxLayout *m_groupsLayout;
    QWidget *m_buttons;
    QPushButton *m_all;
    QPushButton *m_none;
    Spinner *m_spinner;
    QPushButton *m_review;
    QList<CleanupOptions::PlanGroup> m_shown;  // the groups on show, rows made or not
    QHash<QString, GroupCard> m_cards;         // by section title
    QHash<QString, PlanRow *> m_rows;          // by plan title
    QTimer m_moreRows;
};
