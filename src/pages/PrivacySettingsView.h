#pragma once

#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/OutcomeView.h"

class PrivacySettingRow;
class QPushButton;
class QVBoxLayout;

// The Privacy Settings page: one card per setting as last read, read again every time the page
// comes on screen.
class PrivacySettingsView : public CleanupPage
{
    Q_OBJECT

public:
    explicit PrivacySettingsView(AuditModel &model, QWidget *parent = nullptr);

    QList<PrivacySettingRow *> rows() const { return m_rows; }
    QPushButton *checkAgain() const { return m_checkAgain; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshRows();

    QVBoxLayout *m_column;
    QList<PrivacySettingRow *> m_rows;
    QPushButton *m_checkAgain;
};
