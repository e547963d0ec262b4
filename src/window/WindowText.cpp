/*
 * Chooses the main window's title and subtitle from whether an audit runs and the last report's
 * metadata; a running audit takes precedence.
 */
#include "window/WindowText.h"

#include "audit/AuditText.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"

namespace WindowText {

QString title(bool isRunning)
{
    if (isRunning)
        return Text::tr("Audit", "Window title while the audit runs");
    return AppInfo::productName.toString();
}

QString subtitle(bool isRunning, const QString &currentStep, const std::optional<ReportMeta> &meta)
{
    if (isRunning)
        return AuditText::text(currentStep);
    // With no report yet, the subtitle explains what an audit does.
    if (!meta)
        return Text::tr("The audit only reads. Nothing changes until you choose what to clear.");
    return Text::fill(Text::tr("Last run %@, macOS %@"), {meta->date, meta->macOS});
}

} // namespace WindowText
