/*
 * Runs a word search through the audit script and dates what it finds. startSearch makes a
 * SearchRun, hands its task to the views so they can cancel it, and queues search(), which resets
 * the search state, starts the script with -search and the joined terms and folds streamed records
 * into the search sections. Every way a run ends goes through endSearch, which acts once per run,
 * cancels the stream and dates the found items on a worker thread. Only when dating finishes are
 * the flags cleared, the promise finished and the run deleted; until then startSearch refuses a
 * new search.
 */
#include "model/AuditModel.h"

#include "model/ScriptRun.h"
#include "cleanup/CleanupTarget.h"
#include "platform/Text.h"
#include "tools/SearchFilter.h"
#include "tools/SearchTerms.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent>

#include <algorithm>

using namespace Qt::StringLiterals;

// One word search from startSearch() to its end: the run, and the dating of what it found.
class AuditModel::SearchRun : public ScriptRun
{
public:
    using ScriptRun::ScriptRun;

    // Dates the found items on a worker thread; its finished signal completes the run.
    QFutureWatcher<SearchDates> dating;
};

namespace {

// The first item with each id decides its date; items without a date are left out.
AuditModel::SearchDates dates(const QList<ReportItem> &items)
{
    AuditModel::SearchDates dated;
    for (const ReportItem &item : items) {
        if (dated.contains(item.id()))
            continue;
        if (const std::optional<QDateTime> date = SearchFilter::date(item))
            dated.insert(item.id(), *date);
    }
    return dated;
}

// All items of every finding of every section, in report order.
QList<ReportItem> itemsOf(const QList<ReportSection> &sections)
{
    QList<ReportItem> items;
    for (const ReportSection &section : sections) {
        for (const Finding &finding : section.findings)
            items.append(finding.items);
    }
    return items;
}

} // namespace

QStringList AuditModel::pendingTerms() const
{
    return SearchTerms::from(m_searchText);
}

void AuditModel::startSearch()
{
    if (m_demo)
        return;
    const QStringList terms = pendingTerms();
    // No new search while one is running or ending, or when the text gives no terms.
    if (m_isSearching || m_searchRun || terms.isEmpty())
        return;
    m_searchRun = new SearchRun(this);
    // The run is captured so a cancel arriving after a newer run began is ignored.
    const QFuture<void> task = m_searchRun->begin([this, run = m_searchRun] {
        // Before the run's first step search() sees the cancellation itself.
        if (m_searchRun == run && run->stream)
            endSearch(Text::tr("Search stopped. The results so far are shown."));
    });
    setSearchTask(task);
    // search() runs on a later turn of the event loop, after setSearchTask has handed the task to
    // the views.
    QMetaObject::invokeMethod(m_searchRun, [this, terms] { search(terms); }, Qt::QueuedConnection);
}

void AuditModel::search(const QStringList &terms)
{
    SearchRun *run = m_searchRun;
    setIsSearching(true);
    setSearchError(std::nullopt);
    setSearchSections({});
    setSearchFilter({});
    setSearchSiteSelection({});
    setSearchDates({});
    setSearchedTerms(terms);
    setSearchStep(Text::tr("Starting", "Progress, before the first part of the audit or search"));
    // A cancel before the stream exists ends the search here, since the cancel callback saw no
    // stream.
    if (run->promise.isCanceled()) {
        endSearch(Text::tr("Search stopped. The results so far are shown."));
        return;
    }

    // The terms travel as one argument; none of them holds a comma.
    run->stream = AuditRunner::lines({u"-search"_s, terms.join(u',')});
    connect(run->stream.get(), &AuditStream::records, run, [this, run](const QList<ReportLine> &records) {
        // Records arriving after endSearch began are dropped.
        if (run->ending)
            return;
        std::optional<QString> step;
        for (const ReportLine &record : records) {
            run->builder.apply(record);
            // The last section title in a batch becomes the step shown.
            if (record.t == u"section" && record.title)
                step = record.title;
        }
        setSearchSections(run->builder.sections);
        if (step)
            setSearchStep(*step);
    });
    connect(run->stream.get(), &AuditStream::finished, run, [this, run] {
        // A stream that finishes after a cancel still reports the search as stopped.
        if (run->promise.isCanceled())
            endSearch(Text::tr("Search stopped. The results so far are shown."));
        else
            endSearch(std::nullopt);
    });
    connect(run->stream.get(), &AuditStream::failed, run, [this](const QString &message) { endSearch(message); });
}

void AuditModel::endSearch(const std::optional<QString> &message)
{
    SearchRun *run = m_searchRun;
    // A second ending, such as a finish after a cancel, is ignored.
    if (run->ending)
        return;
    run->ending = true;
    // After a stop this ends the script and whatever it started.
    if (run->stream)
        run->stream->cancel();
    if (message)
        setSearchError(message);
    // Only ever set to true here, never cleared.
    if (run->builder.needsFullDiskAccess)
        setNeedsFullDiskAccess(true);

    // Connected before setFuture so the finished signal cannot be missed.
    connect(&run->dating, &QFutureWatcherBase::finished, run, [this, run] {
        setSearchDates(run->dating.result());
        setIsSearching(false);
        setSearchStep({});
        run->promise.finish();
        // Cleared only once dating is done, which is what keeps startSearch from starting a second
        // run.
        m_searchRun = nullptr;
        // Called from one of its own watchers' signals.
        run->deleteLater();
    });
    run->dating.setFuture(QtConcurrent::run(dates, itemsOf(run->builder.sections)));
}

void AuditModel::reviewForgetSearchSites()
{
    // Hosts are sorted so the sites reach the review in a stable order.
    QStringList hosts(m_searchSiteSelection.begin(), m_searchSiteSelection.end());
    if (hosts.isEmpty())
        return;
    std::sort(hosts.begin(), hosts.end());
    QList<Site> sites;
    for (const QString &host : std::as_const(hosts)) {
        // Hosts with no site are skipped; with none left nothing is reviewed.
        if (const std::optional<Site> site = CleanupTarget::site(host))
            sites.append(*site);
    }
    if (sites.isEmpty())
        return;
    // The quick-clean page is selected before the review; the empty-result message names the host
    // when only one is ticked.
    setSelection(u"quick-clean"_s);
    review(CleanupTarget::Sites{sites},
           hosts.size() == 1 ? nothingFrom(hosts.first())
                             : Text::tr("Nothing from those sites for Vellumark to clear."));
}
