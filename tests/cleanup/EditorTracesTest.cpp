/*
 * Tests EditorTraces, which turns an editor finding into a cleanup plan, a guide or nothing,
 * chosen by the finding's label and path. Plans either edit state databases with SQL, together
 * with their ".backup" copy, or move files to the Trash, and they name the apps that must quit
 * first. For workspace-storage folders, goneProjects reads each sub-folder's workspace.json and
 * lists those whose local project is missing. read() records that finding, and options() later
 * offers only what the reading found, whatever the disk holds by then. WorkspaceStorage builds
 * such folders inside a temporary directory.
 */
#include "CatalogueTestKit.h"
#include "cleanup/EditorTraces.h"
#include "fixtures/CleanupFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a finding from a label and path, asks EditorTraces for its option, and renders the result
// through describe as a short line. The line looks like plan "…" with its steps and apps to quit,
// guide "…", or "nothing".
std::string offer(const char *label, const std::optional<QString> &path, const EditorTraces::Workspaces &workspaces = {})
{
    return describe(EditorTraces::options(makeFinding(QString::fromUtf8(label), path), {}, workspaces), {});
}

// The plan's detail text, or an empty string when nothing is offered; a guide here would make
// std::get throw.
QString detailOf(const std::optional<CleanupOption> &option)
{
    return option ? std::get<CleanupPlan>(*option).detail : QString();
}

// A workspace-storage folder: one sub-folder per project, each naming it in workspace.json.
class WorkspaceStorage
{
public:
    // The storage folder exists from the start, so an empty one reads as existing with nothing
    // inside.
    WorkspaceStorage() { QDir().mkpath(storage()); }

    QString storage() const { return m_dir.path() + QStringLiteral("/workspaceStorage"); }
    // Project folders live beside the storage folder, not inside it.
    QString project(const char *name) const { return m_dir.path() + QStringLiteral("/projects/") + QString::fromUtf8(name); }
    // The file URL form in which workspace.json names a project.
    QString fileUrl(const char *name) const { return QUrl::fromLocalFile(project(name)).toString(); }

