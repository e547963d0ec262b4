#pragma once

#include "audit/AuditChange.h"
#include "report/Report.h"
#include "widgets/CoalescedRefresh.h"
#include "widgets/Theme.h"

#include <QWidget>

class AuditModel;
class AuditingLabel;
class OverviewHeader;
class OverviewRow;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The home page once a report exists: the figures, the quick actions, what changed since the last
// audit, and one row per report section with its summary. Fills in live while an audit runs.
class OverviewView : public QWidget
{
    Q_OBJECT

public:
    explicit OverviewView(AuditModel &model, QWidget *parent = nullptr);

    // "2 with traces, 3 not present", or "Nothing checked".
    static QString summary(const ReportSection &section);
    struct ChangeLook
    {
        QStringView symbol;
        Theme::Color color;
    };
    static ChangeLook look(AuditChange::Kind kind);
    // Shown changes, at most this many; the rest are counted.
    static constexpr qsizetype shownChanges = 12;

    // Applies the model's state now instead of on the next coalesced refresh.
    void refreshNow();

    QScrollArea *scrollArea() const { return m_scroll; }
    // The page's content, under the pages' width rule.
    QWidget *column() const { return m_column; }
    OverviewHeader *header() const { return m_header; }
    QWidget *changesSection() const { return m_changes; }
    QLabel *changesTitle() const { return m_changesTitle; }
    QLabel *nothingChanged() const { return m_nothing; }
    QList<OverviewRow *> changeRows() const { return m_changeRows; }
    QLabel *moreChanges() const { return m_more; }
    QLabel *sectionsTitle() const { return m_sectionsTitle; }
    AuditingLabel *auditingTitle() const { return m_auditing; }
    QList<OverviewRow *> sectionRows() const { return m_sectionRows; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();
    void refreshChanges();
    void refreshSections();

    AuditModel &m_model;
    QScrollArea *m_scroll;
    QWidget *m_column;
    OverviewHeader *m_header;
    QWidget *m_changes;
    QLabel *m_changesTitle;
    QLabel *m_nothing;
    QVBoxLayout *m_changeList;
    QList<OverviewRow *> m_changeRows;
    QLabel *m_more;
    QLabel *m_sectionsTitle;
    AuditingLabel *m_auditing;
    QVBoxLayout *m_sectionList;
    QList<OverviewRow *> m_sectionRows;
    CoalescedRefresh m_refresh{this, &OverviewView::refreshNow};
};
