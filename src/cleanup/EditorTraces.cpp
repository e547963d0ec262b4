/*
 * Turns the code-editor findings of a report into clean-up options. A state-list finding of a VS
 * Code-family editor becomes SQL deletes in its state database and its ".backup" copy. A
 * workspace-storage finding becomes trashing the project sub-folders whose project folder is gone.
 * Those sub-folders are gathered beforehand: workspaceFolders names the folders, read examines
 * them, and options looks the result up. A label of no family editor falls back to a JetBrains
 * recent-projects plan or a Sublime Text guide, and each automatic plan lists the apps that must
 * quit first.
 */
#include "cleanup/EditorTraces.h"

#include "cleanup/CatalogueFiles.h"
#include "cleanup/CatalogueRow.h"
#include "platform/FileKind.h"
#include "platform/GuardedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QtGlobal>

namespace EditorTraces {

namespace {

// Only marks the wording for extraction under the "Vellumark" context; the literal itself stays
// the English text.
#define TEXT(english) QT_TRANSLATE_NOOP("Vellumark", english)

// The lists an editor keeps in its state database: the finding's label ending, the keys deleted
// and the keys whose entries are counted.
struct StateList
{
    const char *ending;
    const char *detail;
    std::initializer_list<const char *> keys;
    std::initializer_list<const char *> counted;
};

// Matched by label ending in options, before the workspace-storage case. Each detail has one "%@"
// for the editor's name. The terminal row deletes both entry and timestamp keys but counts only
// the entry keys, whose values the count query reads as "entries" arrays.
const StateList stateLists[] = {
    {": recently opened",
     TEXT("Clear %@'s list of recently opened folders and files, shown under File > Open Recent and on its Welcome "
          "page. The folders and files themselves aren't touched. The list is backed up for a week first."),
     {"history.recentlyOpenedPathsList"},
     {"history.recentlyOpenedPathsList"}},
    {": terminal history",
     TEXT("Clear the commands and folders %@'s built-in terminal remembers for its Run Recent Command and Go to Recent "
          "Directory. The shell's own history is separate. The list is backed up for a week first."),
     {"terminal.history.entries.commands", "terminal.history.timestamp.commands", "terminal.history.entries.dirs",
      "terminal.history.timestamp.dirs"},
     {"terminal.history.entries.commands", "terminal.history.entries.dirs"}},
};

// Converts the table's literals in order.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

// The keys are fixed texts without quotes, so quoting them is enough.
QString keyList(const QStringList &keys)
{
    // For example {"a", "b"} gives 'a', 'b', which clearing places inside the SQL "IN (…)".
    QStringList quoted;
    for (const QString &key : keys)
        quoted.append(QLatin1Char('\'') + key + QLatin1Char('\''));
    return quoted.join(QStringLiteral(", "));
}

CleanupPlan editorPlan(const QString &title, const QString &detail, const QList<CleanupStep> &steps,
                       const Editor &editor)
{
    CleanupPlan plan = Catalogue::plan(title, detail, steps);
    // Assigns the quit list outright, so the plan names only this editor and its identifiers.
    plan.quit = {QuitRequirement{editor.name, editor.bundleIDs}};
    return plan;
}

// The label ending of a workspace-storage finding; options and stateFolder both test for it.
constexpr QStringView stateEnding = u": projects it keeps state for";

QString stateTitle(const Editor &editor)
{
    // The title of every gone-projects plan; fromWorkspaces recognises such plans by rebuilding
    // this text.
    return editor.name + QStringLiteral(": state of deleted projects");
}

// The workspace-storage folder a finding of a VS Code-family editor names.
std::optional<QString> stateFolder(const Finding &finding)
{
    // Only a family editor's workspace finding counts, and its path must also pass
    // CatalogueFiles::usable.
    if (!editor(finding.label) || !finding.label.endsWith(stateEnding))
        return std::nullopt;
    return CatalogueFiles::usable(finding.path);
}

std::optional<CleanupOption> goneProjectsPlan(const QStringList &gone, const Editor &editor)
{
    // No gone projects gives no option at all rather than an empty plan.
    if (gone.isEmpty())
        return std::nullopt;
    // Singular and plural are separate messages; in the plural the count fills "%lld", so three
    // gone sub-folders read "kept for 3 projects".
    const QString detail = gone.size() == 1
        ? Catalogue::text(TEXT("Move the saved state %@ kept for a project whose folder no longer exists to the "
                               "Trash: open tabs, search history and extensions' data for each. Projects that still "
                               "exist, or are on another disk, keep theirs."),
                          {editor.name})
        : Catalogue::text(TEXT("Move the saved state %@ kept for %lld projects whose folders no longer exist to the "
                               "Trash: open tabs, search history and extensions' data for each. Projects that still "
                               "exist, or are on another disk, keep theirs."),
                          {editor.name, qint64(gone.size())});
    // Each gone sub-folder becomes one trashing step, in the path order goneProjects gave.
    return editorPlan(stateTitle(editor), detail, Catalogue::trashing(gone), editor);
}

std::optional<CleanupOption> withoutEditor(const QString &label, const QString &file)
{
    // A recent-projects label gets the shared JetBrains requirement, so every listed IDE is in its
    // quit list.
    if (label.endsWith(u": recent projects")) {
        CleanupPlan plan = Catalogue::plan(
            label,
            Catalogue::text(TEXT("Move this IDE's list of recent projects to the Trash, emptying its Welcome screen "
                                 "and File > Open Recent. The projects themselves aren't touched, and the IDE starts "
                                 "a new list.")),
            Catalogue::trashing({file}));
        plan.quit = {jetBrains()};
        return plan;
    }
    // Sublime Text gets only a guide, with no automatic steps.
    if (label.startsWith(u"Sublime Text")) {
        return CleanupGuide{
            .title = QStringLiteral("Sublime Text"),
            .steps = Catalogue::text(TEXT("In Sublime Text, choose File > Open Recent > Clear Items. Its session file "
                                          "also holds open windows and unsaved changes, so Vellumark leaves it to "
                                          "Sublime Text.")),
        };
    }
    return std::nullopt;
}

} // namespace

const QList<Editor> &vscodeFamily()
{
    // Built once on first call. Because editor appends ": " to each name, "VS Code" does not match
    // labels starting with "VS Code Insiders".
    static const QList<Editor> family{
        {QStringLiteral("VS Code"), {QStringLiteral("com.microsoft.VSCode")}},
        {QStringLiteral("VS Code Insiders"), {QStringLiteral("com.microsoft.VSCodeInsiders")}},
        {QStringLiteral("Cursor"), {QStringLiteral("com.todesktop.230313mzl4w4u92")}},
        {QStringLiteral("VSCodium"), {QStringLiteral("com.vscodium")}},
        {QStringLiteral("Windsurf"), {QStringLiteral("com.exafunction.windsurf")}},
    };
    return family;
}

const QuitRequirement &jetBrains()
{
    // Built once; one requirement covering all the listed IDEs and Android Studio.
    static const QuitRequirement requirement{
        QStringLiteral("JetBrains IDEs and Android Studio"),
        {QStringLiteral("com.google.android.studio"), QStringLiteral("com.jetbrains.intellij"),
         QStringLiteral("com.jetbrains.intellij.ce"), QStringLiteral("com.jetbrains.pycharm"),
         QStringLiteral("com.jetbrains.pycharm.ce"), QStringLiteral("com.jetbrains.WebStorm"),
         QStringLiteral("com.jetbrains.goland"), QStringLiteral("com.jetbrains.CLion"),
         QStringLiteral("com.jetbrains.rider"), QStringLiteral("com.jetbrains.PhpStorm"),
         QStringLiteral("com.jetbrains.rubymine"), QStringLiteral("com.jetbrains.datagrip"),
         QStringLiteral("com.jetbrains.rustrover"), QStringLiteral("com.jetbrains.AppCode")},
    };
    return requirement;
}

// The order of the checks matters: an unusable path gives nothing, a non-family label goes to
// withoutEditor, then the state-list endings are tried, and last the workspace ending.
std::optional<CleanupOption> options(const Finding &finding, const QString &, const Workspaces &workspaces)
{
    const std::optional<QString> file = CatalogueFiles::usable(finding.path);
    if (!file)
        return std::nullopt;
    const QString &label = finding.label;
    const std::optional<Editor> found = editor(label);
    if (!found)
        return withoutEditor(label, *file);
    for (const StateList &list : stateLists) {
        if (label.endsWith(QLatin1StringView(list.ending)))
            return editorPlan(label, Catalogue::text(list.detail, {found->name}),
                              steps(*file, clearing(strings(list.keys), strings(list.counted))), *found);
    }
    if (label.endsWith(stateEnding)) {
        // Looked up by the usable path. workspaceFolders stored the folder through the same
        // CatalogueFiles::usable call, so the two texts match.
        const auto read = workspaces.gone.constFind(*file);
        // A folder not read yet offers nothing until a reading holds it.
        if (read == workspaces.gone.cend())
            return std::nullopt;
        return goneProjectsPlan(*read, *found);
    }
    return std::nullopt;
}

QStringList workspaceFolders(const QList<ReportSection> &sections)
{
    QStringList folders;
    for (const ReportSection &section : sections) {
        // Only the code-editors section counts, matched by its exact title.
        if (!Catalogue::holds({Catalogue::Match::equals, Catalogue::codeEditorsSection}, section.title))
            continue;
        for (const Finding &finding : section.findings) {
            // Only found findings are used. A folder named twice is kept once, at its first place
            // in report order.
            if (finding.status != FindingStatus::found)
                continue;
            if (const std::optional<QString> folder = stateFolder(finding); folder && !folders.contains(*folder))
                folders.append(*folder);
        }
    }
    return folders;
}

Workspaces read(const QStringList &folders)
{
    Workspaces read;
    // Every folder gets a key, even one with an empty list; a repeated folder is simply read
    // again.
    for (const QString &folder : folders)
        read.gone.insert(folder, goneProjects(folder));
    return read;
}

bool fromWorkspaces(const CleanupPlan &plan)
{
    const std::optional<Editor> found = editor(plan.title);
    // Only a family editor's exact "<name>: state of deleted projects" title counts. Its other
    // plans, such as the recently opened list, are not built from a reading.
    return found && plan.title == stateTitle(*found);
}

std::optional<Editor> editor(const QString &label)
{
    for (const Editor &row : vscodeFamily()) {
        if (label.startsWith(row.name + QStringLiteral(": ")))
            return row;
    }
    return std::nullopt;
}

Clearing clearing(const QStringList &keys, const QStringList &counted)
{
    // Both statements need the ItemTable table, under SQLChange's rule that they apply only when
    // it exists.
    const QStringList table{QStringLiteral("ItemTable")};
    // The count adds up the lengths of the "entries" arrays in the counted keys' values, and
    // ifnull makes it 0 when no row matches. For example, 12 commands and 3 folders count 15.
    return Clearing{
        .changes = {SQLChange{QStringLiteral("DELETE FROM ItemTable WHERE key IN (") + keyList(keys)
                                  + QStringLiteral(");"),
                              table}},
        .count = {SQLChange{QStringLiteral("SELECT ifnull(sum(json_array_length(value, '$.entries')), 0) FROM "
                                           "ItemTable WHERE key IN (")
                                + keyList(counted) + QStringLiteral(");"),
                            table}},
    };
}

QList<CleanupStep> steps(const QString &database, const Clearing &clearing)
{
    // Only the main database carries the count; the ".backup" copy gets the same deletes with an
    // empty count, so the copy adds nothing to the total.
    return {
        Step::EditDatabase{database, clearing.changes, clearing.count},
        Step::EditDatabase{database + QStringLiteral(".backup"), clearing.changes, {}},
    };
}

QStringList goneProjects(const QString &folder)
{
    QStringList gone;
    for (const QString &entry : CatalogueFiles::listing(folder)) {
        // Projects under "/Volumes/" are skipped as well, so projects on another disk keep their
        // state, as the plan's detail says.
        const std::optional<QString> named = project(entry);
        // A project whose existence cannot be checked is not known to be gone.
        if (!named || named->startsWith(u"/Volumes/") || !FileKind::isAbsent(*named))
            continue;
        gone.append(entry);
    }
    // Returned in the path order pathOrdered gives, which the plan's trashing steps follow.
    return CatalogueFiles::pathOrdered(gone);
}

std::optional<QString> project(const QString &folder)
{
    // A missing or unreadable workspace.json means the sub-folder names no project.
    const std::optional<QByteArray> bytes = GuardedFile::read(folder + QStringLiteral("/workspace.json"));
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A "folder" member wins; otherwise the "workspace" member is used.
    const QJsonValue member = object.contains(u"folder") ? object.value(u"folder") : object.value(u"workspace");
    if (!member.isString())
        return std::nullopt;
    const QUrl url(member.toString(), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return CatalogueFiles::usable(url.toLocalFile());
}

#undef TEXT

} // namespace EditorTraces
