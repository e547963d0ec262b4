#include "platform/ProcessRunner.h"

#include "platform/ProcessGroups.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <algorithm>
#include <limits>
#include <memory>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// How long a tool sent SIGKILL is waited for. One that outlives it is stuck in the system, and
// its process object is let go: destroying it would wait again.
constexpr int kReapMs = 5000;

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
}

} // namespace

namespace ProcessRunner {

ProcessResult run(const QString &program, const QStringList &arguments, const Options &options)
{
    ProcessResult result;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (options.channels == Channels::Merged)
        process->setProcessChannelMode(QProcess::MergedChannels);
    else if (options.discardErr)
        process->setStandardErrorFile(QProcess::nullDevice());
    if (!options.input)
        process->setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that ending the tool ends what it started too.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });

    const QDeadlineTimer deadline(options.limit.time());
    process->start(QIODevice::ReadWrite);
    const bool started = process->waitForStarted(remainingMs(deadline));
    const auto pid = static_cast<pid_t>(process->processId());
    if (!started)
        result.error = process->errorString();
    if (!started && pid <= 0)
        return result;
    result.started = started;
    ::setpgid(pid, pid);  // the same from this side: the group exists before any signal is sent
    const bool readOnly = options.limit.endsAtQuit();
    if (readOnly)
        ProcessGroups::add(pid);
    if (started && options.input) {
        process->write(*options.input);
        process->closeWriteChannel();
    }
    if (!started || (!process->waitForFinished(remainingMs(deadline)) && process->state() != QProcess::NotRunning)) {
        result.timedOut = true;
        ::kill(-pid, SIGKILL);
        if (!process->waitForFinished(kReapMs) && process->state() != QProcess::NotRunning) {
            if (readOnly)
                ProcessGroups::remove(pid);
            result.crashed = true;
            (void)process.release();
            return result;
        }
    }
    if (readOnly)
        ProcessGroups::remove(pid);

    result.out = QString::fromUtf8(process->readAllStandardOutput());
    if (options.channels == Channels::Separate && !options.discardErr)
        result.err = QString::fromUtf8(process->readAllStandardError());
    result.crashed = result.timedOut || process->exitStatus() == QProcess::CrashExit;
    result.status = result.crashed ? (process->exitCode() != 0 ? process->exitCode() : 1) : process->exitCode();
    return result;
}

ProcessResult run(const QString &program, const QStringList &arguments, ToolLimit limit)
{
    return run(program, arguments, {.channels = Channels::Separate, .input = {}, .discardErr = false, .limit = limit});
}

QString failureText(const ProcessResult &result, const QString &fallback)
{
    const QString text = (result.started ? result.err : result.error).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace ProcessRunner
