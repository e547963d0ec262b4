#pragma once

#include "cleanup/CleanupPlan.h"

#include <QList>
#include <QWidget>

class AuditModel;
class CleanupPage;
class QLabel;
class QVBoxLayout;
namespace PageParts { class NoReportLine; }

// The By Hand page's content: the guides for traces only their app or a setting can clear, each
// with its steps and, where it names one, a button that opens the app, folder or settings pane.
class ByHandView : public QWidget
{
    Q_OBJECT
public:
    explicit ByHandView(AuditModel &model, QWidget *parent = nullptr);
    static QWidget *page(AuditModel &model);

    // The guides on show, in order.
    const QList<CleanupGuide> &guides() const { return m_guides; }

private:
    void refresh();

    AuditModel &m_model;
    PageParts::NoReportLine *m_noReport;
    QLabel *m_nothing;
    QVBoxLayout *m_cards;
    QList<CleanupGuide> m_guides;
};
