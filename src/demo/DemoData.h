#pragma once

#include "report/Report.h"

#include <QList>
#include <QSet>
#include <QString>

// The fixed content demo mode shows in place of this Mac's.
struct DemoData
{
    QList<ReportLine> lines;
    QSet<QString> cleared;
    qint64 freeSpace = 212'400'000'000;
};
