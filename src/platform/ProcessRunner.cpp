#include "platform/ProcessRunner.h"

#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace ProcessRunner {

ProcessResult run(const QString &program, const QStringList &arguments, const Options &options)
{
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (options.channels == Channels::Merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else if (options.discardErr)
        process.setStandardErrorFile(QProcess::nullDevice());
    if (!options.input)
        process.setStandardInputFile(QProcess::nullDevice());

    // A bounded tool runs in a group of its own, so that ending it ends what it started too.
    if (options.limit)
        process.setChildProcessModifier([] { ::setpgid(0, 0); });

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    const auto pid = static_cast<pid_t>(process.processId());
    if (options.limit)
        ::setpgid(pid, pid);  // the same from this side: the group exists before any signal is sent
    if (options.input) {
        process.write(*options.input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(options.limit ? int(options.limit->count()) : -1)
        && process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        ::kill(-pid, SIGKILL);
        process.waitForFinished(-1);
    }

    result.out = QString::fromUtf8(process.readAllStandardOutput());
    if (options.channels == Channels::Separate && !options.discardErr)
        result.err = QString::fromUtf8(process.readAllStandardError());
    result.crashed = result.timedOut || process.exitStatus() == QProcess::CrashExit;
    result.status = result.crashed ? (process.exitCode() != 0 ? process.exitCode() : 1) : process.exitCode();
    return result;
}

QString failureText(const ProcessResult &result, const QString &fallback)
{
    const QString text = (result.started ? result.err : result.error).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace ProcessRunner
