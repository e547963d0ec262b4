#pragma once

#include <QWidget>

class AuditModel;
class BannerRow;
class FullDiskAccessBanner;
class QLabel;
class UpdateBanner;
class Updater;

// The rows above the detail page: the update banner, the Full Disk Access banner while no audit
// runs and one is needed, and the model's error message in red.
class BannerStrip : public QWidget
{
    Q_OBJECT

public:
    BannerStrip(AuditModel &model, Updater &updater, QWidget *parent = nullptr);

    UpdateBanner *updateBanner() const { return m_update; }
    FullDiskAccessBanner *accessBanner() const { return m_access; }
    BannerRow *errorStrip() const { return m_error; }
    QLabel *errorText() const { return m_errorText; }

private:
    void refresh();

    AuditModel &m_model;
    UpdateBanner *m_update;
    FullDiskAccessBanner *m_access;
    BannerRow *m_error;
    QLabel *m_errorText;
};
