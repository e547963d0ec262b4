#pragma once

#include <QString>

// A Chromium-family browser's data folder, relative to ~/Library/Application Support.
struct ChromiumFolder
{
    QString folder{};   // "Google/Chrome"
    QString browser{};  // "Chrome": plan titles, and the key of Cleaner::browsers()
};

// One profile folder of a Chromium-family browser.
struct ChromiumProfile
{
    QString browser{};  // "Chrome"
    QString profile{};  // "Default", "Profile 1"
    QString folder{};   // absolute path of the profile folder

    friend bool operator==(const ChromiumProfile &, const ChromiumProfile &) = default;
};
