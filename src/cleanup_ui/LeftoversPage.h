#pragma once

#include "cleanup_ui/CleanupPage.h"

class LeftoversView;

// Data that deleted apps left in the Library: searched for when the page first shows, ticked here
// and reviewed in the confirmation sheet.
class LeftoversPage : public CleanupPage
{
    Q_OBJECT
public:
    explicit LeftoversPage(AuditModel &model, QWidget *parent = nullptr);

    LeftoversView *view() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    LeftoversView *m_view;
};
