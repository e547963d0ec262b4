/*
 * Reads the privacy settings on a worker thread and, outside demo mode, applies a chosen fix and
 * then reads all settings again whatever the apply returned.
 */
#include "model/AuditModel.h"

#include "tools/PrivacySettings.h"

#include <QtConcurrent/QtConcurrentRun>

void AuditModel::refreshPrivacySettings()
{
    whenFinished(QtConcurrent::run([] { return PrivacySettings::read(PrivacySettingsSource::live()); })
        , [this](const QList<PrivacySetting> &settings) { setPrivacySettings(settings); });
}

void AuditModel::applyPrivacyFix(const PrivacySetting::Fix &fix)
{
    if (m_demo)
        return;
    // Whether the change took shows in the settings read afterwards.
    whenFinished(QtConcurrent::run([fix] { return PrivacySettings::apply(fix); }), [this](bool) {
        refreshPrivacySettings();
    });
}
