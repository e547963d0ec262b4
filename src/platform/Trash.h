#pragma once

#include <QString>

#include <optional>

// Moving an item to the user's Trash, and making sure it got there.
namespace Trash {

// Moves the item at `path` to the Trash of the user whose home folder is `home`; gives the
// failure's description when it is not there afterwards. On a Mac that is the system's own
// Trash. Elsewhere it is the freedesktop.org Trash inside the home (".local/share/Trash", or
// $XDG_DATA_HOME's when that lies inside the home), made with its "files" and "info" folders
// where missing; an item on another volume is not moved.
std::optional<QString> move(const QString &path, const QString &home);

// The freedesktop.org way, which any system can run (tests do on a Mac too).
std::optional<QString> moveToHomeTrash(const QString &path, const QString &home);

// The Trash folder `moveToHomeTrash` uses for that home.
QString homeTrash(const QString &home);

} // namespace Trash
