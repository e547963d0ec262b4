#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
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
};

namespace ProcessRunner {

enum class Channels { Separate, Merged };

struct Options
{
    Channels channels = Channels::Separate;
    std::optional<QByteArray> input;  // written to standard input, then closed
    bool discardErr = false;
    // For a tool handed a path the user controls, which might make it wait for ever: past this
    // time the tool and everything it started are ended. Without it the run waits as long as
    // the tool takes (a prompt waiting for the user, say).
    std::optional<std::chrono::milliseconds> limit = {};
};

ProcessResult run(const QString &program, const QStringList &arguments, const Options &options = {});

// The result's text as a user-facing failure: the trimmed error output, else the given fallback.
QString failureText(const ProcessResult &result, const QString &fallback);

} // namespace ProcessRunner
