#include "updater/Updater.h"

#include "platform/ProcessRunner.h"

Updater::ToolResult Updater::run(const QString &path, const QStringList &arguments)
{
    const ProcessResult result =
        ProcessRunner::run(path, arguments, {.channels = ProcessRunner::Channels::Merged, .input = {}, .discardErr = false});
    if (!result.started)
        return {1, result.error};
    return {result.status, result.out};
}
