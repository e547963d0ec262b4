#pragma once

#include "cleanup/CleanupReview.h"

#include <QDialog>

class AuditModel;
class QPushButton;
class QScrollArea;

// The confirmation sheet of one review: every plan with its measured size and the exact actions
// it takes, what stays untouched, the permanent plans and the apps to quit first. Cancel (Escape)
// closes it; Clear (Return) closes it and hands exactly these plans to the clean-up. No button is
// ever disabled: an app still open fails its plan in the engine. The review is fixed for the
// sheet's life; only the list of apps to quit follows the model.
class CleanupReviewView : public QDialog
{
    Q_OBJECT
public:
    CleanupReviewView(AuditModel &model, const CleanupReview &review, QWidget *parent = nullptr);

    const CleanupReview &review() const { return m_review; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *checkAgainButton() const { return m_checkAgain; }
    QWidget *quitBlock() const { return m_quit; }
    QScrollArea *plansArea() const { return m_plans; }

    static constexpr int sheetWidth = 560;
    static constexpr int maxPlansHeight = 340;

private:
    QWidget *planBlock(const CleanupPlan &plan) const;
    void showAppsToQuit();
    void fit();
    void checkAgain();
    void clear();

    AuditModel &m_model;
    const CleanupReview m_review;
    bool m_decided = false;
    QScrollArea *m_plans;
    QWidget *m_quit;
    QWidget *m_quitLine;
    QPushButton *m_checkAgain;
    QPushButton *m_cancel;
    QPushButton *m_clear;
};
