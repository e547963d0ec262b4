#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup_ui/WizardCategory.h"
#include "cleanup_ui/WizardPlans.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>

class AuditModel;
class QLabel;
class SymbolView;
class QPushButton;
class QScrollArea;
class WizardStepIndicator;

// The clean-up wizard: a sheet that leads from broad categories of traces (choose) through the
// single plans (check) and what they will do (confirm) to the clean-up's result (done). It measures
// and confirms itself and hands the measured plans to the model's clean-up. All its state starts
// afresh with each sheet and goes with it.
class CleanupWizardView : public QDialog
{
    Q_OBJECT
public:
    enum class Step { choose = 0, check = 1, confirm = 2, done = 3 };

    explicit CleanupWizardView(AuditModel &model, QWidget *parent = nullptr);

    AuditModel &model() const { return m_model; }
    Step step() const { return m_step; }
    const QSet<WizardCategory> &categories() const { return m_categories; }
    void setCategories(const QSet<WizardCategory> &categories);
    const QSet<QString> &chosen() const { return m_chosen; }
    void setChosen(const QSet<QString> &chosen);
    const QList<CleanupPlan> &measured() const { return m_measured; }
    bool isMeasuring() const { return m_isMeasuring; }
    bool isStarted() const { return m_started; }

    // What the model offers now, read afresh on every call.
    QList<WizardPlans::Offer> offered() const;
    QString stepTitle() const;

    // The view of the step on show.
    QWidget *stepView() const { return m_stepView; }
    WizardStepIndicator *indicator() const { return m_indicator; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *doneButton() const { return m_done; }

    // Refused while the clean-up it started runs: the result must be waited for.
    void done(int result) override;

Q_SIGNALS:
    void stepChanged();
    void categoriesChanged();
    void chosenChanged();
    void isMeasuringChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void go(Step step);
    void back();
    void next();
    void prepareConfirm();
    void clear();
    void showStep(Step from);
    void refreshHeader();
    void refreshFooter();
    void setMeasuring(bool measuring);

    AuditModel &m_model;
    Step m_step = Step::choose;
    QSet<WizardCategory> m_categories{WizardCategory::browsing, WizardCategory::history, WizardCategory::apps};
    QSet<QString> m_chosen;
    QList<CleanupPlan> m_measured;
    bool m_isMeasuring = false;
    bool m_started = false;
    bool m_appeared = false;
    bool m_closed = false;

    QLabel *m_mark;
    SymbolView *m_wand;
    QLabel *m_subtitle;
    WizardStepIndicator *m_indicator;
    QScrollArea *m_scroll;
    QPointer<QWidget> m_stepView;
    QPushButton *m_back;
    QPushButton *m_cancel;
    QPushButton *m_next;
    QPushButton *m_clear;
    QPushButton *m_done;
};
