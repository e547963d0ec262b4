#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/SQLChange.h"
#include "report/Report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the code editors and IDEs remember, and how each of their findings is cleared.
namespace EditorTraces {

// One editor of the VS Code family; its findings' labels begin with its name and ": ".
struct Editor
{
    QString name;
    QStringList bundleIDs;
};

struct Clearing
{
    QList<SQLChange> changes;
    QList<SQLChange> count;
};

// What the workspace-storage folders of a report held when they were read: for each folder read,
// its project sub-folders whose project is gone. A folder with thousands of projects costs a file
// read for each, so the window reads them off its thread once per report and the catalogue looks
// them up here.
struct Workspaces
{
    QHash<QString, QStringList> gone;

    friend bool operator==(const Workspaces &, const Workspaces &) = default;
};

const QList<Editor> &vscodeFamily();
const QuitRequirement &jetBrains();

// A finding of a workspace-storage folder offers the state of the deleted projects `workspaces`
// found in it; nothing while that folder has not been read.
std::optional<CleanupOption> options(const Finding &finding, const QString &home, const Workspaces &workspaces);
// The workspace-storage folders the found editor findings of a report name, in report order.
QStringList workspaceFolders(const QList<ReportSection> &sections);
// Reads the folders: blocks for as long as that takes.
Workspaces read(const QStringList &folders);
// Whether a plan is built from a reading of workspaces, so that a reading taken now may change it.
bool fromWorkspaces(const CleanupPlan &plan);
std::optional<Editor> editor(const QString &label);
Clearing clearing(const QStringList &keys, const QStringList &counted);
// Edits of the state database and of its ".backup" copy beside it.
QList<CleanupStep> steps(const QString &database, const Clearing &clearing);
// The project sub-folders of a workspace-storage folder whose project is gone, by path.
QStringList goneProjects(const QString &folder);
// The path of the local project a project sub-folder names.
std::optional<QString> project(const QString &folder);

} // namespace EditorTraces
