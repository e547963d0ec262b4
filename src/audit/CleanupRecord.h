#pragma once

#include "audit/CleanupSpace.h"
#include "report/Report.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the last clean-up did, compared across the reports before it and after the audit that
// followed it. Kept in memory only.
struct CleanupRecord
{
    // One finding whose shown value changed; section and label stay the script's English.
    struct Change
    {
        QString section;
        QString label;
        QString before;
        QString after;

        friend bool operator==(const Change &, const Change &) = default;
    };

    QDateTime date;
    QStringList done;    // titles of the plans that ran fully, in order
    QStringList failed;  // "title: reason" per plan that did not
    QList<Change> changes;
    std::optional<CleanupSpace> space;

    // The changed findings: those of the after report in its order, then the findings that were
    // found before and are gone from a section still there. Canonically equivalent texts are equal.
    static QList<Change> changesBetween(const QList<ReportSection> &before, const QList<ReportSection> &after);

    friend bool operator==(const CleanupRecord &, const CleanupRecord &) = default;
};
