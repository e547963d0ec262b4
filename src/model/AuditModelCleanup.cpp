#include "model/AuditModel.h"

#include "platform/Text.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

constexpr int kBackupDays = 7;

template <typename... StepTypes>
bool hasStep(const CleanupPlan &plan)
{
    return std::any_of(plan.steps.cbegin(), plan.steps.cend(), [](const CleanupStep &step) {
        return (std::holds_alternative<StepTypes>(step) || ...);
    });
}

// A measured plan stays in a targeted review when it moves something to the Trash or counts
// entries. A count that could not be read (a locked database) leaves `rows` absent: the plan
// stays, since unknown is not "nothing found".
bool worthReviewing(const CleanupPlan &plan)
{
    if (hasStep<Step::Trash>(plan))
        return true;
    if (plan.rows)
        return *plan.rows > 0;
    return hasStep<Step::ClearTables, Step::EditDatabase, Step::ClearWhereFroms, Step::ForgetSecureSites>(plan);
}

QList<CleanupPlan> measureAll(const Cleaner &cleaner, const QList<CleanupPlan> &plans)
{
    QList<CleanupPlan> measured;
    measured.reserve(plans.size());
    for (const CleanupPlan &plan : plans)
        measured.append(cleaner.measured(plan));
    return measured;
}

struct Measured
{
    QList<CleanupPlan> plans;
    QStringList appsToQuit;
    QList<CleanupGuide> guides;
};

struct Performed
{
    Cleaner::Outcome outcome;
    std::optional<CleanupSpace> space;
};

Performed perform(const Cleaner &cleaner, const QList<CleanupPlan> &plans)
{
    const std::optional<qint64> before = AuditModel::freeSpace();
    Performed result{cleaner.perform(plans), std::nullopt};
    // Emptying the Trash frees what went there, so nothing of such a plan waits in it.
    qint64 movedToTrash = 0;
    for (const CleanupPlan &plan : plans) {
        if (result.outcome.done.contains(plan.title) && !hasStep<Step::EmptyTrash>(plan)
            && hasStep<Step::Trash>(plan))
            movedToTrash += plan.bytes.value_or(0);
    }
    if (before) {
        if (const std::optional<qint64> after = AuditModel::freeSpace())
            result.space = CleanupSpace{*before, *after, movedToTrash};
    }
    return result;
}

} // namespace

void AuditModel::reviewCleanup()
{
    QList<CleanupPlan> chosen;
    for (const CleanupPlan &plan : cleanupPlans()) {
        if (m_cleanupSelection.contains(plan.title))
            chosen.append(plan);
    }
    if (chosen.isEmpty())
        return;
    setIsCleaning(true);
    if (m_demo) {
        setAppsToQuitForReview({});
        publishReview(chosen);
        setIsCleaning(false);
        return;
    }
    // The editors' deleted projects were offered from the report's reading; what goes is what
    // is gone when the review is measured.
    whenFinished(QtConcurrent::run([cleaner = m_cleaner, chosen, sections = m_sections] {
        Measured result{measureAll(cleaner, CleanupOptions::withWorkspacesNow(cleaner, sections, chosen)), {}, {}};
        result.appsToQuit = cleaner.appsToQuit(result.plans);
        return result;
    }), [this](const Measured &result) {
        if (result.plans.isEmpty()) {
            setIsCleaning(false);
            return;
        }
        setAppsToQuitForReview(result.appsToQuit);
        publishReview(result.plans);
        setIsCleaning(false);
    });
}

void AuditModel::review(const CleanupTarget &target, const QString &nothingFound)
{
    if (m_demo) {
        setErrorMessage(nothingFound);
        return;
    }
    if (m_isCleaning || m_isRunning)
        return;
    setIsCleaning(true);
    // The last result goes as a whole: its figures must not stay under this review's answer.
    setCleanupOutcome(std::nullopt);
    setCleanupSpace(std::nullopt);
    whenFinished(QtConcurrent::run([cleaner = m_cleaner, target] {
        const Cleaner::TargetedPlans built = cleaner.plans(target);
        Measured result{{}, {}, built.guides};
        for (const CleanupPlan &plan : measureAll(cleaner, built.plans)) {
            if (worthReviewing(plan))
                result.plans.append(plan);
        }
        result.appsToQuit = cleaner.appsToQuit(result.plans);
        return result;
    }), [this, nothingFound, page = m_selection](const Measured &result) {
        setIsCleaning(false);
        if (result.plans.isEmpty()) {
            // The text shows in the result panel of the page that asked.
            setCleanupOutcomePage(page);
            setCleanupOutcome(Cleaner::Outcome{{nothingFound}, {}});
            return;
        }
        setAppsToQuitForReview(result.appsToQuit);
        publishReview(result.plans, result.guides);
    });
}

