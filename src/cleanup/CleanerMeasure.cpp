/*
 * Estimates, before a plan runs, how many bytes its steps would free and how many entries they
 * would remove. `size` walks a path with `lstat` and sums the allocated blocks of regular files.
 * `measured` visits each step of the plan. File steps add to the byte total through `size`.
 * Database, download-address and secure-site steps add row counts through the `add` lambda. Any
 * count that cannot be read leaves the row total absent instead of smaller, and the result is a
 * copy of the plan with `bytes` and `rows` filled in.
 */
#include "cleanup/Cleaner.h"

#include "platform/Overloaded.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Allocated bytes of one item itself; links are not followed.
std::optional<struct stat> status(const QString &path)
{
    // Zero-filled so a failed call leaves nothing stale. `lstat` reports a symbolic link itself
    // rather than its target, so a link never pulls in the size of what it points to.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

qint64 allocated(const struct stat &info)
{
    // `st_blocks` is in 512-byte units, so 8 blocks give 4096 bytes. Directories, links and every
    // other kind count 0, so only file contents are summed.
    return S_ISREG(info.st_mode) ? qint64(info.st_blocks) * 512 : 0;
}

} // namespace

// A path that cannot be examined gives 0. A link to a folder gives 0 because `lstat` reports it as
// a link. Only a real directory is walked.
qint64 Cleaner::size(const QString &path)
{
    const std::optional<struct stat> info = status(path);
    if (!info)
        return 0;
    if (S_ISREG(info->st_mode))
        return allocated(*info);
    if (!S_ISDIR(info->st_mode))
        return 0;
    qint64 sum = 0;
    // Hidden and System include dot-files and special entries. NoDotAndDotDot keeps "." and ".."
    // from being counted again. The directories met on the way add nothing themselves, since
    // `allocated` gives 0 for them.
    QDirIterator walk(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        // An entry that vanishes between listing and `lstat` is skipped rather than failing the
        // whole sum.
        if (const std::optional<struct stat> entry = status(walk.next()))
            sum += allocated(*entry);
    }
    return sum;
}

CleanupPlan Cleaner::measured(const CleanupPlan &plan) const
{
    qint64 bytes = 0;
    qint64 rows = 0;
    // Set when any step offers a count. Without it `rows` stays absent, so a plan with only file
    // steps shows no entry count at all instead of 0.
    bool counted = false;
    bool unknown = false;  // a count that could not be read makes the total unknown, not smaller
    auto add = [&](std::optional<qint64> value) {
        counted = true;
        if (value)
            rows += *value;
        else
            unknown = true;
    };
    // The tables of a database; nothing (and an unknown count) when it is there but unreadable.
    auto tablesOf = [&](const QString &database) -> std::optional<QSet<QString>> {
        // Marks the plan as counting even when the database is missing. A ClearTables step on a
        // database that does not exist therefore yields rows = 0, not an absent count.
        counted = true;
        const auto names = readTableNames(database);
        if (const QSet<QString> *set = std::get_if<QSet<QString>>(&names))
            return *set;
        // A missing database has nothing to clear, so it gives an empty set. One that exists but
        // could not be read makes the whole count unknown.
        if (QFileInfo::exists(database)) {
            unknown = true;
            return std::nullopt;
        }
        return QSet<QString>();
    };

    for (const CleanupStep &step : plan.steps) {
        std::visit(
            Overloaded{
                [&](const Step::Trash &trash) { bytes += size(trash.path); },
                [&](const Step::TrashApp &app) { bytes += size(app.path); },
                [&](const Step::RemoveLaunchItems &launch) {
                    for (const LaunchItem &item : launch.items)
                        bytes += size(item.plist);
                },
                [&](const Step::ClearTables &clear) {
                    const std::optional<QSet<QString>> names = tablesOf(clear.database);
                    // An unreadable database passes an empty set here; `unknown` is already set by
                    // `tablesOf`.
                    for (const QString &table : existingTables(clear.tables, names.value_or(QSet<QString>()))) {
                        // The table name is spliced into the SQL text, so a name that fails
                        // `isTableName` is never queried and counts as unknown instead.
                        if (!isTableName(table))
                            add(std::nullopt);
                        else
                            add(count(clear.database, QStringLiteral("select count(*) from ") + table + QLatin1Char(';')));
                    }
                },
                [&](const Step::EditDatabase &edit) {
                    const std::optional<QSet<QString>> names = tablesOf(edit.database);
                    // Only the first count query that qualifies against the current tables runs.
                    // If none qualifies, nothing is added, but the step still counts as zero
                    // through `tablesOf`.
                    for (const SQLChange &query : edit.count) {
                        if (names && qualifies(query, *names)) {
                            add(count(edit.database, query.sql));
                            break;
                        }
                    }
                },
                [&](const Step::ClearWhereFroms &froms) { add(WhereFroms::matching(froms.filter, home, true).size()); },
                [&](const Step::ForgetSecureSites &secure) {
                    // The same call the step makes when it runs, but with its last argument true
                    // instead of false. Its int result is the entry count, and any other result
                    // makes the total unknown.
                    const auto result =
                        SecureSites::forget(secure.sites, secure.file, secure.format, secure.alsoSeen, true);
                    const int *entries = std::get_if<int>(&result);
                    add(entries ? std::optional<qint64>(*entries) : std::nullopt);
                },
                // What these free is not known before they run.
                [](const Step::ForgetWiFi &) {},
                [](const Step::DeleteSetting &) {},
                [](const Step::RestartProcess &) {},
                [](const Step::ResetThumbnails &) {},
                [](const Step::EmptyTrash &) {},
                [](const Step::DeleteLocalSnapshots &) {},
                [](const Step::PurgePrintJobs &) {},
            },
            step);
    }

    // The input plan is left untouched; callers get a filled-in copy.
    CleanupPlan result = plan;
    // Zero bytes becomes absent, matching the field's rule "absent when zero or not measured".
    result.bytes = bytes > 0 ? std::optional(bytes) : std::nullopt;
    // Clamped to fit the int field: 3,000,000,000 rows become 2,147,483,647.
    result.rows = counted && !unknown ? std::optional(int(std::min<qint64>(rows, std::numeric_limits<int>::max())))
                                      : std::nullopt;
    return result;
}
