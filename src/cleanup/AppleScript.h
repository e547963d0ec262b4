#pragma once

#include "CleanupError.h"

#include <QString>

// AppleScript through /usr/bin/osascript, and the texts that put values into a script.
namespace AppleScript {

// A string literal: backslashes doubled, then double quotes escaped.
QString literal(const QString &value);
// `quoted form of` the literal: the shell receives the value in single quotes, whatever it holds.
QString quotedForm(const QString &value);

// Runs the script. A script that cannot run (no osascript, no start) fails with `fallback`; an
// execution error fails with the script's own message, or `fallback` when it gives none.
CleanupFailure run(const QString &source, const QString &fallback);

} // namespace AppleScript
