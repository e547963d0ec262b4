#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/SQLChange.h"
#include "report/Report.h"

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

const QList<Editor> &vscodeFamily();
const QuitRequirement &jetBrains();

std::optional<CleanupOption> options(const Finding &finding, const QString &home);
std::optional<Editor> editor(const QString &label);
Clearing clearing(const QStringList &keys, const QStringList &counted);
// Edits of the state database and of its ".backup" copy beside it.
QList<CleanupStep> steps(const QString &database, const Clearing &clearing);
// The project sub-folders of a workspace-storage folder whose project is gone, by path.
QStringList goneProjects(const QString &folder);
// The path of the local project a project sub-folder names.
std::optional<QString> project(const QString &folder);

} // namespace EditorTraces
