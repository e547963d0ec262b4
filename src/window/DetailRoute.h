#pragma once

#include "report/Report.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Which page the detail pane shows for the sidebar's selection.
namespace DetailRoute {

// One of the fixed pages ("cleanup", "search" …).
struct Page
{
    QString id;
    friend bool operator==(const Page &, const Page &) = default;
};
// The page of the report section at this index.
struct Section
{
    qsizetype index = 0;
    friend bool operator==(const Section &, const Section &) = default;
};
// No report yet.
struct Empty
{
    friend bool operator==(const Empty &, const Empty &) = default;
};
struct Overview
{
    friend bool operator==(const Overview &, const Overview &) = default;
};

using Route = std::variant<Page, Section, Empty, Overview>;

// A page id wins over a section of the same title; the first section of a title wins over later
// ones; anything else shows the overview once there is a report.
Route route(const std::optional<QString> &selection, const QList<ReportSection> &sections);

} // namespace DetailRoute
