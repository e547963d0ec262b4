#pragma once

#include <QString>
#include <QStringList>

// The self-updater. For now only its small synchronous runner of outside tools.
class Updater
{
public:
    struct ToolResult
    {
        int status = 1;   // the tool's exit status; 1 when it could not be started
        QString out;      // standard output and standard error as one text, or why it did not start
    };

    // Runs the tool at `path` to its end, blocking the calling thread. Never fails outward.
    static ToolResult run(const QString &path, const QStringList &arguments);
};
