#pragma once

#include "window/Banner.h"

class AuditModel;
class QPushButton;

// Tells the user that macOS kept some places from the audit, and opens the set-up sheet.
class FullDiskAccessBanner : public BannerRow
{
    Q_OBJECT

public:
    explicit FullDiskAccessBanner(AuditModel &model, QWidget *parent = nullptr);

    QPushButton *setUpButton() const { return m_setUp; }

private:
    QPushButton *m_setUp;
};
