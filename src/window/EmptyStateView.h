#pragma once

#include <QWidget>

class AuditModel;
class AuditingLabel;
class QPushButton;
class Spinner;

// The page shown while there is no report: what the program does, and Run Audit (or the
// audit's progress once it runs).
class EmptyStateView : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyStateView(AuditModel &model, QWidget *parent = nullptr);

    QPushButton *runButton() const { return m_run; }
    AuditingLabel *auditingLabel() const { return m_auditing; }

private:
    void refresh();

    AuditModel &m_model;
    QPushButton *m_run;
    QWidget *m_progress;
    AuditingLabel *m_auditing;
};
