#pragma once

#include <QMainWindow>

class AuditModel;
class DetailPane;
class MainToolbar;
class QSplitter;
class Sidebar;

// The main window: the sidebar beside the detail pane, the toolbar, and the title that says when
// an audit runs.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AuditModel &model, QWidget *parent = nullptr);

    Sidebar *sidebar() const { return m_sidebar; }
    DetailPane *detail() const { return m_detail; }
    MainToolbar *toolbar() const { return m_toolbar; }
    QSplitter *splitter() const { return m_splitter; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void auditStartedOrEnded();
    void fitSidebar();

    AuditModel &m_model;
    Sidebar *m_sidebar;
    DetailPane *m_detail;
    MainToolbar *m_toolbar;
    QSplitter *m_splitter;
};
