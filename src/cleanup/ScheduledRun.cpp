/*
 * Builds and runs the scheduled clean-up in the background. runHeadless checks the schedule kept
 * in Defaults and stores the run time before any work. It then asks plans for one CleanupPlan per
 * chosen item, sets aside each plan whose app must be quit but is open, noting it in the clean-up
 * log, and hands the rest to Cleaner::perform. The outcome, the skipped apps and whether the log
 * can be written become one sentence stored under the last-result key. All builders share one
 * cut-off, now minus the kept days, and downloadLog, cachePlans and savedWindows leave out what
 * isn't on disk.
 */
#include "cleanup/ScheduledCleanup.h"

#include "cleanup/ChromiumProfiles.h"
#include "cleanup/CleanupTarget.h"
#include "cleanup/TargetedSQL.h"
#include "platform/Defaults.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ScheduledCleanup {

namespace {

// The words a plan's detail gains for the kept period; Keep::Nothing adds none. The switch has no
// default, so the closing return covers any other value.
QString suffix(Keep keep)
{
    switch (keep) {
    case Keep::Nothing: return {};
    case Keep::Day: return QStringLiteral(", keeping the last day");
    case Keep::Week: return QStringLiteral(", keeping the last week");
    case Keep::Month: return QStringLiteral(", keeping the last 4 weeks");
    }
    return {};
}

// The browser's quit requirement: its name, paired with what Cleaner::browsers() holds under the
// same name.
QuitRequirement browser(const QString &name)
{
    return {name, Cleaner::browsers().value(name)};
}

// Copies an SQL edit's changes and expected count into a step aimed at the given database file.
Step::EditDatabase edit(const QString &database, const SQL::Edit &sql)
{
    return {database, sql.changes, sql.count};
}

// No plan when the quarantine database is absent, so a system without it adds nothing to the run.
std::optional<CleanupPlan> downloadLog(const QString &library, Keep keep, const QDateTime &cutOff)
{
    const QString database = library + QStringLiteral("/Preferences/com.apple.LaunchServices.QuarantineEventsV2");
    if (!QFileInfo::exists(database))
        return std::nullopt;
    // Keeping nothing clears every row of LSQuarantineEvent; any kept period instead edits out
    // only the entries older than the cut-off.
    const CleanupStep step = keep == Keep::Nothing
        ? CleanupStep(Step::ClearTables{database, {QStringLiteral("LSQuarantineEvent")}})
        : CleanupStep(edit(database, SQL::downloadLog(CleanupTarget::Before{cutOff})));
    return CleanupPlan{
        .title = QStringLiteral("Download log (scheduled)"),
        .detail = QStringLiteral("Entries in the macOS download log") + suffix(keep) + QLatin1Char('.'),
        .steps = {step},
    };
}

// Two edits of the profile's History database, one for page visits and one for downloads. The
// downloads table's columns are read first and handed to SQL::chromiumDownloads, so the download
// edit fits the columns this profile really has. The plan asks for the profile's browser to be
// quit.
CleanupPlan historyPlan(const ChromiumProfile &profile, Keep keep, const QDateTime &cutOff, const Cleaner &cleaner)
{
    const QString history = QDir(profile.folder).filePath(QStringLiteral("History"));
    const std::optional<QSet<QString>> downloadColumns = cleaner.columns(history, QStringLiteral("downloads"));
    const CleanupTarget target = CleanupTarget::Before{cutOff};
    return CleanupPlan{
        .title = profile.browser + QStringLiteral(" (") + profile.profile + QStringLiteral(") history (scheduled)"),
        .detail = QStringLiteral("Page visits, searches and downloads") + suffix(keep) + QLatin1Char('.'),
        .steps = {edit(history, SQL::chromiumHistory(target)), edit(history, SQL::chromiumDownloads(target, downloadColumns))},
        .quit = {browser(profile.browser)},
    };
}

// One Trash plan per browser cache folder under Library/Caches, with Firefox added to the Chromium
// folders.
QList<CleanupPlan> cachePlans(const QString &library)
{
    QList<ChromiumFolder> folders = Cleaner::chromiumFolders();
    folders.append(ChromiumFolder{QStringLiteral("Firefox"), QStringLiteral("Firefox")});
    QList<CleanupPlan> plans;
    for (const ChromiumFolder &folder : std::as_const(folders)) {
        const QString dir = library + QStringLiteral("/Caches/") + folder.folder;
        // QFileInfo::exists follows links and is false for a broken one; isSymLink still sees it,
        // so a dangling link is trashed rather than skipped.
        if (!QFileInfo::exists(dir) && !QFileInfo(dir).isSymLink())
            continue;
        plans.append(CleanupPlan{
            .title = folder.browser + QStringLiteral(" cache (scheduled)"),
            .detail = QStringLiteral("The cache folder, to the Trash."),
            .steps = {Step::Trash{dir}},
            .quit = {browser(folder.browser)},
        });
    }
    return plans;
}

// Each Saved Application State entry whose lower-cased name contains a fragment from
// Cleaner::savedStateApps() goes to the Trash; with no match there is no plan at all, not an empty
// one.
std::optional<CleanupPlan> savedWindows(const QString &library)
{
    QList<CleanupStep> steps;
    for (const QString &entry : Cleaner::entries(library + QStringLiteral("/Saved Application State"))) {
        const QString name = QFileInfo(entry).fileName().toLower();
        const QStringList &fragments = Cleaner::savedStateApps();
        if (std::any_of(fragments.cbegin(), fragments.cend(),
                        [&](const QString &fragment) { return name.contains(fragment); }))
            steps.append(Step::Trash{entry});
    }
    if (steps.isEmpty())
        return std::nullopt;
    return CleanupPlan{
        .title = QStringLiteral("Saved windows (scheduled)"),
        .detail = QStringLiteral("Saved windows of browsers and media apps that aren't open."),
        .steps = steps,
    };
}

// The first app of the plan that is open, or nothing.
std::optional<QString> openApp(const Cleaner &cleaner, const CleanupPlan &plan)
{
    // Only the plan's quit list is checked, so a plan without one is never held back.
    const QStringList open = cleaner.openApps(plan.quit);
    return open.isEmpty() ? std::nullopt : std::optional(open.first());
}

} // namespace

