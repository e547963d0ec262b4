/*
 * Replays a recorded demo audit into the model and simulates clean-ups against it. replayDemo
 * copies the demo's lines, cleared labels and free space into a DemoReplay child of the model.
 * replayStep then folds those lines through a ReportBuilder, publishing sections and meta and
 * pausing at each section heading. endReplay publishes the final report and finishes the run.
 * simulateCleanup marks what the chosen plans would clear in a copy of the demo data, sets the
 * outcome and selection, and calls start() with the current page kept.
 */
#include "model/AuditModel.h"

#include <QTimer>

namespace {

using namespace Qt::StringLiterals;

// Delay before the next section is replayed, so the report fills in one section at a time.
constexpr int kSectionPauseMs = 90;

// True when any step of the plan is a RestartProcess step for exactly this process name.
bool restartsProcess(const CleanupPlan &plan, const QString &name)
{
    return std::any_of(plan.steps.cbegin(), plan.steps.cend(), [&name](const CleanupStep &step) {
        const auto *restart = std::get_if<Step::RestartProcess>(&step);
        return restart && restart->name == name;
    });
}

} // namespace

// The state of one replay: what it took from `demo` at its start, where it stands, its pause.
class AuditModel::DemoReplay : public QObject
{
public:
    using QObject::QObject;

    // Copied from the demo at the start, so a later setDemo leaves a running replay as it was.
    QList<ReportLine> lines;
    // Labels whose rows are replayed as missing with value 0.
    QSet<QString> cleared;
    qint64 freeSpace = 0;
    // Index into lines of the next line to apply; replayStep resumes from here after each pause.
    qsizetype next = 0;
    // Folds the replayed lines into the sections and meta that are published.
    ReportBuilder builder;
    // Single-shot timer whose timeout calls replayStep again.
    QTimer pause;
};

void AuditModel::replayDemo()
{
    if (!m_demo)
        return;
    // Parented to the model; endReplay releases it with deleteLater.
    auto *replay = new DemoReplay(this);
    replay->lines = m_demo->lines;
    replay->cleared = m_demo->cleared;
    replay->freeSpace = m_demo->freeSpace;
    replay->pause.setSingleShot(true);
    replay->pause.setTimerType(Qt::PreciseTimer);
    connect(&replay->pause, &QTimer::timeout, this, &AuditModel::replayStep);
    m_replay = replay;
    // The first step runs at once, so the lines before the first section heading appear without a
    // pause.
    replayStep();
}

void AuditModel::replayStep()
{
    // m_replay is null once endReplay has run, so a late call does nothing.
    DemoReplay *replay = m_replay;
    if (!replay)
        return;
    // replayStep can also be reached directly, so a pending pause is stopped to leave at most one
    // step due.
    replay->pause.stop();
    while (replay->next < replay->lines.size()) {
        // A canceled run leaves the loop and ends the replay with what has been built so far.
        if (m_runTask && m_runTask->isCanceled())
            break;
        ReportLine line = replay->lines.at(replay->next++);
        // A row whose label a simulated clean-up cleared is shown as missing with value 0.
        if (line.t == u"row" && line.label && replay->cleared.contains(*line.label)) {
            line.value = u"0"_s;
            line.status = u"missing"_s;
        }
        replay->builder.apply(line);
        // At each section heading the report so far is published and the loop returns; the timer
        // resumes it at next.
        if (line.t == u"section" && line.title) {
            setSections(replay->builder.sections);
            setMeta(replay->builder.meta);
            setCurrentStep(*line.title);
            replay->pause.start(kSectionPauseMs);
            return;
        }
    }
    // Reached when every line is applied or the run was canceled.
    endReplay();
}

void AuditModel::endReplay()
{
    // Precondition: m_replay is set, as replayStep checks before calling this; exchanging it to
    // null first makes any later replayStep return early.
    DemoReplay *replay = std::exchange(m_replay, nullptr);
    setSections(replay->builder.sections);
    setMeta(replay->builder.meta);
    recordCleanup(replay->builder.sections);
    m_cleanupBefore.reset();
    // The recorded audit may say access was missing; the demo never asks for it.
    setNeedsFullDiskAccess(false);
    // The free space shown is the demo's recorded figure.
    setFreeSpaceNow(replay->freeSpace);
    // deleteLater, because this can run inside the timeout of the replay's own timer.
    replay->deleteLater();
    finishRun();
}

void AuditModel::simulateCleanup(const QList<CleanupPlan> &plans)
{
    if (!m_demo)
        return;
    // Changes go into a copy; setDemo publishes it only after the outcome and selection are set.
    DemoData demo = *m_demo;
    QSet<QString> titles;
    for (const CleanupPlan &plan : plans)
        titles.insert(plan.title);

    // A finding is cleared when its clean-up option is a plan whose title matches one of the
    // chosen plans.
    for (const ReportSection &section : std::as_const(m_sections)) {
        for (const Finding &finding : section.findings) {
            const std::optional<CleanupOption> option = m_cleaner.option(finding, section, m_editorWorkspaces);
            const auto *plan = option ? std::get_if<CleanupPlan>(&*option) : nullptr;
            if (plan && titles.contains(plan->title))
                demo.cleared.insert(finding.label);
        }
    }
    for (const CleanupPlan &plan : plans) {
        for (const CleanupStep &step : plan.steps) {
            // Forgotten networks are cleared under wifiKey, so findWiFiNetworks leaves them out of
            // the demo list.
            if (const auto *forget = std::get_if<Step::ForgetWiFi>(&step)) {
                for (const QString &network : forget->networks)
                    demo.cleared.insert(DemoData::wifiKey(network));
            }
        }
        // A plan that restarts recentsd clears every loaded remembered address that is selected,
        // keyed by addressKey.
        if (restartsProcess(plan, u"recentsd"_s) && m_rememberedAddresses) {
            for (const RememberedAddress &address : std::as_const(*m_rememberedAddresses)) {
                if (m_addressSelection.contains(address.id()))
                    demo.cleared.insert(DemoData::addressKey(address.address));
            }
        }
    }

    QStringList done;
    qint64 movedToTrash = 0;
    for (const CleanupPlan &plan : plans) {
        done.append(plan.title);
        // A plan with no byte figure adds 0: plans of 2 MB and of unknown size give 2 MB moved to
        // the Trash.
        movedToTrash += plan.bytes.value_or(0);
    }
    // Every chosen plan counts as done, with the outcome's second member empty.
    const Cleaner::Outcome outcome{done, {}};
    // Free space before and after are both the demo's recorded figure.
    setCleanupSpace(CleanupSpace{m_demo->freeSpace, m_demo->freeSpace, movedToTrash});
    setCleanupOutcome(outcome);
    m_cleanupBefore = CleanupBefore{m_sections, outcome, QDateTime::currentDateTimeUtc()};
    // Titles that were done leave the clean-up selection; other ticks stay.
    QSet<QString> selection = m_cleanupSelection;
    for (const QString &title : std::as_const(done))
        selection.remove(title);
    setCleanupSelection(selection);
    setDemo(demo);

    // Networks and addresses are listed again only if they were loaded before.
    if (m_wifiNetworks)
        findWiFiNetworks();
    if (m_rememberedAddresses)
        loadRememberedAddresses();
    // The selected page is kept across start() and set again after it.
    const std::optional<QString> page = m_selection;
    start();
    setSelection(page);
}
