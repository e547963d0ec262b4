/*
 * Builds AppleScript string literals and runs scripts with "osascript -e", turning its exit status
 * and error output into an Outcome.
 */
#include "platform/AppleScript.h"

#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

#include <QRegularExpression>

namespace AppleScript {

QString literal(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString quotedForm(const QString &value)
{
    return QStringLiteral("quoted form of ") + literal(value);
}

namespace {

// osascript reports "<from>:<to>: execution error: <message> (<number>)"; the message alone is
// what the user should read.
QString errorMessage(const QString &errorOutput)
{
    // Every part around the capture is optional and the capture is lazy, so a trailing " (number)"
    // is left out of it: "0:5: execution error: Boom. (-1)" gives "Boom.". Dot-all lets a message
    // that spans lines be captured whole.
    static const QRegularExpression frame(
        QStringLiteral("^(?:\\d+:\\d+: )?(?:execution error: )?(.*?)(?: \\(-?\\d+\\))?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString trimmed = errorOutput.trimmed();
    const QRegularExpressionMatch match = frame.match(trimmed);
    return (match.hasMatch() ? match.captured(1) : trimmed).trimmed();
}

} // namespace

Outcome run(const QString &source, const QString &fallback, ToolLimit limit)
{
    const ProcessResult result =
        ProcessRunner::run(ToolPaths::path(Tool::Osascript), {QStringLiteral("-e"), source}, limit);
    if (!result.started)
        return {{}, fallback};
    if (result.status == 0) {
        QString output = result.out;
        // Only one final line break is removed, the one osascript prints after the result.
        if (output.endsWith(u'\n'))
            output.chop(1);
        return {output, std::nullopt};
    }
    const QString message = errorMessage(result.err);
    return {{}, message.isEmpty() ? fallback : message};
}

} // namespace AppleScript
