#pragma once

#include "audit/CleanupRecord.h"
#include "report/Report.h"

#include <QList>
#include <QString>

#include <optional>

// The printable report: the last clean-up's record in front of the audit.
namespace ReportPDF {

// One self-contained HTML document with its style sheet; every text in it is escaped.
QString html(const QList<ReportSection> &sections, const std::optional<ReportMeta> &meta,
             const std::optional<CleanupRecord> &cleanup);

// Lays the HTML out on pages with 48-point margins and writes them as a PDF. Needs a
// QGuiApplication. Gives the failure's description; a failed write leaves the file there as it was.
std::optional<QString> write(const QString &html, const QString &path);

// "&", "<" and ">" as entities, in that order.
QString escaped(const QString &text);

} // namespace ReportPDF
