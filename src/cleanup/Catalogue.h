#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/EditorTraces.h"
#include "report/Report.h"

#include <QString>

#include <optional>

namespace Catalogue {

// What one finding of the report offers: a plan, a guide, or nothing. Found findings only; the
// section's title picks the rows and the finding's label the row. Reads at most a folder listing
// or a few existence checks; never a database, never a process, never a file's contents but the
// launch items of one row: the editors' workspaces come read in `workspaces`. `home` is the user's
// home folder.
std::optional<CleanupOption> option(const Finding &finding, const ReportSection &section, const QString &home,
                                    const EditorTraces::Workspaces &workspaces);

} // namespace Catalogue
