#pragma once

#include <QString>
#include <QStringList>

// Showing an item to the user in the file manager, selected in its folder.
namespace Finder {

// Selects the items in a Finder window (in the desktop's file manager where there is no Finder);
// false when nothing could select them.
bool reveal(const QStringList &paths);

// The Mac's way: "open -R" with the items' absolute paths. Any system can run it against a
// stand-in for the tool.
bool revealWithOpen(const QStringList &paths);

} // namespace Finder
