#pragma once

#include <QString>

// The script that replaces the application once it has quit: it waits for the process to end,
// moves the installed copy to the Trash under a dated name, moves the new copy into its place,
// opens it and removes the work folder.
namespace SwapScript {

struct Paths
{
    QString installed{};  // the running application
    QString fresh{};      // the verified new application
    QString trash{};      // the user's Trash folder
    QString work{};       // the install's work folder
};

// Eight lines without a final line feed. Each path stands escaped inside double quotes, so no
// character of a path can run anything.
QString text(qint64 pid, const Paths &paths);

// `path` made safe inside the shell's double quotes.
QString escaped(const QString &path);

} // namespace SwapScript
