/*
 * Carries out one cleanup step at a time. `run` dispatches on the step's kind. Steps that name a
 * file or database first pass `onAbsolute`, so a relative path fails before anything is touched.
 * External tools go through `runTool`, which folds a process outcome into either trimmed output or
 * a `CleanupError`. Work needing more rights is sent as an administrator AppleScript. Removals of
 * Wi-Fi networks and system launch items are checked afterwards, because the script's own result
 * does not prove every item went.
 */
#include "cleanup/Cleaner.h"

#include "platform/AppleScript.h"
#include "platform/Overloaded.h"
#include "platform/Text.h"
#include "platform/ExtendedAttribute.h"
#include "platform/FileKind.h"
#include "platform/TextLines.h"
#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"
#include "platform/WiFiNetworks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace {

bool exists(const QString &path)
{
    // `QFileInfo::exists` follows links, so a dangling link reads as missing; `isSymLink` still
    // counts it as present.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Paths come from outside (the report, the user's choice): only an absolute one names one item.
CleanupFailure requireAbsolute(const QString &path)
{
    // A relative path fails with empty text, which `CleanupError::description` turns into the
    // generic message.
    if (QDir::isAbsolutePath(path))
        return std::nullopt;
    return CleanupError::tool({});
}

// A value that starts with "-" would reach a tool as an option.
bool isOption(const QString &value)
{
    return value.startsWith(QLatin1Char('-'));
}

// Runs a tool whose failure does not matter; values that would read as options are not passed.
void runIgnoringFailure(Tool tool, ToolUse use, const QStringList &command, const QStringList &values)
{
    // If any value starts with "-", the tool is not run at all; a setting key "-x" makes the step
    // a no-op. The tool's result is discarded either way.
    if (std::none_of(values.cbegin(), values.cend(), isOption))
        Cleaner::runTool(ToolPaths::path(tool), command + values, use);
}

template <class Action>
CleanupFailure onAbsolute(const QString &path, Action action)
{
    // The action runs only once the path has passed; otherwise its own failure is returned
    // unchanged.
    if (CleanupFailure failure = requireAbsolute(path))
        return failure;
    return action();
}

CleanupFailure failureOf(const std::variant<QString, CleanupError> &result)
{
    // Output text from a successful tool is dropped; only the error matters to a step.
    if (const CleanupError *error = std::get_if<CleanupError>(&result))
        return *error;
    return std::nullopt;
}

QString userName()
{
    // Falls back to the USER environment variable when the password database has no entry for this
    // uid.
    if (const passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

// Three outcomes. A process that never started gives the runner's error. A nonzero exit gives
// trimmed stderr, and empty stderr still ends as the generic message. Otherwise it gives trimmed
// stdout.
std::variant<QString, CleanupError> Cleaner::runTool(const QString &tool, const QStringList &arguments, ToolLimit limit)
{
    const ProcessResult result = ProcessRunner::run(tool, arguments, limit);
    if (!result.started)
        return CleanupError::tool(result.error);
    if (result.status != 0)
        return CleanupError::tool(result.err.trimmed());
    return result.out.trimmed();
}

CleanupFailure Cleaner::run(const CleanupStep &step, const QString &runStamp) const
{
    // A fresh BackupRun for this single step, so nothing is shared with other calls.
    BackupRun backupRun;
    return run(step, runStamp, backupRun);
}

CleanupFailure Cleaner::run(const CleanupStep &step, const QString &runStamp, BackupRun &backupRun) const
{
    return std::visit(
        Overloaded{
            [&](const Step::Trash &trashStep) {
                return onAbsolute(trashStep.path, [&] { return trash(trashStep); });
            },
            [&](const Step::ClearTables &clear) {
                return onAbsolute(clear.database, [&] { return clearTables(clear, runStamp, backupRun); });
            },
            [&](const Step::EditDatabase &edit) {
                return onAbsolute(edit.database, [&] { return editDatabase(edit, runStamp, backupRun); });
            },
            [&](const Step::ForgetWiFi &wifi) { return forget(wifi.networks, wifi.interface); },
            [&](const Step::DeleteSetting &setting) -> CleanupFailure {
                // Runs `defaults delete <domain> <key>`. A key that is already gone makes the tool
                // fail, which is ignored, so the step always reports success.
                runIgnoringFailure(Tool::Defaults, ToolUse::DefaultsWrite, {QStringLiteral("delete")}, {setting.domain, setting.key});
                return std::nullopt;
            },
            [&](const Step::RestartProcess &process) -> CleanupFailure {
                // Always succeeds, whether or not a process of that name was running.
                runIgnoringFailure(Tool::Killall, ToolUse::Killall, {}, {process.name});
                return std::nullopt;
            },
            [&](const Step::ClearWhereFroms &froms) { return clearWhereFroms(froms); },
            [&](const Step::TrashApp &app) {
                return onAbsolute(app.path, [&] { return trashApp(app); });
            },
            [&](const Step::RemoveLaunchItems &launch) { return removeLaunchItems(launch); },
            [&](const Step::ForgetSecureSites &secure) {
                return onAbsolute(secure.file, [&]() -> CleanupFailure {
                    // The same call as in measuring, but with false as its last argument, so
                    // entries are actually removed.
                    const auto result =
                        SecureSites::forget(secure.sites, secure.file, secure.format, secure.alsoSeen, false);
                    if (const CleanupError *error = std::get_if<CleanupError>(&result))
                        return *error;
                    return std::nullopt;
                });
            },
            [&](const Step::ResetThumbnails &) {
                // Runs `qlmanage -r cache`; a nonzero exit becomes a failure with its stderr.
                return failureOf(runTool(ToolPaths::path(Tool::Qlmanage), {QStringLiteral("-r"), QStringLiteral("cache")}, ToolUse::Qlmanage));
            },
            [&](const Step::EmptyTrash &) {
                // `.error` is an optional message, so this uses the header's `failureOf` overload,
                // not the variant one in this file.
                return failureOf(AppleScript::run(QStringLiteral("tell application \"Finder\" to empty trash"),
                                        Text::tr("Finder couldn't empty the Trash."), ToolUse::FinderScript).error);
            },
            [&](const Step::DeleteLocalSnapshots &) { return deleteLocalSnapshots(); },
            [&](const Step::PurgePrintJobs &) {
                return failureOf(AppleScript::run(
                    QStringLiteral("do shell script \"/usr/bin/cancel -a -x\" with administrator privileges"),
                    Text::tr("The print jobs couldn't be cleared."), ToolUse::AdministratorScript).error);
            },
        },
        step);
}

// Removes the networks with one administrator script, then lists the interface's networks again to
// confirm. A name still listed is reported once and in sorted order: asking for B, A, B with both
// still present gives "A, B couldn't be removed."
CleanupFailure Cleaner::forget(const QStringList &networks, const QString &interface) const
{
    if (CleanupFailure failure = failureOf(AppleScript::run(WiFiNetworks::removalScript(interface, networks),
                                                  Text::tr("The networks couldn't be removed."),
                                                  ToolUse::AdministratorScript).error))
        return failure;
    // A listing that could not be made proves nothing: the removal stays unconfirmed.
    const std::optional<QStringList> listed = WiFiNetworks::listed(interface);
    // A failed listing fails the step even when the removal script succeeded.
    if (!listed)
        return CleanupError::tool(Text::tr("The Wi-Fi networks couldn't be listed to confirm their removal."));
    QStringList remaining;
    for (const QString &network : networks) {
        if (listed->contains(network) && !remaining.contains(network))
            remaining.append(network);
    }
    if (remaining.isEmpty())
        return std::nullopt;
    remaining.sort();
    return CleanupError::tool(Text::fill(Text::tr("%@ couldn't be removed.", "Wi-Fi network names"), {remaining.join(QStringLiteral(", "))}));
}

CleanupFailure Cleaner::clearWhereFroms(const Step::ClearWhereFroms &step) const
{
    // Uses the same filter and arguments as measuring, so the counted files are the ones cleared.
    const QStringList files = WhereFroms::matching(step.filter, home, true);
    qsizetype failed = 0;
    for (const QString &file : files) {
        // A relative path counts as failed without being touched.
        if (!QDir::isAbsolutePath(file)
            || !ExtendedAttribute::remove(file, QStringLiteral("com.apple.metadata:kMDItemWhereFroms")))
            ++failed;
    }
    // The step fails only when every file failed. With 3 files of which 2 fail it succeeds; with 3
    // of 3 it reports 3. No matching files is success.
    if (files.isEmpty() || failed < files.size())
        return std::nullopt;
    return CleanupError::tool(
        Text::fill(Text::tr("The download addresses couldn't be removed from %lld files.", "A number of files"), {QString::number(failed)}));
}

CleanupFailure Cleaner::trashApp(const Step::TrashApp &step) const
{
    // An app that is already gone counts as done.
    if (!exists(step.path))
        return std::nullopt;
    // `moveToTrash` gives an error message or nothing; nothing means the move worked. On an error,
    // its text is dropped and the Finder is asked instead, whose failure message names the file.
    if (!moveToTrash(step.path))
        return std::nullopt;
    const QString source = QStringLiteral("tell application \"Finder\" to delete (POSIX file ")
                           + AppleScript::literal(step.path) + QLatin1Char(')');
    return failureOf(AppleScript::run(source, Text::fill(Text::tr("%@ couldn't be moved to the Trash.", "A file name"), {QFileInfo(step.path).fileName()}),
                                      ToolUse::FinderScript).error);
}

CleanupFailure Cleaner::removeLaunchItems(const Step::RemoveLaunchItems &step) const
{
    // Every plist is checked before any action, so a single relative path stops the step before
    // anything is unloaded.
    for (const LaunchItem &item : step.items) {
        if (CleanupFailure failure = requireAbsolute(item.plist))
            return failure;
    }
    const QString uid = QString::number(::getuid());
    for (const LaunchItem &item : step.items) {
        // Every item except daemons is booted out of the user's gui/<uid> domain; the result is
        // ignored, since the item may not be loaded.
        if (item.scope != LaunchItem::Scope::Daemon)
            runTool(ToolPaths::path(Tool::Launchctl),
                    {QStringLiteral("bootout"), QStringLiteral("gui/") + uid + QLatin1Char('/') + item.label},
                    ToolUse::LaunchctlChange);
    }
    for (const LaunchItem &item : step.items) {
        // User items are trashed by this process; the first failure stops the step with that
        // error.
        if (item.scope != LaunchItem::Scope::User || !exists(item.plist))
            continue;
        if (const std::optional<QString> error = moveToTrash(item.plist))
            return CleanupError::tool(*error);
    }
    QList<LaunchItem> system;
    for (const LaunchItem &item : step.items) {
        // Every item that is not User scope and still exists goes to the administrator script.
        if (item.scope != LaunchItem::Scope::User && exists(item.plist))
            system.append(item);
    }
    if (system.isEmpty())
        return std::nullopt;

    const QString movedFailure = Text::tr("The startup items couldn't be moved.");
    // The administrator script may only touch launch-item property lists.
    for (const LaunchItem &item : std::as_const(system)) {
        // One plist outside the system launch folders refuses the whole batch before the script is
        // built.
        if (!LaunchItem::inSystemFolder(item.plist))
            return CleanupError::tool(movedFailure);
    }
    const QString trashFolder = home + QStringLiteral("/.Trash");
    // Root moves the items into the Trash and hands them to the user: a Trash that is a link would
    // let it write into any folder.
    if (!FileKind::isOwnFolder(trashFolder))
        return CleanupError::tool(movedFailure);
    const QStringList inTrash = QDir(trashFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
    // Gets the items, the Trash folder, the user who should own the moved files, and the names
    // already in the Trash.
    const QString source = LaunchItem::adminScript(system, trashFolder, userName(),
                                                   QSet<QString>(inTrash.cbegin(), inTrash.cend()));
    if (CleanupFailure failure = failureOf(AppleScript::run(source, movedFailure, ToolUse::AdministratorScript).error))
        return failure;
    // The shell reports only its last command: make sure every file really went.
    for (const LaunchItem &item : std::as_const(system)) {
        // A plist still present after the script fails the step with the same message.
        if (exists(item.plist))
            return CleanupError::tool(movedFailure);
    }
    return std::nullopt;
}

CleanupFailure Cleaner::deleteLocalSnapshots()
{
    const QString tmutil = ToolPaths::path(Tool::Tmutil);
    // Lists the snapshots of the root volume; a failed listing ends the step with the tool's
    // message.
    const auto listing = runTool(tmutil, {QStringLiteral("listlocalsnapshotdates"), QStringLiteral("/")}, ToolUse::SnapshotList);
    if (CleanupFailure failure = failureOf(listing))
        return failure;
    const QStringList dates = snapshotDates(std::get<QString>(listing));
    bool allDeleted = true;
    for (const QString &date : dates) {
        // Deletes as the current user, stopping at the first failure. An empty listing leaves
        // `allDeleted` true, so the step succeeds.
        if (failureOf(runTool(tmutil, {QStringLiteral("deletelocalsnapshots"), date}, ToolUse::SnapshotDeletion))) {
            allDeleted = false;
            break;
        }
    }
    if (allDeleted)
        return std::nullopt;
    QStringList commands;
    for (const QString &date : dates)
        commands.append(QStringLiteral("/usr/bin/tmutil deletelocalsnapshots ") + date);
    return failureOf(AppleScript::run(QStringLiteral("do shell script \"") + commands.join(QStringLiteral("; "))
                                + QStringLiteral("\" with administrator privileges"),
                            Text::tr("The snapshots couldn't be deleted."), ToolUse::AdministratorScript).error);
}

QStringList Cleaner::snapshotDates(const QString &output)
{
    // Four digits, two, two and six, joined by dashes, with nothing else on the line.
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{6}$"));
    QStringList dates;
    for (const QString &line : TextLines::split(output)) {
        // Surrounding spaces are trimmed first; headings and any other line are dropped.
        const QString piece = line.trimmed();
        if (date.match(piece).hasMatch())
            dates.append(piece);
    }
    return dates;
}
