#pragma once

#include <QString>

// Whether the program holds Full Disk Access, and help to give it. Nothing is cached.
namespace FullDiskAccess {

// The system's privacy database, which opens only with Full Disk Access.
QString probeFile();

// True when the probe file opens for reading. A system without the privacy database's folder
// (not a Mac) has no such right to give, so access counts as granted there.
bool isGranted();

// System Settings at the Full Disk Access list.
void openSettings();
// The application in the file manager, so it can be dragged into that list.
void revealApp();

} // namespace FullDiskAccess
