#pragma once

#include "tools/HandOverStep.h"
#include "widgets/Card.h"

class AuditModel;
class HandOverBadge;
class QCheckBox;
class QLabel;
class QPushButton;

// One step of the hand-over checklist: its number or a check mark, what to do and why, the
// button that opens the place to do it, and a Done tick while no check decides the step.
class HandOverStepCard : public Card
{
    Q_OBJECT

public:
    HandOverStepCard(AuditModel &model, int number, const HandOverStep &step, QWidget *parent = nullptr);

    // Follows the model's statuses and ticks.
    void refresh();

    const HandOverStep &step() const { return m_step; }
    bool isDone() const;
    QLabel *status() const { return m_status; }
    QPushButton *action() const { return m_action; }
    QCheckBox *doneBox() const { return m_done; }

Q_SIGNALS:
    // The erase step's button: the page asks first.
    void eraseRequested();

private:
    void perform();

    AuditModel &m_model;
    HandOverStep m_step;
    HandOverBadge *m_badge;
    QLabel *m_status;
    QPushButton *m_action;
    QCheckBox *m_done;
};
