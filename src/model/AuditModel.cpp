#include "model/AuditModel.h"
#include "model/ScriptRun.h"

#include "audit/AuditHistory.h"
#include "audit/AuditRunner.h"
#include "audit/AuditSummary.h"
#include "platform/Defaults.h"
#include "platform/FreeSpace.h"
#include "platform/Text.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using namespace Qt::StringLiterals;

constexpr int kHistoryKept = 20;

// The ticked hand-over steps; anything but a list of texts reads as nothing ticked.
QSet<QString> ticks(const Defaults &defaults)
{
    const QStringList texts = defaults.texts(u"handOverTicked"_s).value_or(QStringList());
    return {texts.begin(), texts.end()};
}

// What a finished audit learnt from the history; absent when nothing was compared.
struct Comparison
{
    std::optional<QDateTime> lastDate;
    QList<AuditChange> changes;
    // Saved as the newest history file once the audit has ended.
    AuditSummary summary;
};

// Summarises and compares off the main thread: for a large report this is the slowest part of
// an audit's end and would otherwise stall the window.
std::optional<Comparison> compareWithLastAudit(const QList<ReportSection> &sections)
{
    Comparison comparison;
    comparison.summary = AuditSummary(QDateTime::currentDateTimeUtc(), sections);
    if (const std::optional<AuditSummary> last = AuditHistory::latest(AuditHistory::folder())) {
        comparison.lastDate = last->date;
        comparison.changes = AuditHistory::changes(*last, comparison.summary);
    }
    return comparison;
}

struct EndWork
{
    std::optional<Comparison> comparison;
    std::optional<qint64> freeSpace;
};

} // namespace

// One audit from start() to its end: the task's handle, the fold of its records, the script's
// stream and the free-space read that closes it.
class AuditModel::AuditRun : public ScriptRun
{
public:
    using ScriptRun::ScriptRun;

    QFutureWatcher<EndWork> endWork;
    qsizetype records = 0;
    // The script's last record: without it the script was killed or broke off midway.
    bool sawDone = false;
    bool begun = false;
};

AuditModel::AuditModel(QObject *parent) : AuditModel(Defaults::standard(), parent) {}

AuditModel::AuditModel(Defaults &defaults, QObject *parent) : AuditModel(defaults, Cleaner::live(), parent) {}

