#pragma once

#include "report/Report.h"

#include <QList>
#include <QString>

#include <optional>

// The plain-text form of a report, in the interface language.
namespace ReportText {

// The whole report: lines joined with line feeds and ended with one.
QString make(const QList<ReportSection> &sections, const std::optional<ReportMeta> &meta);

// The heading both reports start with: "Vellumark report".
QString heading();
// What a finding's value cell or line shows: a blocked finding says so whatever its value.
QString shownValue(const Finding &finding);
// An item's count, two blanks and its text; the text alone when there is no count.
QString itemText(const ReportItem &item);

} // namespace ReportText
