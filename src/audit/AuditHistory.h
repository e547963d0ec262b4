#pragma once

#include "audit/AuditChange.h"
#include "audit/AuditSummary.h"

#include <QList>
#include <QString>

#include <optional>

// The audit history: one file per finished audit, named by its time stamp. Nothing here reports a
// failure: an unreadable history is no history, a summary that cannot be saved is lost.
namespace AuditHistory {

// "Library/Application Support/Vellumark/Audits" under the home folder.
QString folder();

// The summary in the newest history file, or nothing when there is none or it does not read.
std::optional<AuditSummary> latest(const QString &folder);

// What changed from `from` to `to`, most important first.
QList<AuditChange> changes(const AuditSummary &from, const AuditSummary &to);

// Writes the summary's file, then deletes all but the `keep` newest history files.
void save(const AuditSummary &summary, const QString &folder, int keep);

} // namespace AuditHistory
