#pragma once

#include "tools/PrivacySetting.h"
#include "widgets/Card.h"

class AuditModel;
class QLabel;
class QPushButton;
class SymbolView;

// One privacy setting: its state with a symbol, why it matters, and its one fix where it has one.
class PrivacySettingRow : public Card
{
    Q_OBJECT

public:
    PrivacySettingRow(AuditModel &model, const PrivacySetting &setting, QWidget *parent = nullptr);

    const PrivacySetting &setting() const { return m_setting; }
    SymbolView *icon() const { return m_icon; }
    QLabel *state() const { return m_state; }
    // Null for a setting without a fix.
    QPushButton *fixButton() const { return m_fix; }

private:
    PrivacySetting m_setting;
    SymbolView *m_icon;
    QLabel *m_state;
    QPushButton *m_fix = nullptr;
};
