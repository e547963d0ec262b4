#pragma once

#include <QtGlobal>

class AuditModel;

// Figures of the current report that the window shows.
namespace WindowFigures {

// What the report offers to clean, from one walk through the catalogue (a long report makes
// each walk costly, and the sidebar needs all three at once).
struct Cleanup
{
    qsizetype plans = 0;
    qsizetype guides = 0;
    qint64 reclaimable = 0;
};
Cleanup cleanup(const AuditModel &model);

// Findings with traces in every section of the report.
qsizetype placesWithTraces(const AuditModel &model);

} // namespace WindowFigures