// Appends one UTF-8 line to the clean-up log: the UTC stamp, a space, the note and a newline. A
// failed append is not reported.
void recordNote(const Cleaner &cleaner, const QString &note)
{
    const QByteArray line =
        (Cleaner::stamp(QDateTime::currentDateTimeUtc()) + QLatin1Char(' ') + note + QLatin1Char('\n')).toUtf8();
    cleaner.appendToLog(line);
}

// Items are visited in allItems() order, not the set's, so the plans come out in the same order on
// every run.
QList<CleanupPlan> plans(const QSet<Item> &items, Keep keep, const Cleaner &cleaner, const QDateTime &now)
{
    const QString library = QDir(cleaner.home).filePath(QStringLiteral("Library"));
    // The kept period's value counts as days: a value of 7 gives now − 7 × 86400, 604800 seconds
    // earlier; a value of 0 gives now itself.
    const QDateTime cutOff = now.addSecs(-static_cast<qint64>(keep) * 86400);
    QList<CleanupPlan> result;
    for (Item item : allItems()) {
        if (!items.contains(item))
            continue;
        switch (item) {
        case Item::DownloadLog:
            if (const std::optional<CleanupPlan> plan = downloadLog(library, keep, cutOff))
                result.append(*plan);
            break;
        // Added whenever chosen, clearing the address of every downloaded file; the kept period is
        // not applied here.
        case Item::WhereFroms:
            result.append(CleanupPlan{
                .title = QStringLiteral("Where downloaded files came from (scheduled)"),
                .detail = QStringLiteral("The address each downloaded file remembers."),
                .steps = {Step::ClearWhereFroms{WhereFroms::All{}}},
            });
            break;
        case Item::BrowserHistory:
            // One plan per profile the cleaner reports; no check that the profile's History file
            // exists is made here.
            for (const ChromiumProfile &profile : cleaner.chromiumProfiles())
                result.append(historyPlan(profile, keep, cutOff, cleaner));
            break;
        case Item::BrowserCaches:
            result.append(cachePlans(library));
            break;
        // Added whenever chosen; a reset has no notion of a kept period.
        case Item::Thumbnails:
            result.append(CleanupPlan{
                .title = QStringLiteral("Quick Look thumbnails (scheduled)"),
                .detail = QStringLiteral("The thumbnail cache, reset."),
                .steps = {Step::ResetThumbnails{}},
            });
            break;
        case Item::SavedWindows:
            if (const std::optional<CleanupPlan> plan = savedWindows(library))
                result.append(*plan);
            break;
        }
    }
    return result;
}

