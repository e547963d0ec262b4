#pragma once

#include "widgets/CoalescedRefresh.h"

#include <QTreeWidget>

class AuditModel;
class PageRow;
class SidebarRow;

// The window's navigation: the overview, the clean-up pages, the tools and, once an audit has
// produced them, the report's sections. Its highlight follows AuditModel::selection both ways.
class Sidebar : public QTreeWidget
{
    Q_OBJECT

public:
    explicit Sidebar(AuditModel &model, QWidget *parent = nullptr);

    // The row carrying this tag; null when none does.
    QTreeWidgetItem *itemForTag(const QString &tag) const;
    static QString tag(const QTreeWidgetItem *item);
    // The Audit group; null while it is absent.
    QTreeWidgetItem *auditGroup() const { return m_audit; }
    // Applies the report's state now instead of on the next coalesced refresh.
    void refreshNow();

    // The width that shows every row's title whole, within the sidebar's limits.
    int wantedWidth() const;
    QSize sizeHint() const override;
    // Whether the selection shows in the accent colour: the sidebar has the keyboard focus in the
    // active window (a capture window always counts as active). Otherwise it is grey.
    bool isEmphasized() const;

    static constexpr int idealWidth = 260;

Q_SIGNALS:
    // A row came that needs more width than the sidebar wanted before.
    void wantedWidthGrew();

protected:
    // Headings and the Auditing row can't be chosen: clicks on them change nothing and the
    // arrow keys step over them.
    void mousePressEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    QTreeWidgetItem *addGroup(const QString &title);
    QTreeWidgetItem *addRow(QTreeWidgetItem *parent, const QString &tag, QWidget *row);
    void scheduleRefresh();
    void refreshCounts();
    void refreshAuditGroup();
    void showSelection();
    void takeSelection();
    void markSelectedRows();
    void applyLook();

    AuditModel &m_model;
    QHash<QString, PageRow *> m_pageRows;
    QTreeWidgetItem *m_audit = nullptr;
    CoalescedRefresh m_refresh{this, &Sidebar::refreshNow};
    bool m_syncing = false;
    int m_wantedWidth = idealWidth;
};
