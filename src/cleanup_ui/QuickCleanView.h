#pragma once

#include "cleanup_ui/CleanupPage.h"

#include <QWidget>

class AuditModel;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedControl;

// The Quick Clean page's card: forget one site everywhere, or clear a recent stretch of time. Both
// ask the model for a review; the typed site and the chosen stretch live in the model.
class TargetedCleanupView : public QWidget
{
    Q_OBJECT
public:
    explicit TargetedCleanupView(AuditModel &model, QWidget *parent = nullptr);

    QLineEdit *siteField() const { return m_site; }
    QPushButton *forgetButton() const { return m_forget; }
    QLabel *siteHint() const { return m_hint; }
    SegmentedControl *rangePicker() const { return m_range; }
    QPushButton *recentButton() const { return m_recent; }

private:
    void refresh();

    AuditModel &m_model;
    QLineEdit *m_site;
    QPushButton *m_forget;
    QLabel *m_hint;
    SegmentedControl *m_range;
    QPushButton *m_recent;
};

// The Quick Clean page: the targeted clean-ups' card in the clean-up page frame.
class QuickCleanView : public CleanupPage
{
    Q_OBJECT
public:
    explicit QuickCleanView(AuditModel &model, QWidget *parent = nullptr);
    static QWidget *page(AuditModel &model) { return new QuickCleanView(model); }
    TargetedCleanupView *card() const;
};
