#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class AuditModel;
class CheckRow;
class CleanupPage;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spinner;
class StatTile;
namespace PageParts { class NoReportLine; }

// The Clean Up page's content: what the last audit offers to clear, grouped under the report
// sections it comes from, each plan with a tick box; three figures; "Review…" hands the ticked
// plans to the model's review. It clears nothing itself and follows the model in place.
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
    // The row of each plan on show, by plan title.
    CheckRow *row(const QString &title) const;

private:
    void refresh();
    void rebuildGroups();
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
    QStringList m_shownTitles;  // the groups and plans on show, to rebuild only when they change
    QList<CheckRow *> m_rows;
};
