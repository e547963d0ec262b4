#pragma once

#include "platform/ToolLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Runs one outside tool to its end: an absolute path and an argument list, never a shell.
// Output is decoded as UTF-8 with invalid bytes replaced.
struct ProcessResult
{
    bool started = false;   // false: the tool could not be started; `error` says why
    int status = 1;         // exit status; a crash counts as a non-zero status
    bool crashed = false;
    QString out;            // standard output (both streams when merged)
    QString err;            // standard error (empty when merged)
    QString error;          // the start failure's description
    bool timedOut = false;  // still running at the limit, so it was ended (counts as a crash)

    // The tool ran to its own end: its output is whole, whatever its status.
    bool ran() const { return started && !timedOut; }
};

namespace ProcessRunner {

enum class Channels { Separate, Merged };

struct Options
{
    Channels channels = Channels::Separate;
    std::optional<QByteArray> input;  // written to standard input, then closed
    bool discardErr = false;
    // Every run has one: past it the tool and everything it started are ended, so a tool that
    // never exits holds no thread for good.
    ToolLimit limit;
};

// The tool runs in a process group of its own, which a read-only run leaves to quitting to end.
ProcessResult run(const QString &program, const QStringList &arguments, const Options &options);
// The plain run: separate streams, nothing on standard input.
ProcessResult run(const QString &program, const QStringList &arguments, ToolLimit limit);

// The result's text as a user-facing failure: the trimmed error output, else the given fallback.
QString failureText(const ProcessResult &result, const QString &fallback);

} // namespace ProcessRunner
