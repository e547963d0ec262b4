/*
 * Builds the SQL text that removes a clean-up target's rows from Chromium history, downloads,
 * favicons and cookies and from the download log, along with the queries that count what would go.
 * A target is either a site list or a time bound (since or before a date); the helpers here turn
 * it into a TimeBound or a site list, and onSite turns an address column into a host test. Each
 * builder returns an Edit whose changes run in order, each with the tables it lists. History and
 * downloads collect the doomed ids in temporary tables (gone_v, gone_u, gone_d) first, then delete
 * dependent rows by those ids.
 */
#include "cleanup/TargetedSQL.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace {

using Sites = CleanupTarget::Sites;

// The stretch of a time target: at or after the date (since), or before it.
struct TimeBound
{
    bool since = true;
    QDateTime date;

    // `column` compared with `value`, the date in the column's unit.
    QString on(const QString &column, const QString &value) const
    {
        // With a value of 100, a since bound gives "col >= 100" and a before bound gives "col <
        // 100". So the two directions on the same date split every row with no overlap and no gap.
        return column + (since ? QStringLiteral(" >= ") : QStringLiteral(" < ")) + value;
    }
    // Keeps the date and flips the direction, so the result selects exactly the rows this bound
    // leaves out.
    TimeBound opposite() const { return {!since, date}; }
};

// Since and Before targets give a bound; any other target, such as a site list, gives nullopt.
std::optional<TimeBound> timeBound(const CleanupTarget &target)
{
    if (const auto *since = std::get_if<CleanupTarget::Since>(&target.value))
        return TimeBound{true, since->date};
    if (const auto *before = std::get_if<CleanupTarget::Before>(&target.value))
        return TimeBound{false, before->date};
    return std::nullopt;
}

// Points into the target's own list, so it is valid only while the target lives; it is null for
// time targets.
const QList<Site> *sitesOf(const CleanupTarget &target)
{
    const auto *sites = std::get_if<Sites>(&target.value);
    return sites ? &sites->sites : nullptr;
}

// The bound's date converted to Chromium microseconds and compared with `column`.
QString chromium(const TimeBound &bound, const QString &column)
{
    return bound.on(column, QString::number(SQL::chromiumTime(bound.date)));
}

// Which rows of the download list a target names, in the columns the table has.
QString downloadCondition(const CleanupTarget &target, const std::optional<QSet<QString>> &columns)
{
    // When no column set is given, every column counts as present, which is the newest layout.
    const auto has = [&columns](const QString &column) { return !columns || columns->contains(column); };
    if (const QList<Site> *sites = sitesOf(target)) {
        // Older layouts keep the download's own address in "url", newer ones in the chains table.
        QStringList wanted = {QStringLiteral("tab_url"), QStringLiteral("tab_referrer_url")};
        // The newest layout assumed without a column set is given no "url" test, so that column is
        // tested only when the table reports having it.
        if (columns)
            wanted.append(QStringLiteral("url"));
        QStringList conditions;
        for (const QString &column : std::as_const(wanted)) {
            if (has(column))
                conditions.append(SQL::onSite(column, *sites));
        }
        // In SQLite, "0" is false, so a table with none of the wanted columns matches no rows
        // instead of getting an empty WHERE.
        return conditions.isEmpty() ? QStringLiteral("0") : conditions.join(QStringLiteral(" OR "));
    }
    // A target that is not a site list is handled here as a time bound.
    const TimeBound bound = *timeBound(target);
    if (!has(QStringLiteral("start_time")))
        return QStringLiteral("0");
    // The layout from before the chains table ("full_path" rather than "target_path") counted
    // seconds since 1970; whole seconds compare with the bound rounded up.
    if (columns && columns->contains(QStringLiteral("full_path"))) {
        // A bound at 1000.5 s gives 1000500 ms, then 1000.5, rounded up to 1001. "since" becomes
        // start_time >= 1001, which leaves out second 1000 (before the bound). "before" becomes
        // start_time < 1001, which keeps 1000.
        const auto seconds = qint64(std::ceil(double(bound.date.toMSecsSinceEpoch()) / 1000.0));
        return bound.on(QStringLiteral("start_time"), QString::number(seconds));
    }
    return chromium(bound, QStringLiteral("start_time"));
}

SQLChange change(const QString &sql, const QStringList &tables)
{
    return SQLChange{sql, tables};
}

// Only the site edits remove icons and cookies; a time target counts nothing there.
SQL::Edit nothing()
{
    // No changes, and one count query that needs no tables, so the count always runs and gives
    // zero.
    return SQL::Edit{{}, {change(QStringLiteral("SELECT 0;"), {})}};
}