bool canWriteLog(const Cleaner &cleaner)
{
    // Appends zero bytes, so the answer tells whether the log can be written without adding a line
    // to it.
    return cleaner.appendToLog({});
}

// For example, 3 done, Safari and Firefox open and 1 failure with the log written gives "Cleared 3
// items. Skipped Firefox, Safari, which were open. 1 couldn't be cleared; see the clean-up log."
// The names are sorted so the text doesn't depend on the set's order.
QString resultText(const Cleaner::Outcome &outcome, const QSet<QString> &openApps, bool logWritten)
{
    const qsizetype done = outcome.done.size();
    QString text = done == 0 ? Text::tr("Nothing to clear.")
        : done == 1          ? Text::tr("Cleared 1 item.")
                             : Text::fill(Text::tr("Cleared %lld items."), {qint64(done)});
    if (!openApps.isEmpty()) {
        QStringList names(openApps.cbegin(), openApps.cend());
        names.sort();
        const QString format = names.size() == 1 ? Text::tr("Skipped %@, which was open.")
                                                  : Text::tr("Skipped %@, which were open.");
        text += QLatin1Char(' ') + Text::fill(format, {names.join(QStringLiteral(", "))});
    }
    if (!outcome.failed.isEmpty()) {
        const QString format = logWritten ? Text::tr("%lld couldn't be cleared; see the clean-up log.")
                                          : Text::tr("%lld couldn't be cleared, and the clean-up log couldn't be written.");
        text += QLatin1Char(' ') + Text::fill(format, {qint64(outcome.failed.size())});
    }
    return text;
}

void runHeadless(const Cleaner &cleaner, Defaults &defaults, const QDateTime &now)
{
    if (!schedule(defaults).isDue(lastRun(defaults), now, QTimeZone::systemTimeZone()))
        return;
    // Stored first: a run that stops half-way has still used up its period. A run whose time
    // cannot be stored would run again at every start of the agent, so it does not run.
    if (!defaults.setValue(QString::fromUtf16(Key::lastRun), now))
        return;

    QList<CleanupPlan> toRun;
    QSet<QString> openApps;
    // A plan is skipped whole when any of its apps is open; since the run time is already stored,
    // it waits for the next due run.
    for (const CleanupPlan &plan : plans(items(defaults), keep(defaults), cleaner, now)) {
        if (const std::optional<QString> app = openApp(cleaner, plan)) {
            recordNote(cleaner, QStringLiteral("scheduled clean-up skipped ") + plan.title + QStringLiteral(": ") + *app
                                    + QStringLiteral(" was open, so it's tried again next time"));
            openApps.insert(*app);
            continue;
        }
        toRun.append(plan);
    }
    const Cleaner::Outcome outcome = cleaner.perform(toRun);
    // The log is only tested when something failed, because only the failure sentence mentions it.
    defaults.setValue(QString::fromUtf16(Key::lastResult), resultText(outcome, openApps, outcome.failed.isEmpty() || canWriteLog(cleaner)));
}

} // namespace ScheduledCleanup
