/*
 * Checks the exact SQL text that the SQL builders write for each cleanup target (sites, since a
 * time, before a time), and runs the site and cookie conditions through sqlite to see which rows
 * they accept. The helpers rebuild the expected site condition by hand. matchingRows loads values
 * into a temporary one-column table and returns the ones a condition selects. A builder returns an
 * SQL::Edit whose changes and count lists hold SQLChange entries, each with its statement text and
 * the tables it needs. The tests compare those texts in full and in order.
 */
#include "cleanup/TargetedSQL.h"
#include "fixtures/TempHome.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include "fixtures/Printable.h"

#include <gtest/gtest.h>

namespace {

// Unwraps the optional that CleanupTarget::site returns without checking it; every caller here
// passes a text the parser accepts.
Site site(const char *text)
{
    return *CleanupTarget::site(QString::fromLatin1(text));
}

// Always builds in UTC, so the expected times below do not depend on the machine's time zone.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// The site condition written out by hand for column `c` and site `s`.
QString expectedOnSite(const QString &c, const QString &s)
{
    const QString rest = QStringLiteral("substr(%1, instr(%1, '://') + 3)").arg(c);
    // Appending '/' gives instr an end to find even without a path: "a.io:8443/x" gives
    // "a.io:8443", and "a.io" becomes "a.io/" with '/' at 5, giving substr(…, 1, 4) = "a.io".
    const QString hostPort = QStringLiteral("substr(%1, 1, instr(%1 || '/', '/') - 1)").arg(rest);
    const QString host =
        QStringLiteral("lower(CASE WHEN instr(%1, ':') > 0 THEN substr(%1, 1, instr(%1, ':') - 1) ELSE %1 END)").arg(hostPort);
    return QStringLiteral("(%1 LIKE 'http%://%' AND (%2 = '%3' OR %2 LIKE '%.%3'))").arg(c, host, s);
}

// The same for a list of one site, as the builders use it.
QString expectedOnSites(const QString &c, const QString &s)
{
    // Builders put the OR of all sites in one more pair of parentheses, even when the list holds a
    // single site.
    return u'(' + expectedOnSite(c, s) + u')';
}

// Keeps only the statement texts, so these comparisons leave the tables lists to their own test.
QStringList texts(const QList<SQLChange> &changes)
{
    QStringList result;
    for (const SQLChange &change : changes)
        result.append(change.sql);
    return result;
}

// Which of `values` satisfy `condition` over a one-column table of them.
QStringList matchingRows(const QString &column, const QStringList &values, const QString &condition)
{
    // The directory and its database are removed when dir goes out of scope, after the query has
    // already run.
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("t.sqlite"));
    QString sql = QStringLiteral("CREATE TABLE t(%1 TEXT);").arg(column);
    for (const QString &value : values)
        sql += QStringLiteral("INSERT INTO t VALUES(%1);").arg(SQL::quoted(value));
    Fixture::sqlite(database, sql);
    const QString out = Fixture::sqliteValue(database, QStringLiteral("SELECT %1 FROM t WHERE %2;").arg(column, condition));
    return out.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The single-site overload must equal both the helper and a spelled-out literal, and a list joins
// each site's condition with " OR " inside one pair of parentheses.
TEST(TargetedSQL, OnSiteTextForOneAndSeveralSites)
{
    EXPECT_EQ(printable(SQL::onSite(QStringLiteral("url"), site("example.com"))),
              printable(expectedOnSite(QStringLiteral("url"), QStringLiteral("example.com"))));
    // A fully written-out case, so the helper above cannot drift with the code.
    EXPECT_EQ(SQL::onSite(QStringLiteral("u"), site("a.io")),
              QStringLiteral("(u LIKE 'http%://%' AND (lower(CASE WHEN instr(substr(substr(u, instr(u, '://') + 3), 1, "
                             "instr(substr(u, instr(u, '://') + 3) || '/', '/') - 1), ':') > 0 THEN "
                             "substr(substr(substr(u, instr(u, '://') + 3), 1, instr(substr(u, instr(u, '://') + 3) || '/', "
                             "'/') - 1), 1, instr(substr(substr(u, instr(u, '://') + 3), 1, instr(substr(u, instr(u, "
                             "'://') + 3) || '/', '/') - 1), ':') - 1) ELSE substr(substr(u, instr(u, '://') + 3), 1, "
                             "instr(substr(u, instr(u, '://') + 3) || '/', '/') - 1) END) = 'a.io' OR "
                             "lower(CASE WHEN instr(substr(substr(u, instr(u, '://') + 3), 1, instr(substr(u, instr(u, "
                             "'://') + 3) || '/', '/') - 1), ':') > 0 THEN substr(substr(substr(u, instr(u, '://') + 3), "
                             "1, instr(substr(u, instr(u, '://') + 3) || '/', '/') - 1), 1, instr(substr(substr(u, "
                             "instr(u, '://') + 3), 1, instr(substr(u, instr(u, '://') + 3) || '/', '/') - 1), ':') - 1) "
                             "ELSE substr(substr(u, instr(u, '://') + 3), 1, instr(substr(u, instr(u, '://') + 3) || "
                             "'/', '/') - 1) END) LIKE '%.a.io'))"));
    // Two sites: the conditions keep the list's order, a.io before b.io.
    EXPECT_EQ(SQL::onSite(QStringLiteral("url"), QList<Site>{site("a.io"), site("b.io")}),
              u'(' + expectedOnSite(QStringLiteral("url"), QStringLiteral("a.io")) + QStringLiteral(" OR ")
                  + expectedOnSite(QStringLiteral("url"), QStringLiteral("b.io")) + u')');
}

// Accepted: any scheme case, subdomains and ports. Rejected: a lookalike suffix, a host that
// continues past the site, non-http schemes, userinfo before the host, and a bare host without a
// scheme.
TEST(TargetedSQL, OnSiteMatchesTheSiteAndItsSubdomainsOnly)
{
    const QStringList matching = strings({"https://example.com/", "http://www.example.com/page", "HTTPS://EXAMPLE.COM",
                                       "https://a.b.Example.com:8443/x", "https://example.com:443", "https://example.com"});
    const QStringList other = strings({"https://badexample.com/", "https://example.com.evil.net/", "ftp://example.com/",
                                    "https://user@example.com/", "file:///example.com/", "example.com",
                                    "https://trip-notes.org/"});
    // The rows go in as matching then other, and the result must be exactly matching in the same
    // order.
    EXPECT_EQ(matchingRows(QStringLiteral("url"), matching + other, SQL::onSite(QStringLiteral("url"), {site("example.com")})),
              matching);
}

// The cookie condition is taken from the count statement and run over host keys: a leading dot is
// trimmed before the equality test, so the first four keys match and ".example.com.au" and
// "badexample.com" do not.
TEST(TargetedSQL, CookieHostKeysOfTheSiteAndItsSubdomains)
{
    const QStringList hostKeys = strings({".example.com", "example.com", "www.example.com", ".shop.example.com",
                                       "badexample.com", ".example.com.au", "example.org"});
    const SQL::Edit edit = SQL::chromiumCookies(CleanupTarget::Sites{{site("example.com")}});
    // E.g. "SELECT count(*) FROM cookies WHERE (…);" gives "(…)": the text after " WHERE " with
    // the final ';' cut off.
    const QString condition = edit.count.first().sql.section(QStringLiteral(" WHERE "), 1).chopped(1);
    EXPECT_EQ(matchingRows(QStringLiteral("host_key"), hostKeys, condition), hostKeys.mid(0, 4));
}

// chromiumTime counts microseconds from 1601-01-01 UTC: 0 at that instant and 1000 more per
// millisecond. downloadLogTime writes seconds from 2001-01-01 UTC as text, negative before that
// date.
TEST(TargetedSQL, TimesAreExactAndInFixedNotation)
{
    EXPECT_EQ(SQL::chromiumTime(utc(2024, 1, 1)), 13348540800000000LL);
    EXPECT_EQ(SQL::chromiumTime(utc(2024, 1, 1, 0, 0, 0, 1)), 13348540800001000LL);
    EXPECT_EQ(SQL::chromiumTime(utc(1601, 1, 1)), 0);
    // Whole seconds keep a ".0", fractions show only the digits they need (1'250 ms gives "1.25"),
    // and large values stay digits with no exponent.
    const std::pair<QDateTime, const char *> logTimes[] = {
        {utc(2024, 1, 1), "725760000.0"},
        {utc(2001, 1, 1).addSecs(700'000'000), "700000000.0"},
        {utc(2001, 1, 1).addMSecs(700'000'000'500), "700000000.5"},
        {utc(2001, 1, 1).addMSecs(1'250), "1.25"},
        {utc(2001, 1, 1), "0.0"},
        {utc(2000, 12, 31, 23, 59, 59), "-1.0"},
    };
    for (const auto &[date, text] : logTimes)
        EXPECT_EQ(SQL::downloadLogTime(date), QString::fromLatin1(text)) << text;
}

TEST(TargetedSQL, BuildersWriteTheExactStatements)
{
    const QDateTime newYear = utc(2024, 1, 1);
    // T is the chromiumTime of newYear checked in the test above; every time statement embeds it
    // as plain digits.
    const QString T = QStringLiteral("13348540800000000");
    const QString url = expectedOnSites(QStringLiteral("url"), QStringLiteral("example.com"));
    const CleanupTarget sites = CleanupTarget::Sites{{site("example.com")}};
    const CleanupTarget since = CleanupTarget::Since{newYear};
    const CleanupTarget before = CleanupTarget::Before{newYear};
    // After gone_v and gone_u are filled, rows that point at removed visits go before visits, and
    // rows that point at removed urls go before urls. segment_usage is cleared before segments
    // because its subquery reads segments to find them.
    const QStringList visitTail = strings({
        "DELETE FROM visit_source WHERE id IN (SELECT id FROM gone_v);",
        "DELETE FROM content_annotations WHERE visit_id IN (SELECT id FROM gone_v);",
        "DELETE FROM context_annotations WHERE visit_id IN (SELECT id FROM gone_v);",
        "DELETE FROM clusters_and_visits WHERE visit_id IN (SELECT id FROM gone_v);",
        "DELETE FROM visits WHERE id IN (SELECT id FROM gone_v);",
        "DELETE FROM keyword_search_terms WHERE url_id IN (SELECT id FROM gone_u);",
        "DELETE FROM segment_usage WHERE segment_id IN (SELECT id FROM segments WHERE url_id IN (SELECT id FROM gone_u));",
        "DELETE FROM segments WHERE url_id IN (SELECT id FROM gone_u);",
        "DELETE FROM visited_links WHERE link_url_id IN (SELECT id FROM gone_u);",
        "DELETE FROM urls WHERE id IN (SELECT id FROM gone_u);",
    });
    // URLs that lost some visits but stay get visit_count and last_visit_time recomputed from the
    // visits left; ifnull gives 0 when none remain. Only the time cases end with it.
    const QString recount = QStringLiteral(
        "UPDATE urls SET visit_count = (SELECT count(*) FROM visits WHERE visits.url = urls.id), last_visit_time = "
        "(SELECT ifnull(max(visit_time), 0) FROM visits WHERE visits.url = urls.id) WHERE id IN (SELECT url FROM gone_v);");
    // Dropping both temp tables first lets the CREATE TEMP TABLE statements run again on a
    // connection that still holds them, since SQLite rejects a name that already exists.
    const QString drop = QStringLiteral("DROP TABLE IF EXISTS temp.gone_v; DROP TABLE IF EXISTS temp.gone_u;");
    // A download log row matches when either its data address or its origin address is on the
    // site.
    const QString dl = expectedOnSites(QStringLiteral("LSQuarantineDataURLString"), QStringLiteral("example.com"))
                       + QStringLiteral(" OR ")
                       + expectedOnSites(QStringLiteral("LSQuarantineOriginURLString"), QStringLiteral("example.com"));
    // D matches downloads by tab or referrer address; chain adds downloads whose url chain holds
    // an address on the site.
    const QString D = expectedOnSites(QStringLiteral("tab_url"), QStringLiteral("example.com")) + QStringLiteral(" OR ")
                      + expectedOnSites(QStringLiteral("tab_referrer_url"), QStringLiteral("example.com"));
    const QString chain = QStringLiteral("SELECT id FROM downloads_url_chains WHERE ") + url;
    // Written as one string and split at '|'; chains and slices of the gone downloads are deleted
    // before the downloads themselves.
    const QString downloadTail = QStringLiteral(
        "DELETE FROM downloads_url_chains WHERE id IN (SELECT id FROM gone_d);|"
        "DELETE FROM downloads_slices WHERE download_id IN (SELECT id FROM gone_d);|"
        "DELETE FROM downloads WHERE id IN (SELECT id FROM gone_d);");

    struct Case
    {
        const char *name;
        SQL::Edit edit;
        QStringList changes;
        QStringList count;
    };
    // For history, "since" keeps a url only if it had no visit before T, and "before" removes a
    // url only if it had no visit from T on. For sites, gone_u is filled first and gone_v follows
    // from it, with no recount because every visit of each removed url goes. Favicons by time and
    // cookies by time write no changes and count with "SELECT 0;". Downloads by site give two
    // counts: the first includes chain matches, the last uses only the row condition.
    const Case cases[] = {
        {"history since", SQL::chromiumHistory(since),
         QStringList{drop,
                     QStringLiteral("CREATE TEMP TABLE gone_v AS SELECT id, url FROM visits WHERE visit_time >= %1;").arg(T),
                     QStringLiteral("CREATE TEMP TABLE gone_u AS SELECT id FROM urls WHERE (id IN (SELECT url FROM gone_v) "
                                    "OR last_visit_time >= %1) AND id NOT IN (SELECT url FROM visits WHERE visit_time < %1);")
                         .arg(T),
                     QStringLiteral("DELETE FROM segment_usage WHERE time_slot >= %1;").arg(T)}
             + visitTail + QStringList{recount},
         {QStringLiteral("SELECT count(*) FROM visits WHERE visit_time >= %1;").arg(T)}},
        {"history before", SQL::chromiumHistory(before),
         QStringList{drop,
                     QStringLiteral("CREATE TEMP TABLE gone_v AS SELECT id, url FROM visits WHERE visit_time < %1;").arg(T),
                     QStringLiteral("CREATE TEMP TABLE gone_u AS SELECT id FROM urls WHERE last_visit_time < %1 AND id NOT "
                                    "IN (SELECT url FROM visits WHERE visit_time >= %1);")
                         .arg(T),
                     QStringLiteral("DELETE FROM segment_usage WHERE time_slot < %1;").arg(T)}
             + visitTail + QStringList{recount},
         {QStringLiteral("SELECT count(*) FROM visits WHERE visit_time < %1;").arg(T)}},
        {"history sites", SQL::chromiumHistory(sites),
         QStringList{drop, QStringLiteral("CREATE TEMP TABLE gone_u AS SELECT id FROM urls WHERE %1;").arg(url),
                     QStringLiteral("CREATE TEMP TABLE gone_v AS SELECT id FROM visits WHERE url IN (SELECT id FROM gone_u);")}
             + visitTail,
         {QStringLiteral("SELECT count(*) FROM visits WHERE url IN (SELECT id FROM urls WHERE %1);").arg(url)}},
        {"downloads since", SQL::chromiumDownloads(since),
         QStringList{QStringLiteral("DROP TABLE IF EXISTS temp.gone_d;"),
                     QStringLiteral("CREATE TEMP TABLE gone_d AS SELECT id FROM downloads WHERE start_time >= %1;").arg(T)}
             + downloadTail.split(u'|'),
         {QStringLiteral("SELECT count(*) FROM downloads WHERE start_time >= %1;").arg(T)}},
        {"downloads sites", SQL::chromiumDownloads(sites),
         QStringList{QStringLiteral("DROP TABLE IF EXISTS temp.gone_d;"),
                     QStringLiteral("CREATE TEMP TABLE gone_d AS SELECT id FROM downloads WHERE %1;").arg(D),
                     QStringLiteral("INSERT INTO gone_d %1;").arg(chain)}
             + downloadTail.split(u'|'),
         {QStringLiteral("SELECT count(*) FROM downloads WHERE %1 OR id IN (%2);").arg(D, chain),
          QStringLiteral("SELECT count(*) FROM downloads WHERE %1;").arg(D)}},
        {"favicons sites", SQL::chromiumFavicons(sites),
         {QStringLiteral("DELETE FROM icon_mapping WHERE %1;")
              .arg(expectedOnSites(QStringLiteral("page_url"), QStringLiteral("example.com"))),
          QStringLiteral("DELETE FROM favicon_bitmaps WHERE icon_id NOT IN (SELECT icon_id FROM icon_mapping);"),
          QStringLiteral("DELETE FROM favicons WHERE id NOT IN (SELECT icon_id FROM icon_mapping);")},
         {QStringLiteral("SELECT count(*) FROM icon_mapping WHERE %1;")
              .arg(expectedOnSites(QStringLiteral("page_url"), QStringLiteral("example.com")))}},
        {"favicons since", SQL::chromiumFavicons(since), {}, {QStringLiteral("SELECT 0;")}},
        {"cookies before", SQL::chromiumCookies(before), {}, {QStringLiteral("SELECT 0;")}},
        {"cookies two sites", SQL::chromiumCookies(CleanupTarget::Sites{{site("example.com"), site("a.io")}}),
         {QStringLiteral("DELETE FROM cookies WHERE (ltrim(host_key, '.') = 'example.com' OR host_key LIKE "
                         "'%.example.com' OR ltrim(host_key, '.') = 'a.io' OR host_key LIKE '%.a.io');")},
         {QStringLiteral("SELECT count(*) FROM cookies WHERE (ltrim(host_key, '.') = 'example.com' OR host_key LIKE "
                         "'%.example.com' OR ltrim(host_key, '.') = 'a.io' OR host_key LIKE '%.a.io');")}},
        {"download log before", SQL::downloadLog(before),
         {QStringLiteral("DELETE FROM LSQuarantineEvent WHERE LSQuarantineTimeStamp < 725760000.0;")},
         {QStringLiteral("SELECT count(*) FROM LSQuarantineEvent WHERE LSQuarantineTimeStamp < 725760000.0;")}},
        {"download log since", SQL::downloadLog(CleanupTarget::Since{utc(2001, 1, 1).addSecs(700'000'000)}),
         {QStringLiteral("DELETE FROM LSQuarantineEvent WHERE LSQuarantineTimeStamp >= 700000000.0;")},
         {QStringLiteral("SELECT count(*) FROM LSQuarantineEvent WHERE LSQuarantineTimeStamp >= 700000000.0;")}},
        {"download log sites", SQL::downloadLog(sites),
         {QStringLiteral("DELETE FROM LSQuarantineEvent WHERE %1;").arg(dl)},
         {QStringLiteral("SELECT count(*) FROM LSQuarantineEvent WHERE %1;").arg(dl)}},
    };
    // Both lists are compared per case, and the case name labels any failure.
    for (const Case &c : cases) {
        EXPECT_EQ(printable(texts(c.edit.changes)), printable(c.changes)) << c.name;
        EXPECT_EQ(printable(texts(c.edit.count)), printable(c.count)) << c.name;
    }
}

// For history since, index 0 is the drop (no tables), 3 the time_slot delete, 4 the visit_source
// delete and 10 the segment_usage delete through segments. The statements that read gone_v or
// gone_u also name urls and visits.
TEST(TargetedSQL, StatementsNameTheTablesTheyNeed)
{
    const SQL::Edit history = SQL::chromiumHistory(CleanupTarget::Since{utc(2024, 1, 1)});
    EXPECT_TRUE(history.changes[0].tables.isEmpty());
    EXPECT_EQ(history.changes[3].tables, strings({"segment_usage"}));
    EXPECT_EQ(history.changes[4].tables, strings({"visit_source", "urls", "visits"}));
    EXPECT_EQ(history.changes[10].tables, strings({"segment_usage", "segments", "urls", "visits"}));
    const SQL::Edit downloads = SQL::chromiumDownloads(CleanupTarget::Sites{{site("a.io")}});
    // Index 2 of downloads by site is the INSERT from downloads_url_chains, so it names both
    // tables; count[1] is the plain row condition.
    EXPECT_EQ(downloads.changes[2].tables, strings({"downloads", "downloads_url_chains"}));
    EXPECT_EQ(downloads.count[1].tables, strings({"downloads"}));
    // "SELECT 0;" reads no table, so it names none.
    EXPECT_TRUE(SQL::chromiumFavicons(CleanupTarget::Before{utc(2024, 1, 1)}).count[0].tables.isEmpty());
}

TEST(TargetedSQL, QuotedTextNeverEndsTheLiteral)
{
    // SQL::quoted doubles the inner single quote and wraps the whole text in quotes; site()
    // rejects this text outright.
    const QString hostile = QStringLiteral("example.com'; DROP TABLE urls; --");
    EXPECT_EQ(SQL::quoted(hostile), QStringLiteral("'example.com''; DROP TABLE urls; --'"));
    EXPECT_FALSE(CleanupTarget::site(hostile).has_value());
    // Run through sqlite3 it stays one value: the table survives and the value reads back whole.
    EXPECT_EQ(matchingRows(QStringLiteral("url"), {hostile, QStringLiteral("x")},
                           QStringLiteral("url = ") + SQL::quoted(hostile)),
              QStringList{hostile});
}

// The download list's condition follows the columns the table has.
TEST(TargetedSQL, DownloadStatementsFollowTheTablesColumns)
{
    const CleanupTarget sites = CleanupTarget::Sites{{site("example.com")}};
    // One millisecond past midnight shows how each time format rounds.
    const CleanupTarget since = CleanupTarget::Since{utc(2024, 1, 1, 0, 0, 0, 1)};
    // newest has tab addresses, chains has only times and a path, and oldest has its own url
    // column.
    const QSet<QString> newest = {QStringLiteral("tab_url"), QStringLiteral("tab_referrer_url"), QStringLiteral("start_time"),
                                  QStringLiteral("target_path")};
    const QSet<QString> chains = {QStringLiteral("target_path"), QStringLiteral("start_time")};
    const QSet<QString> oldest = {QStringLiteral("full_path"), QStringLiteral("url"), QStringLiteral("start_time")};
    const struct
    {
        const char *name;
        CleanupTarget target;
        // std::nullopt means the columns are unknown, and the builder then writes the newest
        // layout's condition.
        std::optional<QSet<QString>> columns;
        QString condition;
    } cases[] = {
        {"unknown: the newest layout", sites, std::nullopt,
         expectedOnSites(QStringLiteral("tab_url"), QStringLiteral("example.com")) + QStringLiteral(" OR ")
             + expectedOnSites(QStringLiteral("tab_referrer_url"), QStringLiteral("example.com"))},
        {"the newest layout", sites, newest,
         expectedOnSites(QStringLiteral("tab_url"), QStringLiteral("example.com")) + QStringLiteral(" OR ")
             + expectedOnSites(QStringLiteral("tab_referrer_url"), QStringLiteral("example.com"))},
        {"no tab addresses: the chains alone name the site", sites, chains, QStringLiteral("0")},
        {"the oldest layout's own address", sites, oldest, expectedOnSites(QStringLiteral("url"), QStringLiteral("example.com"))},
        {"Chrome time", since, chains, QStringLiteral("start_time >= 13348540800001000")},
        {"seconds, rounded up", since, oldest, QStringLiteral("start_time >= 1704067201")},
        {"no time column", since, QSet<QString>{QStringLiteral("url")}, QStringLiteral("0")},
    };
    // "chains" writes "0" for sites, leaving the site match to the chain insert. "oldest" matches
    // on url. For since, "chains" gets the microsecond value, "oldest" gets whole seconds rounded
    // up so the millisecond past midnight still excludes that exact second, and a table with no
    // time column gets "0".
    for (const auto &c : cases) {
        const SQL::Edit edit = SQL::chromiumDownloads(c.target, c.columns);
        // ASSERT stops the case before changes[1] is read from a list too short to hold it.
        ASSERT_GE(edit.changes.size(), 2) << c.name;
        EXPECT_EQ(edit.changes[1].sql, QStringLiteral("CREATE TEMP TABLE gone_d AS SELECT id FROM downloads WHERE ")
                                           + c.condition + u';')
            << c.name;
        // The last count statement carries the plain row condition; for sites the chain-aware
        // count comes before it.
        EXPECT_EQ(edit.count.last().sql, QStringLiteral("SELECT count(*) FROM downloads WHERE ") + c.condition + u';')
            << c.name;
    }
}
