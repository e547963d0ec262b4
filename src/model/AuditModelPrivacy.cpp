#include "model/AuditModel.h"

#include "tools/PrivacySettings.h"

#include <QtConcurrent/QtConcurrentRun>

void AuditModel::refreshPrivacySettings()
{
    QtConcurrent::run([] { return PrivacySettings::read(PrivacySettingsSource::live()); })
        .then(this, [this](const QList<PrivacySetting> &settings) { setPrivacySettings(settings); });
}

void AuditModel::applyPrivacyFix(const PrivacySetting::Fix &fix)
{
    if (m_demo)
        return;
    // Whether the change took shows in the settings read afterwards.
    QtConcurrent::run([fix] { return PrivacySettings::apply(fix); }).then(this, [this](bool) {
        refreshPrivacySettings();
    });
}