const QStringList urlsVisits = {QStringLiteral("urls"), QStringLiteral("visits")};

} // namespace

namespace SQL {

// For example, O'Brien becomes 'O''Brien'. Doubling is how SQL writes a quote inside a string
// literal.
QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// At 1970-01-01 UTC this gives (0 + 11644473600000) * 1000 = 11644473600000000 microseconds. Any
// part of a date finer than a millisecond is dropped.
qint64 chromiumTime(const QDateTime &date)
{
    // Whole milliseconds, so integer arithmetic is exact where a double would round.
    constexpr qint64 msFrom1601To1970 = 11644473600LL * 1000;
    return (date.toMSecsSinceEpoch() + msFrom1601To1970) * 1000;
}

QString downloadLogTime(const QDateTime &date)
{
    // Built once, on the first call.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const double seconds = double(reference.msecsTo(date)) / 1000.0;
    // Fixed notation: the shortest digits that read back to the same value, never an exponent.
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    // A whole number of seconds prints without a point, so ".0" is added: one second past the
    // reference gives "1.0", and 1.5 s gives "1.5".
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString onSite(const QString &column, const Site &site)
{
    const QString rest = QStringLiteral("substr(") + column + QStringLiteral(", instr(") + column
                         + QStringLiteral(", '://') + 3)");
    const QString hostPort = QStringLiteral("substr(") + rest + QStringLiteral(", 1, instr(") + rest
                             + QStringLiteral(" || '/', '/') - 1)");
    const QString host = QStringLiteral("lower(CASE WHEN instr(") + hostPort + QStringLiteral(", ':') > 0 THEN substr(")
                         + hostPort + QStringLiteral(", 1, instr(") + hostPort + QStringLiteral(", ':') - 1) ELSE ")
                         + hostPort + QStringLiteral(" END)");
    return u'(' + column + QStringLiteral(" LIKE 'http%://%' AND (") + host + QStringLiteral(" = ")
           + quoted(site.host()) + QStringLiteral(" OR ") + host + QStringLiteral(" LIKE ")
           + quoted(QStringLiteral("%.") + site.host()) + QStringLiteral("))");
}

// The site tests are joined with OR and wrapped in brackets, so the result can be combined with
// other conditions.
QString onSite(const QString &column, const QList<Site> &sites)
{
    QStringList conditions;
    for (const Site &site : sites)
        conditions.append(onSite(column, site));
    return u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
}

Edit chromiumHistory(const CleanupTarget &target)
{
    Edit edit;
    // CREATE TABLE fails if the table already exists, so temporary tables left by an earlier run
    // on the same connection are dropped first.
    edit.changes.append(
        change(QStringLiteral("DROP TABLE IF EXISTS temp.gone_v; DROP TABLE IF EXISTS temp.gone_u;"), {}));
    const std::optional<TimeBound> bound = timeBound(target);
    if (const QList<Site> *sites = sitesOf(target)) {
        // For a site target, every page on the sites is doomed, together with every visit to it.
        const QString pages = QStringLiteral("SELECT id FROM urls WHERE ") + onSite(QStringLiteral("url"), *sites);
        edit.changes.append(change(QStringLiteral("CREATE TEMP TABLE gone_u AS ") + pages + u';', {QStringLiteral("urls")}));
        edit.changes.append(change(
            QStringLiteral("CREATE TEMP TABLE gone_v AS SELECT id FROM visits WHERE url IN (SELECT id FROM gone_u);"),
            urlsVisits));
        // Counts straight from urls and visits rather than from the temporary tables, so it can
        // run before any change.
        edit.count.append(change(QStringLiteral("SELECT count(*) FROM visits WHERE url IN (") + pages + QStringLiteral(");"),
                                 urlsVisits));
    } else if (bound) {
        const QString visitTime = chromium(*bound, QStringLiteral("visit_time"));
        // The url column is kept as well; the page selection and the final recount read it.
        edit.changes.append(change(QStringLiteral("CREATE TEMP TABLE gone_v AS SELECT id, url FROM visits WHERE ")
                                       + visitTime + u';',
                                   urlsVisits));
        // A page with a visit on the other side of the bound stays.
        const QString keptVisits = QStringLiteral("id NOT IN (SELECT url FROM visits WHERE ")
                                   + chromium(bound->opposite(), QStringLiteral("visit_time")) + QStringLiteral(");");
        const QString lastVisit = chromium(*bound, QStringLiteral("last_visit_time"));
        // For since, a page goes if it had a visit in range or its last visit falls in range. For
        // before, a page goes if its last visit is before the date, which means all its visits
        // are. In both cases, any visit on the other side of the date saves the page.
        edit.changes.append(change(
            bound->since ? QStringLiteral("CREATE TEMP TABLE gone_u AS SELECT id FROM urls WHERE (id IN (SELECT url FROM gone_v) OR ")
                        + lastVisit + QStringLiteral(") AND ") + keptVisits
                  : QStringLiteral("CREATE TEMP TABLE gone_u AS SELECT id FROM urls WHERE ") + lastVisit
                        + QStringLiteral(" AND ") + keptVisits,
            urlsVisits));
        // Segment usage is bucketed by time_slot, so the buckets inside the bound are deleted
        // directly.
        edit.changes.append(change(QStringLiteral("DELETE FROM segment_usage WHERE ")
                                       + chromium(*bound, QStringLiteral("time_slot")) + u';',
                                   {QStringLiteral("segment_usage")}));
        edit.count.append(change(QStringLiteral("SELECT count(*) FROM visits WHERE ") + visitTime + u';', urlsVisits));
    }
    // Each row gives a table keyed by visit and the column that holds the visit id.
    const std::pair<const char *, const char *> visitTables[] = {
        {"visit_source", "id"},
        {"content_annotations", "visit_id"},
        {"context_annotations", "visit_id"},
        {"clusters_and_visits", "visit_id"},
    };
    for (const auto &[table, column] : visitTables) {
        const QString name = QString::fromLatin1(table);
        edit.changes.append(change(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE ")
                                       + QString::fromLatin1(column) + QStringLiteral(" IN (SELECT id FROM gone_v);"),
                                   QStringList{name} + urlsVisits));
    }
    // Runs after the visit-keyed tables above, which select their rows by gone_v and not through
    // visits.
    edit.changes.append(change(QStringLiteral("DELETE FROM visits WHERE id IN (SELECT id FROM gone_v);"), urlsVisits));
    // segment_usage finds its rows through segments, so it must be cleared before segments loses
    // its url_id rows. urls is deleted last.
    const std::pair<const char *, QStringList> pageStatements[] = {
        {"DELETE FROM keyword_search_terms WHERE url_id IN (SELECT id FROM gone_u);", {QStringLiteral("keyword_search_terms")}},
        {"DELETE FROM segment_usage WHERE segment_id IN (SELECT id FROM segments WHERE url_id IN (SELECT id FROM gone_u));",
         {QStringLiteral("segment_usage"), QStringLiteral("segments")}},
        {"DELETE FROM segments WHERE url_id IN (SELECT id FROM gone_u);", {QStringLiteral("segments")}},
        {"DELETE FROM visited_links WHERE link_url_id IN (SELECT id FROM gone_u);", {QStringLiteral("visited_links")}},
        {"DELETE FROM urls WHERE id IN (SELECT id FROM gone_u);", {}},
    };
    for (const auto &[sql, tables] : pageStatements)
        edit.changes.append(change(QString::fromLatin1(sql), tables + urlsVisits));
    // Only time targets reach this step. A site target's gone_v holds ids only, and its pages lose
    // every visit and are deleted whole. Example: a page has visits at 5 and 20, and the target is
    // since 10. The visit at 20 goes, the visit at 5 saves the page, and the page ends with
    // visit_count 1 and last_visit_time 5.
    if (bound) {
        // Pages that keep some visits get their count and last visit recomputed.
        edit.changes.append(change(
            QStringLiteral("UPDATE urls SET visit_count = (SELECT count(*) FROM visits WHERE visits.url = urls.id), "
                           "last_visit_time = (SELECT ifnull(max(visit_time), 0) FROM visits WHERE visits.url = urls.id) "
                           "WHERE id IN (SELECT url FROM gone_v);"),
            urlsVisits));
    }
    return edit;
}

Edit chromiumDownloads(const CleanupTarget &target, const std::optional<QSet<QString>> &columns)
{
    const QStringList downloads = {QStringLiteral("downloads")};
    const QStringList chains = {QStringLiteral("downloads"), QStringLiteral("downloads_url_chains")};
    const QList<Site> *sites = sitesOf(target);
    const QString condition = downloadCondition(target, columns);
    // Empty for time targets, which never use it.
    const QString inChains = sites ? QStringLiteral("SELECT id FROM downloads_url_chains WHERE ")
                                         + onSite(QStringLiteral("url"), *sites)
                                   : QString();
    Edit edit;
    edit.changes.append(change(QStringLiteral("DROP TABLE IF EXISTS temp.gone_d;"), {}));
    edit.changes.append(
        change(QStringLiteral("CREATE TEMP TABLE gone_d AS SELECT id FROM downloads WHERE ") + condition + u';', downloads));
    // Site targets also doom every download whose address chain has an entry on a site. The chain
    // rows are matched by their id column.
    if (sites)
        edit.changes.append(change(QStringLiteral("INSERT INTO gone_d ") + inChains + u';', chains));
    edit.changes.append(
        change(QStringLiteral("DELETE FROM downloads_url_chains WHERE id IN (SELECT id FROM gone_d);"), chains));
    edit.changes.append(change(QStringLiteral("DELETE FROM downloads_slices WHERE download_id IN (SELECT id FROM gone_d);"),
                               {QStringLiteral("downloads"), QStringLiteral("downloads_slices")}));
    edit.changes.append(change(QStringLiteral("DELETE FROM downloads WHERE id IN (SELECT id FROM gone_d);"), downloads));
    const QString count = QStringLiteral("SELECT count(*) FROM downloads WHERE ") + condition;
    // The first count includes chain matches and needs the chains table. The downloads-only count
    // comes second, for a database whose first count's tables are not all present.
    if (sites)
        edit.count.append(change(count + QStringLiteral(" OR id IN (") + inChains + QStringLiteral(");"), chains));
    edit.count.append(change(count + u';', downloads));
    return edit;
}

// Removes the icon mappings of pages on the sites. It then removes every bitmap and icon that no
// remaining mapping points to. The count covers the mappings only.
Edit chromiumFavicons(const CleanupTarget &target)
{
    const QList<Site> *sites = sitesOf(target);
    if (!sites)
        return nothing();
    const QStringList tables = {QStringLiteral("icon_mapping"), QStringLiteral("favicons"), QStringLiteral("favicon_bitmaps")};
    const QString pages = QStringLiteral("icon_mapping WHERE ") + onSite(QStringLiteral("page_url"), *sites) + u';';
    return Edit{
        {change(QStringLiteral("DELETE FROM ") + pages, tables),
         change(QStringLiteral("DELETE FROM favicon_bitmaps WHERE icon_id NOT IN (SELECT icon_id FROM icon_mapping);"), tables),
         change(QStringLiteral("DELETE FROM favicons WHERE id NOT IN (SELECT icon_id FROM icon_mapping);"), tables)},
        {change(QStringLiteral("SELECT count(*) FROM ") + pages, tables)},
    };
}

Edit chromiumCookies(const CleanupTarget &target)
{
    const QList<Site> *sites = sitesOf(target);
    if (!sites)
        return nothing();
    QStringList terms;
    for (const Site &site : *sites) {
        // A domain cookie's host_key starts with a dot. ".example.com" trimmed equals
        // "example.com", and "a.example.com" matches LIKE '%.example.com'.
        terms.append(QStringLiteral("ltrim(host_key, '.') = ") + quoted(site.host()) + QStringLiteral(" OR host_key LIKE ")
                     + quoted(QStringLiteral("%.") + site.host()));
    }
    const QString cookies = QStringLiteral("cookies WHERE (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(");");
    const QStringList tables = {QStringLiteral("cookies")};
    return Edit{{change(QStringLiteral("DELETE FROM ") + cookies, tables)},
                {change(QStringLiteral("SELECT count(*) FROM ") + cookies, tables)}};
}

Edit downloadLog(const CleanupTarget &target)
{
    const QList<Site> *sites = sitesOf(target);
    // A download matches by its data address or its origin address. A time target compares the
    // time stamp with the seconds-since-2001 number written as a bare literal.
    const QString events =
        QStringLiteral("LSQuarantineEvent WHERE ")
        + (sites ? onSite(QStringLiteral("LSQuarantineDataURLString"), *sites) + QStringLiteral(" OR ")
                       + onSite(QStringLiteral("LSQuarantineOriginURLString"), *sites)
                 : timeBound(target)->on(QStringLiteral("LSQuarantineTimeStamp"), downloadLogTime(timeBound(target)->date)))
        + u';';
    const QStringList tables = {QStringLiteral("LSQuarantineEvent")};
    return Edit{{change(QStringLiteral("DELETE FROM ") + events, tables)},
                {change(QStringLiteral("SELECT count(*) FROM ") + events, tables)}};
}

} // namespace SQL
