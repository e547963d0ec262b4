#pragma once

#include "platform/ToolLimits.h"

#include <QString>

#include <optional>

// AppleScript through /usr/bin/osascript, and the texts that put values into a script.
namespace AppleScript {

// A string literal: backslashes doubled, then double quotes escaped.
QString literal(const QString &value);
// `quoted form of` the literal: the shell receives the value in single quotes, whatever it holds.
QString quotedForm(const QString &value);

struct Outcome
{
    QString output{};              // what the script returned, without its final line break
    std::optional<QString> error{}; // set when it failed: the message for the user
};

// Runs the script. A script that cannot run (no osascript, no start) fails with `fallback`; an
// execution error fails with the script's own message, or `fallback` when it gives none. One
// still running at the bound of its use is ended and fails the same way.
Outcome run(const QString &source, const QString &fallback, ToolLimit limit);

} // namespace AppleScript