AuditModel::AuditModel(Defaults &defaults, Cleaner cleaner, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_cleaner(std::move(cleaner)), m_handOverTicked(ticks(defaults))
{
    m_history.setMaxThreadCount(1);
    watchEditorWorkspaces();
}

AuditModel::~AuditModel() = default;

std::optional<qint64> AuditModel::freeSpace()
{
    return FreeSpace::home();
}

void AuditModel::start()
{
    // One audit at a time, also while a started audit has yet to take its first step.
    if (m_isRunning || m_run)
        return;
    begin();
}

// The audit counts as running from here, not from its first step a turn later: whoever hands
// over to it (a clean-up that ends, an audit that makes way) leaves no moment with nothing running.
void AuditModel::begin()
{
    forgetEditorWorkspaces();
    m_run = new AuditRun(this);
    const QFuture<void> task = m_run->begin([this, audit = m_run] {
        // Before the first step run() sees the cancellation itself; once the run has ended (it may
        // still be waiting for deletion) a late cancel has nothing left to stop.
        if (m_run != audit || !audit->begun)
            return;
        // A replay ends its pause early and stops at its next line, without a message.
        if (m_replay)
            replayStep();
        else
            end(End::stopped);
    });
    setRunTask(task);
    setIsRunning(true);
    setErrorMessage(std::nullopt);
    setCurrentStep(Text::tr("Starting", "Progress, before the first part of the audit or search"));
    QMetaObject::invokeMethod(m_run, [this] { run(); }, Qt::QueuedConnection);
}

void AuditModel::stop()
{
    if (m_runTask)
        m_runTask->cancel();
}

void AuditModel::run()
{
    AuditRun *audit = m_run;
    audit->begun = true;
    if (m_demo) {
        replayDemo();
        return;
    }
    if (audit->promise.isCanceled()) {
        end(End::stopped);
        return;
    }

    QStringList arguments;
    if (m_includeTopSites)
        arguments << u"-v"_s;
    if (m_deepScan)
        arguments << u"-deep"_s;
    // The report shown so far stays until the first record arrives.
    audit->stream = AuditRunner::lines(arguments);
    connect(audit->stream.get(), &AuditStream::records, audit, [this](const QList<ReportLine> &records) {
        applyRecords(records);
    });
    connect(audit->stream.get(), &AuditStream::finished, audit, [this] {
        // Output without one record is no audit: it must not replace the report or the history.
        if (m_run->records == 0)
            end(End::failed, Text::tr("The audit gave no results. The audit script printed nothing this app could read."));
        else if (!m_run->sawDone)
            end(End::failed, Text::tr("The audit ended early. The results so far are shown."));
        else
            end(End::finished);
    });
    connect(audit->stream.get(), &AuditStream::failed, audit, [this](const QString &message) {
        end(End::failed, message);
    });
}

// A whole read is folded before the report is published once: nothing runs in between, so the
// views see the same report as after publishing every record, and the builder's lists are not
// copied once per record.
void AuditModel::applyRecords(const QList<ReportLine> &records)
{
    AuditRun *audit = m_run;
    if (audit->ending || audit->promise.isCanceled())
        return;
    std::optional<QString> step;
    for (const ReportLine &record : records) {
        audit->builder.apply(record);
        if (record.t == u"section" && record.title)
            step = record.title;
        else if (record.t == u"done")
            audit->sawDone = true;
    }
    audit->records += records.size();
    setSections(audit->builder.sections);
    setMeta(audit->builder.meta);
    if (step)
        setCurrentStep(*step);
}

void AuditModel::end(End how, const std::optional<QString> &message)
{
    AuditRun *audit = m_run;
    if (audit->ending)
        return;
    audit->ending = true;
    // After a stop this ends the script and whatever it started.
    if (audit->stream)
        audit->stream->cancel();

    const bool compare = how == End::finished;
    switch (how) {
    case End::finished:
        recordCleanup(audit->builder.sections);
        m_cleanupBefore.reset();
        break;
    case End::stopped:
        // Only a Stop the user pressed is told; an audit making way for the one after a clean-up
        // goes quietly.
        if (!m_followUp)
            setErrorMessage(Text::tr("Audit stopped. The results so far are shown."));
        m_cleanupBefore.reset();
        break;
    case End::failed:
        // The clean-up waiting for its record keeps waiting for the next finished audit.
        setErrorMessage(message);
        break;
    }
    setNeedsFullDiskAccess(audit->builder.needsFullDiskAccess);

    connect(&audit->endWork, &QFutureWatcherBase::finished, audit, [this] {
        const EndWork work = m_run->endWork.result();
        if (work.comparison) {
            setLastAuditDate(work.comparison->lastDate);
            setChangesSinceLast(work.comparison->changes);
        }
        setFreeSpaceNow(work.freeSpace);
        finishRun();
        // The save changes nothing shown, so the audit does not wait for it. The history pool
        // runs one task at a time: the next audit reads the history only after this save.
        if (work.comparison) {
            m_history.start([summary = work.comparison->summary] {
                AuditHistory::save(summary, AuditHistory::folder(), kHistoryKept);
            });
        }
    });
    audit->endWork.setFuture(QtConcurrent::run(&m_history, [compare, sections = audit->builder.sections] {
        EndWork work;
        if (compare)
            work.comparison = compareWithLastAudit(sections);
        work.freeSpace = AuditModel::freeSpace();
        return work;
    }));
}

void AuditModel::recordCleanup(const QList<ReportSection> &after)
{
    if (!m_cleanupBefore)
        return;
    const CleanupBefore &before = *m_cleanupBefore;
    setLastCleanup(CleanupRecord{before.date, before.outcome.done, before.outcome.failed,
                                 CleanupRecord::changesBetween(before.sections, after), m_cleanupSpace});
}

void AuditModel::finishRun()
{
    AuditRun *audit = std::exchange(m_run, nullptr);
    if (m_followUp) {
        // A clean-up waits for this audit to make way: the next one starts before this one has
        // ended, so the model never looks idle in between.
        m_cleanupBefore = std::exchange(m_followUp, std::nullopt);
        begin();
    } else {
        setIsRunning(false);
        setCurrentStep({});
    }
    audit->promise.finish();
    // Called from one of its own watchers' signals.
    audit->deleteLater();
}