    // A sub-folder whose workspace.json holds `json`; nullptr: it has no workspace.json.
    QString entry(const char *name, const QByteArray &json) const
    {
        const QString folder = storage() + QLatin1Char('/') + QString::fromUtf8(name);
        QDir().mkpath(folder);
        // A default-constructed QByteArray is null and skips the file, while an empty literal
        // would still write an empty workspace.json.
        if (!json.isNull())
            Fixture::writeFile(folder + QStringLiteral("/workspace.json"), json);
        return folder;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(EditorTraces, EachLabelFindsItsEditorOrIDE)
{
    const QString db = QStringLiteral("/u/state.vscdb");
    // Recently-opened lists are edited in both the database and its backup copy.
    EXPECT_EQ(offer("VS Code Insiders: recently opened", db),
              "plan \"VS Code Insiders: recently opened\" edit(/u/state.vscdb) edit(/u/state.vscdb.backup) "
              "quit(VS Code Insiders)");
    // Without a path there is nothing to offer.
    EXPECT_EQ(offer("VS Code: recently opened", std::nullopt), "nothing");
    // Labels with other suffixes are not handled and offer nothing.
    EXPECT_EQ(offer("VS Code: recent projects", db), "nothing");
    EXPECT_EQ(offer("VS Code: extensions", db), "nothing");
    // A recent-projects file is moved to the Trash, with all the IDEs of that family to quit.
    EXPECT_EQ(offer("PyCharm 2024.1: recent projects", QStringLiteral("/j/recentProjects.xml")),
              "plan \"PyCharm 2024.1: recent projects\" trash(/j/recentProjects.xml) "
              "quit(JetBrains IDEs and Android Studio)");
    // Sessions get a guide rather than a plan, but only when the finding has a path.
    EXPECT_EQ(offer("Sublime Text 3: session", QStringLiteral("/s/Session.sublime_session")), "guide \"Sublime Text\"");
    EXPECT_EQ(offer("Sublime Text: session", std::nullopt), "nothing");
    EXPECT_EQ(offer("Emacs: recent files", QStringLiteral("/e")), "nothing");

    const auto plan = std::get<CleanupPlan>(*EditorTraces::options(
        makeFinding(QStringLiteral("VS Code Insiders: recently opened"), db), {}, {}));
    EXPECT_EQ(plan.quit.value(0).bundleIDs, QStringList{QStringLiteral("com.microsoft.VSCodeInsiders")});
    EXPECT_TRUE(plan.detail.startsWith(u"Clear VS Code Insiders's list of recently opened folders and files"));
    // Only the size of the IDE family's bundle list is pinned.
    EXPECT_EQ(EditorTraces::jetBrains().bundleIDs.size(), 14);
}

TEST(EditorTraces, TerminalHistoryDeletesFourKeysCountsTwoAndAlsoEditsTheBackupCopy)
{
    const QString db = QStringLiteral("/u/state.vscdb");
    const auto plan = std::get<CleanupPlan>(
        *EditorTraces::options(makeFinding(QStringLiteral("Cursor: terminal history"), db), {}, {}));
    // Deletes the entry and timestamp keys for both commands and directories.
    const SQLChange change{
        QStringLiteral("DELETE FROM ItemTable WHERE key IN ('terminal.history.entries.commands', "
                       "'terminal.history.timestamp.commands', 'terminal.history.entries.dirs', "
                       "'terminal.history.timestamp.dirs');"),
        {QStringLiteral("ItemTable")}};
    // Counts the JSON array items under $.entries of the two entries keys only; ifnull makes the
    // sum 0 when neither key exists.
    const SQLChange count{
        QStringLiteral("SELECT ifnull(sum(json_array_length(value, '$.entries')), 0) FROM ItemTable WHERE key IN "
                       "('terminal.history.entries.commands', 'terminal.history.entries.dirs');"),
        {QStringLiteral("ItemTable")}};
    // The count runs against the main database only; the backup gets the same deletion with no
    // count.
    const QList<CleanupStep> expected{Step::EditDatabase{db, {change}, {count}},
                                      Step::EditDatabase{db + QStringLiteral(".backup"), {change}, {}}};
    EXPECT_TRUE(plan.steps == expected);
    EXPECT_EQ(plan.quit.value(0).name, QStringLiteral("Cursor"));
}

TEST(EditorTraces, ClearingTheRecentListWorksOnARealStateDatabaseAndItsBackup)
{
    CleanupHome fixture;
    const QString db = fixture.path(QStringLiteral("Library/Application Support/Code/User/globalStorage/state.vscdb"));
    for (const QString &file : {db, db + QStringLiteral(".backup")}) {
        // The table replaces rows on a duplicate key. The recent list holds three entries, two
        // folders and one file, and a second key must survive the clean-up.
        Fixture::sqlite(file, QStringLiteral(
            "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB);"
            "INSERT INTO ItemTable VALUES ('history.recentlyOpenedPathsList', "
            "'{\"entries\":[{\"folderUri\":\"file:///a\"},{\"folderUri\":\"file:///b\"},{\"fileUri\":\"file:///c\"}]}');"
            "INSERT INTO ItemTable VALUES ('workbench.panel.position', 'bottom');"));
    }
    const auto plan = std::get<CleanupPlan>(
        *EditorTraces::options(makeFinding(QStringLiteral("VS Code: recently opened"), db), {}, {}));

    // The three entries of the recent list are counted before anything changes.
    EXPECT_EQ(fixture.cleaner().measured(plan).rows, std::optional(3));
    const Cleaner::Outcome outcome = fixture.cleaner().perform({plan});
    // Any failure messages are printed, so a failed run explains itself.
    EXPECT_EQ(outcome.done, QStringList{plan.title}) << outcome.failed.join(u'\n').toStdString();
    for (const QString &file : {db, db + QStringLiteral(".backup")}) {
        // Only the unrelated key remains in each file, so the recent list was deleted from both
        // the database and its backup.
        EXPECT_EQ(Fixture::sqliteValue(file, QStringLiteral("SELECT group_concat(key) FROM ItemTable;")),
                  QStringLiteral("workbench.panel.position"))
            << file.toStdString();
    }
}

TEST(EditorTraces, GoneProjectsAreLocalFoldersThatNoLongerExist)
{
    WorkspaceStorage storage;
    QDir().mkpath(storage.project("kept"));
    const QString gone = storage.entry("c-gone", "{\"folder\":\"" + storage.fileUrl("deleted").toUtf8() + "\"}");
    const QString goneWorkspace =
        storage.entry("a-workspace", "{\"workspace\":\"" + storage.fileUrl("old.code-workspace").toUtf8() + "\"}");
    const QString goneToo = storage.entry("b-gone", "{\"folder\":\"" + storage.fileUrl("removed").toUtf8() + "\"}");
    storage.entry("kept", "{\"folder\":\"" + storage.fileUrl("kept").toUtf8() + "\"}");
    // A folder under /Volumes on another disk is not reported as gone.
    storage.entry("other-disk", "{\"folder\":\"file:///Volumes/Backup%20Disk/project\"}");
    // Remote URLs are not local folders and are never reported.
    storage.entry("remote", "{\"folder\":\"vscode-remote://ssh-remote+host/home/me/project\"}");
    storage.entry("no-json", QByteArray());
    storage.entry("broken", "{\"folder\":");
    // folder is a number here, so the entry is skipped even though its workspace file does not
    // exist.
    storage.entry("not-text", "{\"folder\":5,\"workspace\":\"" + storage.fileUrl("gone-ws").toUtf8() + "\"}");
    storage.entry("array", "[\"file:///nowhere\"]");

    // Listed by sub-folder name, not by creation order.
    EXPECT_EQ(EditorTraces::goneProjects(storage.storage()), (QStringList{goneWorkspace, goneToo, gone}));
    // Reads the storage again on each call, so every check sees the disk as it is now.
    const auto now = [&] { return EditorTraces::read({storage.storage()}); };
    const std::optional<CleanupOption> plan = EditorTraces::options(
        makeFinding(QStringLiteral("Windsurf: projects it keeps state for"), storage.storage()), {}, now());
    ASSERT_TRUE(plan);
    // The plan's title replaces "projects it keeps state for" with "state of deleted projects".
    EXPECT_EQ(std::get<CleanupPlan>(*plan).title, QStringLiteral("Windsurf: state of deleted projects"));
    EXPECT_TRUE(detailOf(plan).startsWith(u"Move the saved state Windsurf kept for 3 projects whose folders"));
    // One step per gone project.
    EXPECT_EQ(std::get<CleanupPlan>(*plan).steps.size(), 3);

    QDir(goneWorkspace).removeRecursively();
    QDir(goneToo).removeRecursively();
    // With one gone project left, the detail switches to singular wording.
    EXPECT_TRUE(detailOf(EditorTraces::options(
                             makeFinding(QStringLiteral("Windsurf: projects it keeps state for"), storage.storage()), {},
                             now()))
                    .startsWith(u"Move the saved state Windsurf kept for a project whose folder no longer exists"));

    QDir(gone).removeRecursively();
    // Once no project is gone, nothing is offered.
    EXPECT_EQ(offer("Windsurf: projects it keeps state for", storage.storage(), now()), "nothing");
    // A storage folder that does not exist gives an empty list.
    EXPECT_TRUE(EditorTraces::goneProjects(storage.storage() + QStringLiteral("/missing")).isEmpty());
}

TEST(EditorTraces, AProjectWhoseExistenceCannotBeCheckedIsNotGone)
{
    WorkspaceStorage storage;
    QDir().mkpath(storage.project("locked/app"));
    QDir().mkpath(storage.project("plain"));
    // A link to itself, so nothing behind it can be resolved.
    QFile::link(storage.project("loop"), storage.project("loop"));
    // A link whose target does not exist; the project behind it is not reported as gone.
    QFile::link(storage.project("nowhere"), storage.project("dangling"));
    const auto folder = [&](const char *name) {
        return "{\"folder\":\"" + storage.fileUrl(name).toUtf8() + "\"}";
    };
    const QString gone = storage.entry("gone", folder("plain/deleted"));
    storage.entry("behind-a-loop", folder("loop/app"));
    storage.entry("dangling-link", folder("dangling"));
    storage.entry("unreadable-parent", folder("locked/app"));
    // The superuser reads any folder; the link loop stands for it there.
    QFile::setPermissions(storage.project("locked"), {});

    // Only the plainly deleted project counts; the loop, the dangling link and the unreadable
    // parent all leave existence undecided.
    EXPECT_EQ(EditorTraces::goneProjects(storage.storage()), QStringList{gone});
    // Restores the permissions so the temporary directory can be removed.
    QFile::setPermissions(storage.project("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(EditorTraces, TheWorkspacesOfAReportAreReadOnceAndTheirFindingsOfferWhatTheReadingFound)
{
    WorkspaceStorage storage;
    const QString gone = storage.entry("gone", "{\"folder\":\"" + storage.fileUrl("deleted").toUtf8() + "\"}");
    const Finding state = makeFinding(QStringLiteral("VS Code: projects it keeps state for"), storage.storage());
    const QList<ReportSection> report{
        makeSection(QStringLiteral("Code editors and IDEs"),
                    {state, makeFinding(QStringLiteral("VS Code: recently opened"), QStringLiteral("/u/state.vscdb")),
                     makeFinding(QStringLiteral("Cursor: projects it keeps state for"), QStringLiteral("/c/ws"), {},
                                 FindingStatus::missing),
                     makeFinding(QStringLiteral("PyCharm: projects it keeps state for"), QStringLiteral("/p/ws")),
                     state}),
        makeSection(QStringLiteral("Files"), {makeFinding(QStringLiteral("Cursor: projects it keeps state for"),
                                                          QStringLiteral("/elsewhere"))}),
    };
    // Duplicates collapse to one folder. The missing-status finding, the PyCharm finding and the
    // Cursor finding under Files add nothing.
    EXPECT_EQ(EditorTraces::workspaceFolders(report), QStringList{storage.storage()});

    // Unread, the folder offers nothing; read, it offers what the reading found, whatever the
    // disk holds by the time the lists are drawn.
    const std::string plan = "plan \"VS Code: state of deleted projects\" trash(" + gone.toStdString() + ") quit(VS Code)";
    // Without a reading, the folder offers nothing even though one project is gone.
    EXPECT_EQ(offer("VS Code: projects it keeps state for", storage.storage()), "nothing");
    const EditorTraces::Workspaces read = EditorTraces::read(EditorTraces::workspaceFolders(report));
    // The project comes back after the reading was taken.
    QDir().mkpath(storage.project("deleted"));
    // The earlier reading still offers the plan.
    EXPECT_EQ(offer("VS Code: projects it keeps state for", storage.storage(), read), plan);
    // A fresh reading sees the project again and offers nothing.
    EXPECT_EQ(offer("VS Code: projects it keeps state for", storage.storage(), EditorTraces::read({storage.storage()})),
              "nothing");

    // Tells whether a plan with the given title is one that comes from a workspace reading.
    const auto fromReading = [](const char *title) {
        return EditorTraces::fromWorkspaces(CleanupPlan{.title = QString::fromUtf8(title)});
    };
    EXPECT_TRUE(fromReading("VS Code Insiders: state of deleted projects"));
    // A title of the wrong kind is not from a reading.
    EXPECT_FALSE(fromReading("VS Code: recently opened"));
    // An editor not handled here is not from a reading, even with a matching title suffix.
    EXPECT_FALSE(fromReading("Emacs: state of deleted projects"));
}
