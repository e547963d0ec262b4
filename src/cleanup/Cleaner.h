#pragma once

#include "cleanup/ChromiumProfiles.h"
#include "cleanup/CleanupError.h"
#include "cleanup/CleanupPlan.h"
#include "cleanup/CleanupTarget.h"
#include "platform/ToolLimits.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

struct Finding;
struct ReportSection;
namespace EditorTraces { struct Workspaces; }

// The clean-up engine: a plain value with its folders and two replaceable operations, copied
// freely into workers. Synchronous; blocks its thread while tools run.
struct Cleaner
{
    struct Outcome
    {
        QStringList done;    // titles of the plans that ran fully, in plan order
        QStringList failed;  // "<title>: <reason>" for every other plan, in plan order

        friend bool operator==(const Outcome &, const Outcome &) = default;
    };

    struct ChromiumTables
    {
        QStringList history;
        QStringList downloads;
    };

    // Moves one item to the Trash; gives the failure's description when it could not.
    using MoveToTrash = std::function<std::optional<QString>(const QString &path)>;
    // The bundle identifiers of the apps running now: one reading of them, however many are asked
    // about.
    using RunningApps = std::function<QSet<QString>()>;

    QString home{};
    QString backups{};
    MoveToTrash moveToTrash{};
    RunningApps runningApps{};
    QString sqlite{};
    QString log{};

    // The real engine for the current user, made once.
    static const Cleaner &live();
    // The real engine over the home folder `home`.
    static Cleaner forHome(const QString &home);

    static const QHash<QString, QStringList> &browsers();
    static const ChromiumTables &chromiumTables();
    // The browser a finding's label names, a key of browsers().
    static std::optional<QString> chromiumBrowser(const QString &label);

    // What one report finding offers: a plan, a by-hand guide, or nothing; `workspaces` is the
    // report's reading of the editors' workspaces.
    std::optional<CleanupOption> option(const Finding &finding, const ReportSection &section,
                                        const EditorTraces::Workspaces &workspaces) const;

    // What one run has backed up: the folder it claimed and each database's copy.
    struct BackupRun
    {
        QString folder;
        QHash<QString, QString> copies;
    };

    // Performing.
    Outcome perform(const QList<CleanupPlan> &plans) const;
    Outcome perform(const QList<CleanupPlan> &plans, const QString &stamp) const;
    QStringList appsToQuit(const QList<CleanupPlan> &plans) const;
    // The names of the requirements whose app runs now, in order, each once. The running apps are
    // read once, and only when a requirement names an app.
    QStringList openApps(const QList<QuitRequirement> &requirements) const;
    CleanupFailure run(const CleanupStep &step, const QString &stamp) const;
    CleanupFailure run(const CleanupStep &step, const QString &stamp, BackupRun &backupRun) const;
    void record(const Outcome &outcome, const QString &stamp) const;
    // Appends `text` to the clean-up log, made with its folder when missing. False when the log
    // can't be written: it is no plain file, say, or the disk is full.
    bool appendToLog(const QByteArray &text) const;

    // Databases.
    CleanupFailure backUp(const QString &database, const QString &stamp, BackupRun &run) const;
    QSet<QString> tableNames(const QString &database) const;
    // The table names, or why they could not be read.
    std::variant<QSet<QString>, CleanupError> readTableNames(const QString &database) const;
    QStringList existingTables(const QStringList &tables, const QString &database) const;
    static QStringList existingTables(const QStringList &tables, const QSet<QString> &names);
    // Whether every table the change needs is among `names`.
    static bool qualifies(const SQLChange &change, const QSet<QString> &names);
    // The texts of the changes that qualify, in order.
    static QStringList qualifying(const QList<SQLChange> &changes, const QSet<QString> &names);
    QString query(const QString &database, const QString &sql) const;
    // The columns of one table; nothing when the database or the table can't be read.
    std::optional<QSet<QString>> columns(const QString &database, const QString &table) const;
    // Runs the plan's database statements, each step's against empty copies of its database's
    // tables, so that a statement this database can't run fails the plan before its first edit.
    CleanupFailure checkEdits(const CleanupPlan &plan) const;
    void removeOldBackups(int days, const QDateTime &now) const;
    // Table names are put into SQL as they are, so only plain names are accepted.
    static bool isTableName(const QString &name);
    // The backup folder of a run.
    QString backupFolder(const QString &stamp) const;

    // Measuring.
    CleanupPlan measured(const CleanupPlan &plan) const;
    static qint64 size(const QString &path);

    // System tools.
    // A tool still running at its use's bound is ended and fails like any tool.
    static std::variant<QString, CleanupError> runTool(const QString &tool, const QStringList &arguments, ToolLimit limit);
    CleanupFailure forget(const QStringList &networks, const QString &interface) const;
    static QStringList snapshotDates(const QString &output);

    // Targeted clean-ups: one site everywhere, or a stretch of time.
    struct TargetedPlans
    {
        QList<CleanupPlan> plans;   // unmeasured
        QList<CleanupGuide> guides;
    };
    TargetedPlans plans(const CleanupTarget &target) const;
    static const QList<ChromiumFolder> &chromiumFolders();
    static const QStringList &savedStateApps();  // lower-case name fragments
    QList<ChromiumProfile> chromiumProfiles() const;
    // The entries of a folder, sorted by path; nothing when it is missing or unreadable.
    static QStringList entries(const QString &folder);
    // The host names of the sites' pages a Chromium History database holds.
    QStringList hostsSeen(const QString &history, const QList<Site> &sites) const;

    // The run's time stamp: ISO 8601 in UTC.
    static QString stamp(const QDateTime &time);

private:
    CleanupFailure trash(const Step::Trash &step) const;
    CleanupFailure clearTables(const Step::ClearTables &step, const QString &stamp, BackupRun &run) const;
    CleanupFailure editDatabase(const Step::EditDatabase &step, const QString &stamp, BackupRun &run) const;
    CleanupFailure edit(const QString &database, const QStringList &statements) const;
    CleanupFailure clearWhereFroms(const Step::ClearWhereFroms &step) const;
    CleanupFailure trashApp(const Step::TrashApp &step) const;
    CleanupFailure removeLaunchItems(const Step::RemoveLaunchItems &step) const;
    static CleanupFailure deleteLocalSnapshots();
    // sqlite3 with the user's own start-up file kept out.
    std::variant<QString, CleanupError> sqlite3(const QStringList &options, const QString &database,
                                                const QString &sql) const;
    // The count a query prints, or nothing when it gives no number.
    std::optional<qint64> count(const QString &database, const QString &sql) const;
};
