#pragma once

#include "report/Report.h"

#include <QString>

#include <optional>

// The main window's title and subtitle, from the state of the audit.
namespace WindowText {

// "Audit" while an audit runs, else the product name.
QString title(bool isRunning);
// The audit's step while it runs, else when the last report was made, else what an audit does.
QString subtitle(bool isRunning, const QString &currentStep, const std::optional<ReportMeta> &meta);

} // namespace WindowText
