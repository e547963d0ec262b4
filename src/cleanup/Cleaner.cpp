/*
 * Builds the live clean-up engine for a home folder, its fixed browser and Chromium table lists,
 * and carries out clean-up plans. perform takes the plans in order, and each plan must pass two
 * checks before its steps run. First, none of the apps it needs quit may be running. Second,
 * checkEdits must dry-run its database statements without error. The steps then run one by one,
 * and the first failure ends that plan. All plans share one run stamp and one BackupRun, so each
 * database is copied once per run into a single folder. The outcome is then written to the log,
 * one line per plan.
 */
#include "cleanup/Cleaner.h"

#include "platform/GuardedFile.h"
#include "platform/Text.h"
#include "platform/RunningApps.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

struct BrowserRow
{
    const char *name;
    std::initializer_list<const char *> bundleIDs;
};

const std::array<BrowserRow, 18> kBrowsers = {{
    {"Chrome", {"com.google.Chrome"}},
    {"Chrome Beta", {"com.google.Chrome.beta"}},
    {"Brave", {"com.brave.Browser"}},
    {"Microsoft Edge", {"com.microsoft.edgemac"}},
    {"Arc", {"company.thebrowser.Browser"}},
    {"Vivaldi", {"com.vivaldi.Vivaldi"}},
    {"Chromium", {"org.chromium.Chromium"}},
    {"Opera", {"com.operasoftware.Opera"}},
    {"Firefox", {"org.mozilla.firefox"}},
    {"Tor Browser", {"org.torproject.torbrowser"}},
    {"Discord", {"com.hnc.Discord"}},
    {"Safari", {"com.apple.Safari"}},
    {"Mail", {"com.apple.mail"}},
    {"Messages", {"com.apple.MobileSMS"}},
    {"Terminal", {"com.apple.Terminal", "com.googlecode.iterm2"}},
    {"VLC", {"org.videolan.vlc"}},
    {"Slack", {"com.tinyspeck.slackmacgap"}},
    {"Teams", {"com.microsoft.teams2", "com.microsoft.teams"}},
}};

// Converts each Latin-1 literal in order; an empty list gives an empty QStringList.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