void AuditModel::reviewForgetSite()
{
    const std::optional<Site> site = CleanupTarget::site(m_forgetSiteText);
    if (!site)
        return;
    review(CleanupTarget::Sites{{*site}}, nothingFrom(site->host()));
}

void AuditModel::reviewRecentActivity()
{
    const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-RecentRanges::length(m_recentRange));
    review(CleanupTarget::Since{since}, RecentRanges::nothingFound(m_recentRange));
}

QString AuditModel::nothingFrom(const QString &site)
{
    return Text::fill(Text::tr("Nothing from %@ for Vellumark to clear.", "A web site's address"), {site});
}

QFuture<QList<CleanupPlan>> AuditModel::measured(const QList<CleanupPlan> &plans) const
{
    if (m_demo)
        return QtFuture::makeReadyFuture(QList<CleanupPlan>(plans));
    return QtConcurrent::run([cleaner = m_cleaner, plans, sections = m_sections] {
        return measureAll(cleaner, CleanupOptions::withWorkspacesNow(cleaner, sections, plans));
    });
}

void AuditModel::reviewEmptyTrash()
{
    setAppsToQuitForReview({});
    publishReview({CleanupPlan{
        .title = u"Empty the Trash"_s,
        .detail = Text::tr("Permanently delete everything in the Trash, through Finder, including what earlier "
                           "clean-ups moved there. This frees the space it takes up."),
        .steps = {Step::EmptyTrash{}},
        .isPermanent = true,
    }});
}

void AuditModel::performCleanup(const QList<CleanupPlan> &plans)
{
    if (m_isCleaning)
        return;
    setCleanupOutcomePage(m_selection);
    // Demo mode never touches this Mac.
    if (m_demo) {
        simulateCleanup(plans);
        return;
    }
    setIsCleaning(true);
    setCleanupOutcome(std::nullopt);
    // The report as the clean-up found it, before any audit that runs meanwhile changes it.
    const QList<ReportSection> before = m_sections;
    whenFinished(QtConcurrent::run([cleaner = m_cleaner, plans] { return perform(cleaner, plans); })
        , [this, before](const Performed &result) {
            setCleanupOutcome(result.outcome);
            setCleanupSpace(result.space);
            if (result.space)
                setFreeSpaceNow(result.space->after);
            QSet<QString> selection = m_cleanupSelection;
            for (const QString &title : result.outcome.done)
                selection.remove(title);
            setCleanupSelection(selection);
            if (m_leftovers)
                findLeftovers();
            if (m_removal && !QFileInfo::exists(m_removal->app.toLocalFile())) {
                setRemoval(std::nullopt);
                loadRemovableApps();
            }
            if (m_wifiNetworks)
                findWiFiNetworks();
            if (m_rememberedAddresses)
                loadRememberedAddresses();
            // Back to the page that shows the result, before the audit that follows starts.
            setSelection(m_cleanupOutcomePage);
            // The audit is under way before the clean-up counts as ended: whoever waits for the
            // model to be idle waits for that audit too.
            auditAfterCleanup(before, result.outcome);
            setIsCleaning(false);
        });
}

void AuditModel::removeOldBackups() const
{
    if (m_demo)
        return;
    QThreadPool::globalInstance()->start(
        [cleaner = m_cleaner] { cleaner.removeOldBackups(kBackupDays, QDateTime::currentDateTimeUtc()); });
}

void AuditModel::publishReview(const QList<CleanupPlan> &plans, const QList<CleanupGuide> &guides)
{
    setCleanupReview(CleanupReview{QUuid::createUuid(), plans, guides});
}

void AuditModel::auditAfterCleanup(const QList<ReportSection> &before, const Cleaner::Outcome &outcome)
{
    const CleanupBefore record{before, outcome, QDateTime::currentDateTimeUtc()};
    if (!m_isRunning && !m_run) {
        m_cleanupBefore = record;
        start();
        return;
    }
    // An audit that ran during the clean-up may have read places before they changed: its report
    // cannot tell what the clean-up did. It stops, and a new one reads everything afterwards; it
    // starts as the stopped one ends (finishRun).
    m_followUp = record;
    stop();
}
