#pragma once

#include <QDialog>

class QPushButton;

// The first-run welcome sheet: the product, four promises and the offer to run the first audit.
// The window that presents it records that it was seen whenever it closes.
class WelcomeView : public QDialog
{
    Q_OBJECT
public:
    explicit WelcomeView(QWidget *parent = nullptr);

    QPushButton *runButton() const { return m_run; }
    QPushButton *notNowButton() const { return m_notNow; }

Q_SIGNALS:
    // "Run My First Audit" was chosen; the sheet has already closed.
    void runFirstAuditRequested();

private:
    QPushButton *m_run;
    QPushButton *m_notNow;
};
