/*
 * Builds AppleScript string literals and runs scripts through osascript. The result is nullopt on
 * success or a CleanupError::tool failure. `literal` and `quotedForm` produce the texts that put
 * values into a script. `run` turns osascript's error output into the bare message, keeping
 * `fallback` for when no message comes.
 */
#include "AppleScript.h"

#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

#include <QRegularExpression>

namespace AppleScript {

QString literal(const QString &value)
{
    // Backslashes are doubled before quotes are escaped. In the other order, the backslash added
    // before a quote would be doubled too. a"b becomes "a\"b".
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString quotedForm(const QString &value)
{
    // An AppleScript expression, not a value: the script computes the single-quoted form when it
    // runs.
    return QStringLiteral("quoted form of ") + literal(value);
}

namespace {

// osascript reports "<from>:<to>: execution error: <message> (<number>)"; the message alone is
// what the user should read.
QString errorMessage(const QString &errorOutput)
{
    // Compiled once. The position prefix, the "execution error: " words and the trailing number in
    // brackets are each optional, and the lazy group keeps what lies between. DotMatchesEverything
    // lets a message spanning lines be captured. "0:5: execution error: Access refused. (-1)"
    // gives "Access refused.".
    static const QRegularExpression frame(
        QStringLiteral("^(?:\\d+:\\d+: )?(?:execution error: )?(.*?)(?: \\(-?\\d+\\))?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString trimmed = errorOutput.trimmed();
    const QRegularExpressionMatch match = frame.match(trimmed);
    // The result is trimmed again, because the capture can keep blanks that were inside the frame.
    return (match.hasMatch() ? match.captured(1) : trimmed).trimmed();
}

} // namespace

CleanupFailure run(const QString &source, const QString &fallback)
{
    // The script goes to osascript as one argument after -e, with no shell in between.
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Osascript), {QStringLiteral("-e"), source});
    // osascript could not be started, so there is no message to show.
    if (!result.started)
        return CleanupError::tool(fallback);
    // Exit status 0 counts as success, whatever the error output holds.
    if (result.status == 0)
        return std::nullopt;
    const QString message = errorMessage(result.err);
    // An execution error whose output gives no message falls back to `fallback`.
    return CleanupError::tool(message.isEmpty() ? fallback : message);
}

} // namespace AppleScript
