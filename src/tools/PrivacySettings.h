#pragma once

#include "tools/PrivacySetting.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

// What the privacy settings are read from; tests give their own.
struct PrivacySettingsSource
{
    QString home;
    // A preference's value; an absent domain is the global one. Nothing when there is no value.
    std::function<std::optional<QVariant>(const std::optional<QString> &domain, const QString &key)> preference;
    // Whether FileVault is on; nothing when that cannot be told.
    std::function<std::optional<bool>()> fileVaultOn;
    // A file's contents; nothing when it cannot be read.
    std::function<std::optional<QByteArray>(const QString &path)> fileData;

    // This Mac's settings, read through the system's tools.
    static PrivacySettingsSource live();
};

// The settings of the Mac and its browsers that decide which traces build up, each with its state
// and the one change offered. Only two preferences are ever written, both turned off.
namespace PrivacySettings {

// Six to eight rows in a fixed order; never fails.
QList<PrivacySetting> read(const PrivacySettingsSource &source);
// Carries out a write fix and reads the preference back: true when it holds the value written.
// An open fix is the page's to carry out: false, nothing done.
bool apply(const PrivacySetting::Fix &fix);
QUrl settingsURL(const QString &pane);

// A preference as the defaults tool exports it; nothing when there is no value.
std::optional<QVariant> preference(const std::optional<QString> &domain, const QString &key);
// fdesetup's answer: on, off, or nothing when it says neither.
std::optional<bool> fileVaultState(const QString &output);

} // namespace PrivacySettings
