#pragma once

#include "cleanup/Cleaner.h"
#include "cleanup/CleanupPlan.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

class Defaults;

// The clean-up that runs on its own at the user's rhythm, without a window. No state of its own:
// the settings, the last run and its result live in the user defaults.
namespace ScheduledCleanup {

// The kinds of traces the schedule can clear, in their list order.
enum class Item { DownloadLog, WhereFroms, BrowserHistory, BrowserCaches, Thumbnails, SavedWindows };
enum class Unit { Hours, Days, Weeks };
// Days of recent history a run spares.
enum class Keep { Nothing = 0, Day = 1, Week = 7, Month = 28 };

const QList<Item> &allItems();
QString rawValue(Item item);
std::optional<Item> itemFromRaw(const QString &raw);
QString title(Item item);
std::optional<QString> detail(Item item);

const QList<Unit> &allUnits();
QString rawValue(Unit unit);
std::optional<Unit> unitFromRaw(const QString &raw);
// The unit word after a number in "Run every …".
QString label(Unit unit, qint64 count);

const QList<Keep> &allKeeps();
std::optional<Keep> keepFromRaw(qint64 days);
QString label(Keep keep);

struct Schedule
{
    qint64 every = 1;  // units between runs; below 1 counts as 1
    Unit unit = Unit::Weeks;
    qint64 hour = 10;  // a daily or weekly run does not start before this hour

    // Whether a run is due at `now`, with days counted in `zone`.
    bool isDue(const std::optional<QDateTime> &lastRun, const QDateTime &now, const QTimeZone &zone) const;
    QString description() const;

    // {"every":1,"unit":"weeks","hour":10}
    QByteArray encoded() const;
    // Nothing unless all three members are there and valid.
    static std::optional<Schedule> decoded(const QByteArray &json);

    friend bool operator==(const Schedule &, const Schedule &) = default;
};

namespace Key {
inline constexpr char16_t items[] = u"scheduledCleanupItems";
inline constexpr char16_t schedule[] = u"scheduledCleanupSchedule";
inline constexpr char16_t keep[] = u"scheduledCleanupKeep";
inline constexpr char16_t lastRun[] = u"scheduledCleanupLastRun";
inline constexpr char16_t lastResult[] = u"scheduledCleanupLastResult";
} // namespace Key

// Whose settings and agent a call changes: a demo session changes none of them, so it never
// changes what the real scheduled clean-up does.
enum class Session { Real, Demo };

// The settings.
QSet<Item> items(const Defaults &defaults);
void setItems(const QSet<Item> &items, Defaults &defaults, Session session);
Schedule schedule(const Defaults &defaults);
void setSchedule(const Schedule &schedule, Defaults &defaults, Session session);
Keep keep(const Defaults &defaults);
void setKeep(Keep keep, Defaults &defaults, Session session);
std::optional<QDateTime> lastRun(const Defaults &defaults);
std::optional<QString> lastResult(const Defaults &defaults);

// One scheduled run: returns at once when not due; otherwise stores the run time first, clears
// the chosen items, leaves out plans whose app is open (with a note in the log) and stores the
// one-line result. Never fails.
void runHeadless(const Cleaner &cleaner, Defaults &defaults, const QDateTime &now);
// The plans of the chosen items. Only reads the disk.
QList<CleanupPlan> plans(const QSet<Item> &items, Keep keep, const Cleaner &cleaner, const QDateTime &now);
// Appends "<stamp> <note>" to the clean-up log; never fails.
void recordNote(const Cleaner &cleaner, const QString &note);
// The run's one-line result.
// `logWritten` false: the failures could not be logged, so the text does not point at the log.
QString resultText(const Cleaner::Outcome &outcome, const QSet<QString> &openApps, bool logWritten = true);
// Whether the clean-up log can be appended to (made with its folder when missing).
bool canWriteLog(const Cleaner &cleaner);

// The login agent as the system reports it. Registered but switched off in Login Items, or not yet
// approved there, it waits for the user: it starts nothing until they switch it on.
enum class AgentStatus { NotRegistered, Enabled, RequiresApproval };

// The login agent that starts the program with "--scheduled-cleanup". Both first remove the
// agents of earlier versions; in a demo session neither does anything.
// The system's error text when the agent could not be registered; none when it was registered,
// also when it then waits for the user's approval.
std::optional<QString> turnOn(Session session);
void turnOff(Session session);
// The agent's status; not registered unless the program it starts is there. Runs launchctl: keep
// it off the window's thread.
AgentStatus agentStatus();
// The Login Items pane of System Settings, where the user approves the agent.
void openLoginItems();

} // namespace ScheduledCleanup
