#include "cleanup/Cleaner.h"

#include "platform/FileKind.h"
#include "platform/GuardedFile.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

const QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The backups folder, made with its parents; one that is a link or someone else's is refused,
// since backups are written into it and old ones deleted from it.
bool makeBackupsFolder(const QString &path)
{
    return QDir().mkpath(path) && FileKind::isOwnFolder(path) && QFile::setPermissions(path, kOwnerOnly);
}

// `base`, else `base` with " 2", " 3" … until `isFree` takes it.
template <class IsFree>
std::optional<QString> withSuffixOnClash(const QString &base, IsFree isFree)
{
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate = n == 1 ? base : base + QLatin1Char(' ') + QString::number(n);
        if (isFree(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

bool Cleaner::isTableName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(name).hasMatch();
}

std::variant<QString, CleanupError> Cleaner::sqlite3(const QStringList &options, const QString &database,
                                                    const QString &sql) const
{
    // A relative path, or SQL that starts like an option, would be read as something else.
    if (!QDir::isAbsolutePath(database) || sql.startsWith(QLatin1Char('-')))
        return CleanupError::tool({});
    // A pipe or a device where a database should be would keep sqlite3 waiting: it is no database.
    if (FileKind::isSpecial(database))
        return CleanupError::tool({});
    // "-init" with an empty file keeps the user's ~/.sqliterc from changing what the tool prints.
    const QStringList arguments = QStringList{QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-batch"),
                                              QStringLiteral("-cmd"), QStringLiteral(".timeout 3000")}
                                  + options + QStringList{database, sql};
    // Compacting a database of gigabytes takes minutes; a read may be ended at quit, an edit not.
    return runTool(sqlite, arguments, options.contains(QStringLiteral("-readonly")) ? ToolUse::SqliteRead : ToolUse::SqliteEdit);
}

std::variant<QSet<QString>, CleanupError> Cleaner::readTableNames(const QString &database) const
{
    // Read as an unreadable database: no tables, so nothing to clear and nothing to back up.
    if (FileKind::isSpecial(database))
        return QSet<QString>();
    const auto output = sqlite3({QStringLiteral("-readonly")}, database,
                                QStringLiteral("select name from sqlite_master where type = 'table';"));
    if (const CleanupError *error = std::get_if<CleanupError>(&output))
        return *error;
    const QStringList names = std::get<QString>(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return QSet<QString>(names.cbegin(), names.cend());
}

QSet<QString> Cleaner::tableNames(const QString &database) const
{
    auto names = readTableNames(database);
    return std::holds_alternative<QSet<QString>>(names) ? std::get<QSet<QString>>(std::move(names)) : QSet<QString>();
}

QStringList Cleaner::existingTables(const QStringList &tables, const QSet<QString> &names)
{
    QStringList existing;
    for (const QString &table : tables) {
        if (names.contains(table))
            existing.append(table);
    }
    return existing;
}

QStringList Cleaner::existingTables(const QStringList &tables, const QString &database) const
{
    return existingTables(tables, tableNames(database));
}

bool Cleaner::qualifies(const SQLChange &change, const QSet<QString> &names)
{
    return std::all_of(change.tables.cbegin(), change.tables.cend(),
                       [&](const QString &table) { return names.contains(table); });
}

QStringList Cleaner::qualifying(const QList<SQLChange> &changes, const QSet<QString> &names)
{
    QStringList statements;
    for (const SQLChange &change : changes) {
        if (qualifies(change, names))
            statements.append(change.sql);
    }
    return statements;
}

QString Cleaner::query(const QString &database, const QString &sql) const
{
    const auto output = sqlite3({QStringLiteral("-readonly")}, database, sql);
    const QString *text = std::get_if<QString>(&output);
    return text ? *text : QString();
}

std::optional<QSet<QString>> Cleaner::columns(const QString &database, const QString &table) const
{
    if (!isTableName(table) || !exists(database))
        return std::nullopt;
    const auto output = sqlite3({QStringLiteral("-readonly")}, database,
                                QStringLiteral("SELECT name FROM pragma_table_info('") + table + QStringLiteral("');"));
    const QString *text = std::get_if<QString>(&output);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QStringList names = text->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return QSet<QString>(names.cbegin(), names.cend());
}

CleanupFailure Cleaner::checkEdits(const CleanupPlan &plan) const
{
    for (const CleanupStep &step : plan.steps) {
        const auto *edit = std::get_if<Step::EditDatabase>(&step);
        if (!edit || !exists(edit->database))
            continue;
        const auto names = readTableNames(edit->database);
        if (const CleanupError *error = std::get_if<CleanupError>(&names))
            return *error;
        const QStringList statements = qualifying(edit->changes, std::get<QSet<QString>>(names));
        if (statements.isEmpty())
            continue;
        // Temporary tables come first in name lookup, so the statements change empty copies
        // with the same columns and the read-only database stays as it is.
        const auto tables = sqlite3({QStringLiteral("-readonly")}, edit->database,
                                    QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                                   "'sqlite\\_%' ESCAPE '\\' AND sql NOT LIKE 'CREATE VIRTUAL%';"));
        if (const CleanupError *error = std::get_if<CleanupError>(&tables))
            return *error;
        QString sql;
        for (const QString &table : std::get<QString>(tables).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString name = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                                 + QLatin1Char('"');
            sql += QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" AS SELECT * FROM main.") + name
                   + QStringLiteral(" WHERE 0; ");
        }
        const auto tried = sqlite3({QStringLiteral("-readonly"), QStringLiteral("-bail")}, edit->database,
                                   sql + statements.join(QLatin1Char(' ')));
        if (const CleanupError *error = std::get_if<CleanupError>(&tried))
            return *error;
    }
    return std::nullopt;
}

std::optional<qint64> Cleaner::count(const QString &database, const QString &sql) const
{
    const auto output = sqlite3({QStringLiteral("-readonly")}, database, sql);
    const QString *text = std::get_if<QString>(&output);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

QString Cleaner::backupFolder(const QString &runStamp) const
{
    return backups + QLatin1Char('/') + QString(runStamp).replace(QLatin1Char(':'), QLatin1Char('-'));
}

CleanupFailure Cleaner::backUp(const QString &database, const QString &runStamp, BackupRun &run) const
{
    // Already backed up in this run: that copy holds the database as it was before the clean-up.
    if (run.copies.contains(database))
        return std::nullopt;
    const CleanupError folderFailure = CleanupError::tool(Text::tr("The backup folder couldn't be made."));
    if (!makeBackupsFolder(backups))
        return folderFailure;
    // A run claims its own folder: another run within the same second gets the next free name.
    if (run.folder.isEmpty()) {
        const auto claimed = withSuffixOnClash(backupFolder(runStamp),
                                               [](const QString &folder) { return QDir().mkdir(folder, kOwnerOnly); });
        if (!claimed)
            return folderFailure;
        run.folder = *claimed;
    }

    const QStringList components = QDir::cleanPath(database).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString name = components.mid(std::max<qsizetype>(0, components.size() - 4)).join(QLatin1Char(' '));
    const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    // Another database of the same name in this run keeps its own copy.
    const auto target = withSuffixOnClash(run.folder + QLatin1Char('/') + name, [&](const QString &candidate) {
        return std::none_of(suffixes.cbegin(), suffixes.cend(),
                            [&](const QString &suffix) { return exists(candidate + suffix); });
    });
    if (!target)
        return folderFailure;

    QStringList copied;
    for (const QString &suffix : suffixes) {
        const QString source = database + suffix;
        // A pipe or a device is no part of the database; the copy itself reads nothing but a plain file.
        if (!exists(source) || FileKind::isSpecial(source))
            continue;
        // The database is edited next: its backup counts only once it is on the disk.
        if (const std::optional<QString> reason =
                GuardedFile::copy(source, *target + suffix, GuardedFile::Durability::OnDisk)) {
            for (const QString &path : std::as_const(copied))
                QFile::remove(path);
            return CleanupError::tool(*reason);
        }
        copied.append(*target + suffix);
    }
    run.copies.insert(database, *target);
    return std::nullopt;
}

void Cleaner::removeOldBackups(int days, const QDateTime &now) const
{
    // Listing through a link would delete whatever folder it points at.
    if (!FileKind::isOwnFolder(backups))
        return;
    const double limit = double(days) * 86400.0;
    const QFileInfoList entries = QDir(backups).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QDateTime created = entry.birthTime().isValid() ? entry.birthTime() : now;
        if (double(created.msecsTo(now)) / 1000.0 <= limit)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

CleanupFailure Cleaner::edit(const QString &database, const QStringList &statements) const
{
    const QString sql = QStringLiteral("PRAGMA busy_timeout=3000; BEGIN IMMEDIATE; ") + statements.join(QLatin1Char(' '))
                        + QStringLiteral(" COMMIT; VACUUM;");
    const auto output = sqlite3({}, database, sql);
    if (const CleanupError *error = std::get_if<CleanupError>(&output))
        return *error;
    return std::nullopt;
}

CleanupFailure Cleaner::clearTables(const Step::ClearTables &step, const QString &runStamp, BackupRun &run) const
{
    if (!std::all_of(step.tables.cbegin(), step.tables.cend(), isTableName))
        return CleanupError::tool({});
    if (!exists(step.database))
        return std::nullopt;
    // A database that is there but cannot be read (locked, say) is a failure, not an empty one.
    const auto names = readTableNames(step.database);
    if (const CleanupError *error = std::get_if<CleanupError>(&names))
        return *error;
    const QStringList existing = existingTables(step.tables, std::get<QSet<QString>>(names));
    if (existing.isEmpty())
        return std::nullopt;
    if (CleanupFailure failure = backUp(step.database, runStamp, run))
        return failure;
    QStringList statements;
    for (const QString &table : existing)
        statements.append(QStringLiteral("DELETE FROM ") + table + QLatin1Char(';'));
    return edit(step.database, statements);
}

CleanupFailure Cleaner::editDatabase(const Step::EditDatabase &step, const QString &runStamp, BackupRun &run) const
{
    if (!exists(step.database))
        return std::nullopt;
    const auto names = readTableNames(step.database);
    if (const CleanupError *error = std::get_if<CleanupError>(&names))
        return *error;
    const QStringList statements = qualifying(step.changes, std::get<QSet<QString>>(names));
    if (statements.isEmpty())
        return std::nullopt;
    if (CleanupFailure failure = backUp(step.database, runStamp, run))
        return failure;
    return edit(step.database, statements);
}
