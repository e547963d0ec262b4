#pragma once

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
};

namespace ProcessRunner {

enum class Channels { Separate, Merged };

struct Options
{
    Channels channels = Channels::Separate;
    std::optional<QByteArray> input;  // written to standard input, then closed
    bool discardErr = false;
};

ProcessResult run(const QString &program, const QStringList &arguments, const Options &options = {});

// The result's text as a user-facing failure: the trimmed error output, else the given fallback.
QString failureText(const ProcessResult &result, const QString &fallback);

} // namespace ProcessRunner