bool exists(const QString &path)
{
    // A dangling link is still an item.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A tool's error may run over several lines; the log keeps one line per entry.
QString oneLine(const QString &message)
{
    QStringList parts;
    // Splits on runs of CR and LF, drops blank lines and trims the rest, so "error:\n  locked\n\n"
    // becomes "error: locked".
    for (const QString &line : message.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        if (!line.trimmed().isEmpty())
            parts.append(line.trimmed());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

const Cleaner &Cleaner::live()
{
    // Built once, from the home path at the time of the first call.
    static const Cleaner engine = forHome(QDir::homePath());
    return engine;
}

Cleaner Cleaner::forHome(const QString &home)
{
    // The trash operation captures its own copy of home. The running-apps reader is the platform
    // function, and both can be replaced in a copy of the value.
    return Cleaner{
        .home = home,
        .backups = home + QStringLiteral("/Library/Application Support/Vellumark/Backups"),
        .moveToTrash = [home](const QString &path) { return Trash::move(path, home); },
        .runningApps = ::RunningApps::bundleIDs,
        .sqlite = QStringLiteral("/usr/bin/sqlite3"),
        .log = home + QStringLiteral("/Library/Logs/Vellumark/cleanup.log"),
    };
}

const QHash<QString, QStringList> &Cleaner::browsers()
{
    // Keyed by display name, the same names ChromiumFolder.browser uses. A browser can map to
    // several bundle IDs; Terminal, for example, covers two apps.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> result;
        for (const BrowserRow &row : kBrowsers)
            result.insert(QString::fromLatin1(row.name), strings(row.bundleIDs));
        return result;
    }();
    return table;
}

const Cleaner::ChromiumTables &Cleaner::chromiumTables()
{
    static const ChromiumTables tables{
        strings({"urls", "visits", "visit_source", "visited_links", "keyword_search_terms", "segments",
                 "segment_usage", "content_annotations", "context_annotations", "clusters", "clusters_and_visits",
                 "cluster_keywords", "cluster_visit_duplicates"}),
        strings({"downloads", "downloads_slices", "downloads_url_chains"}),
    };
    return tables;
}

// A label with a parenthesis must name a browser exactly in the text before it, once spaces and
// tabs are trimmed. "Brave (Profile 1)" gives "Brave", while "Foo (x)" gives nothing and tries no
// prefix match.
std::optional<QString> Cleaner::chromiumBrowser(const QString &label)
{
    const qsizetype parenthesis = label.indexOf(QLatin1Char('('));
    if (parenthesis >= 0) {
        QStringView name = QStringView(label).left(parenthesis);
        while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t'))
            name = name.sliced(1);
        while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t'))
            name.chop(1);
        if (browsers().contains(name.toString()))
            return name.toString();
        return std::nullopt;
    }
    QList<const BrowserRow *> rows;
    for (const BrowserRow &row : kBrowsers)
        rows.append(&row);
    // Longer names are tried first, so "Chrome Beta history" matches "Chrome Beta" rather than
    // "Chrome". The stable sort keeps table order among names of equal length.
    std::stable_sort(rows.begin(), rows.end(), [](const BrowserRow *a, const BrowserRow *b) {
        return std::char_traits<char>::length(a->name) > std::char_traits<char>::length(b->name);
    });
    for (const BrowserRow *row : rows) {
        const QString name = QString::fromLatin1(row->name);
        // The name must be followed by a space, so a label that is only "Chrome" matches nothing.
        if (label.startsWith(name + QLatin1Char(' ')))
            return name;
    }
    return std::nullopt;
}

QString Cleaner::stamp(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

Cleaner::Outcome Cleaner::perform(const QList<CleanupPlan> &plans) const
{
    // One stamp per run, so every log line and the run's backup folder carry the same time.
    return perform(plans, stamp(QDateTime::currentDateTimeUtc()));
}

Cleaner::Outcome Cleaner::perform(const QList<CleanupPlan> &plans, const QString &runStamp) const
{
    Outcome outcome;
    BackupRun backupRun;
    for (const CleanupPlan &plan : plans) {
        // Checked when the plan's turn comes: an app opened while earlier plans ran still counts.
        const QStringList open = openApps(plan.quit);
        if (!open.isEmpty()) {
            outcome.failed.append(Text::fill(Text::tr("%@: %@ is open. Quit it and try again.", "A clean-up's title, then an app's name"), {plan.title, open.first()}));
            continue;
        }
        // A failed dry run swaps the steps for an empty list, so nothing runs and the plan is
        // reported with that failure.
        CleanupFailure failure = checkEdits(plan);
        for (const CleanupStep &step : failure ? QList<CleanupStep>{} : plan.steps) {
            // backupRun is shared across plans, so a database an earlier plan backed up is not
            // copied again.
            failure = run(step, runStamp, backupRun);
            if (failure)
                break;
        }
        if (failure)
            outcome.failed.append(plan.title + QStringLiteral(": ") + failure->description());
        else
            outcome.done.append(plan.title);
    }
    // The log is written once, after every plan has been tried.
    record(outcome, runStamp);
    return outcome;
}

QStringList Cleaner::appsToQuit(const QList<CleanupPlan> &plans) const
{
    // Requirements from all plans are pooled, and openApps reports an app named by several plans
    // only once.
    QList<QuitRequirement> requirements;
    for (const CleanupPlan &plan : plans)
        requirements += plan.quit;
    return openApps(requirements);
}

QStringList Cleaner::openApps(const QList<QuitRequirement> &requirements) const
{
    std::optional<QSet<QString>> running;
    QStringList names;
    for (const QuitRequirement &requirement : requirements) {
        if (requirement.bundleIDs.isEmpty() || names.contains(requirement.name))
            continue;
        // The running apps are read lazily, so requirements without bundle IDs never cause a read.
        if (!running)
            running = runningApps();
        if (std::any_of(requirement.bundleIDs.cbegin(), requirement.bundleIDs.cend(),
                        [&](const QString &bundleID) { return running->contains(bundleID); }))
            names.append(requirement.name);
    }
    return names;
}

CleanupFailure Cleaner::trash(const Step::Trash &step) const
{
    // A missing item is a success: there is nothing to move.
    if (!exists(step.path))
        return std::nullopt;
    // For "com.apple.Safari.savedState", the suffix is "savedState" and completeBaseName is
    // "com.apple.Safari", which is then looked up among the running bundle IDs.
    const QFileInfo info(step.path);
    // The saved window state of a running app is in use; leave it.
    if (info.suffix() == QLatin1String("savedState") && runningApps().contains(info.completeBaseName()))
        return std::nullopt;
    // A returned description means the move failed; it becomes a tool error and ends the plan.
    if (const std::optional<QString> error = moveToTrash(step.path))
        return CleanupError::tool(*error);
    return std::nullopt;
}

void Cleaner::record(const Outcome &outcome, const QString &runStamp) const
{
    QString text;
    for (const QString &title : outcome.done)
        text += runStamp + QStringLiteral(" cleaned: ") + title + QLatin1Char('\n');
    for (const QString &message : outcome.failed)
        text += runStamp + QStringLiteral(" not cleaned: ") + oneLine(message) + QLatin1Char('\n');
    // An empty outcome writes nothing, so the log file and its folder are not created.
    if (text.isEmpty())
        return;
    // A log that can't be written leaves the clean-up as it is.
    appendToLog(text.toUtf8());
}

bool Cleaner::appendToLog(const QByteArray &text) const
{
    // The mkpath result is not checked; a folder that couldn't be made shows up as the append
    // failing.
    QDir().mkpath(QFileInfo(log).absolutePath());
    // GuardedFile::append's result is negated, so an append that reports a failure gives false.
    return !GuardedFile::append(log, text);
}
