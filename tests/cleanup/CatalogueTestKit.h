#pragma once

#include "report/Report.h"
#include "cleanup/CleanupPlan.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>

// One line per option, short enough to compare in a table: the kind, the title, the steps with
// paths relative to `home`, the apps to quit, and what a guide opens.
//   plan "Download log" clear(Library/…/QuarantineEventsV2: LSQuarantineEvent) quit()
//   guide "Safari" open(file:///Applications/Safari.app)
std::string describe(const std::optional<CleanupOption> &option, const QString &home);

// Report values built by hand.
Finding makeFinding(const QString &label, const std::optional<QString> &path = std::nullopt,
                    const QString &value = {}, FindingStatus status = FindingStatus::found);
ReportItem makeItem(const QString &text, const std::optional<QString> &path = std::nullopt);
ReportSection makeSection(const QString &title, const QList<Finding> &findings);
