#pragma once

#include <QToolBar>

class AuditModel;
class QAction;
class ElidedLabel;
class QToolButton;
class ToolbarButton;
class Spinner;

// The window's toolbar: the subtitle, the two audit options, the Export menu and Run or Stop.
class MainToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit MainToolbar(AuditModel &model, QWidget *parent = nullptr);

    ElidedLabel *subtitle() const { return m_subtitle; }
    QAction *topSitesAction() const { return m_topSites; }
    QAction *deepScanAction() const { return m_deepScan; }
    QToolButton *exportButton() const { return m_export; }
    QAction *runAction() const { return m_run; }
    QAction *stopAction() const { return m_stop; }

protected:
    // Flat, as a unified toolbar: the window's colour with a hairline below.
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AuditModel &m_model;
    ElidedLabel *m_subtitle;
    QAction *m_topSites;
    QAction *m_deepScan;
    QToolButton *m_export;
    QAction *m_spinner;
    QAction *m_stop;
    QAction *m_stopItem;
    QAction *m_run;
    QAction *m_runItem;
};
