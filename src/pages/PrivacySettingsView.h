#pragma once

#include "widgets/ScrollPage.h"

class AuditModel;
class PrivacySettingRow;
class QPushButton;
class QVBoxLayout;

// The Privacy Settings page: one card per setting as last read, read again every time the page
// comes on screen.
class PrivacySettingsView : public ScrollPage
{
    Q_OBJECT

public:
    explicit PrivacySettingsView(AuditModel &model, QWidget *parent = nullptr);

    AuditModel &model() const { return m_model; }

    QList<PrivacySettingRow *> rows() const { return m_rows; }
    QPushButton *checkAgain() const { return m_checkAgain; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshRows();

    AuditModel &m_model;
    QVBoxLayout *m_column;
    QList<PrivacySettingRow *> m_rows;
    QPushButton *m_checkAgain;
};
