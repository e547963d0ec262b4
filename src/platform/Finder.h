#pragma once

#include <QString>

// Showing an item to the user in the file manager, selected in its folder.
namespace Finder {

// Selects the item in a Finder window (in the desktop's file manager where there is no Finder);
// false when nothing could select it.
bool reveal(const QString &path);

// The Mac's way: "open -R" with the item's absolute path. Any system can run it against a
// stand-in for the tool.
bool revealWithOpen(const QString &path);

} // namespace Finder
