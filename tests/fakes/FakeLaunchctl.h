#pragma once

#include <QString>

class FakeTools;

// What the fake launchctl answers about the login session's jobs.
struct FakeLaunchd
{
    // The lines inside "disabled services = { … }" of print-disabled, each "\t"label" => state".
    QString disabled;
    bool listingHangs = false;      // print-disabled never ends
    bool knowsAgent = true;         // print finds the job
    bool refusesBootstrap = false;  // bootstrap fails with launchd's error 5
};

// Points launchctl at a fake that answers as `launchd` says; every other call succeeds silently.
void fakeLaunchctl(FakeTools &tools, const FakeLaunchd &launchd);
// One line of print-disabled's list.
QString disabledEntry(const QString &label, const QString &state);
