/*
 * Runs the cleaner's targeted plans against a built home folder and then inspects the databases
 * and files. A target names sites, a time since, or a time before. Cleaner::plans turns a target
 * into plans of steps, one per browser profile or system store, plus guides for browsers it leaves
 * to the user. The fixture's cleanUp measures each plan, keeps those that would remove rows or
 * bytes, and performs them, so outcome.done lists only stores that held traces. The tests count
 * rows with SQL and compare bytes to show what went and what stayed, including in an old History
 * layout and when a statement can't run.
 */
#include "cleanup/Cleaner.h"
#include "cleanup/TargetedSQL.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kWhereFroms = QStringLiteral("com.apple.metadata:kMDItemWhereFroms");

// The text must parse as a site, because the optional is dereferenced without a check.
Site site(const char *text)
{
    return *CleanupTarget::site(QString::fromLatin1(text));
}

// Collects the titles in the order the cleaner gave them, so whole lists can be compared.
QStringList titles(const QList<CleanupPlan> &plans)
{
    QStringList result;
    for (const CleanupPlan &plan : plans)
        result.append(plan.title);
    return result;
}

QStringList titles(const QList<CleanupGuide> &guides)
{
    QStringList result;
    for (const CleanupGuide &guide : guides)
        result.append(guide.title);
    return result;
}

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result is trimmed so that it compares as a bare value.
QString value(const QString &database, const QString &sql)
{
    return Fixture::sqliteValue(database, sql).trimmed();
}

// The secure-site entries of a Chromium profile, as host hashes.
QStringList transportHosts(const QString &path)
{
    QStringList hosts;
    for (const QJsonValue &entry : QJsonDocument::fromJson(bytes(path)).object().value(QStringLiteral("sts")).toArray())
        hosts.append(entry.toObject().value(QStringLiteral("host")).toString());
    // Sorted, like the output of hashes(), so the two lists compare regardless of the order in the
    // file.
    hosts.sort();
    return hosts;
}

QStringList hashes(const QStringList &hosts)
{
    QStringList result;
    for (const QString &host : hosts)
        result.append(MacHome::chromeHostHash(host));
    result.sort();
    return result;
}

// A Mac-like home with traces of example.com and trip-notes.org, and its engine.
class TargetedHome : public ::testing::Test
{
protected:
    // The standard home, or one built with `options`.
    void build(const std::optional<MacHome::Options> &options = std::nullopt)
    {
        paths = options ? MacHome::build(home.home.root(), *options) : MacHome::standard(home.home.root());
        chromeBookmarks = paths.chromium.first().folder + QStringLiteral("/Bookmarks");
        Fixture::writeFile(chromeBookmarks, R"({"roots":{"bookmark_bar":{"children":[{"url":"https://www.example.com/"}]}}})");
    }

    Cleaner::TargetedPlans plansFor(const CleanupTarget &target) { return home.cleaner().plans(target); }

    // Measures the plans, keeps those that would do something, and performs them.
    Cleaner::Outcome cleanUp(const CleanupTarget &target)
    {
        Cleaner cleaner = home.cleaner();
        QList<CleanupPlan> kept;
        // Plans with no measured rows or bytes are dropped here, so they never reach outcome.done.
        // A missing measure counts as zero.
        for (const CleanupPlan &plan : cleaner.plans(target).plans) {
            const CleanupPlan measured = cleaner.measured(plan);
            if (measured.rows.value_or(0) > 0 || measured.bytes.value_or(0) > 0)
                kept.append(measured);
        }
        return cleaner.perform(kept);
    }

    // Provides the home folder, the cleaner over it, and the list of paths moved to the trash.
    CleanupHome home;
    MacHome::Paths paths;
    QString chromeBookmarks;
};

} // namespace

TEST_F(TargetedHome, ForgettingASiteRemovesExactlyItsTracesEverywhere)
{
    build();
    const QByteArray bookmarksBefore = bytes(chromeBookmarks);
    const QByteArray safariBookmarksBefore = bytes(paths.safari + QStringLiteral("/Bookmarks.plist"));
    const QByteArray placesBefore = bytes(paths.firefox.first().places);

    // Only the secure-site list appears for the Firefox profile, and Safari has no entry in done.
    const Cleaner::Outcome outcome = cleanUp(CleanupTarget::Sites{{site("example.com")}});
    EXPECT_EQ(printable(outcome.done),
              printable(strings({"Chrome (Default)", "Chrome (Profile 1)", "Chrome (Profile 2)", "Brave (Default)", "Arc (Default)",
                                 "Firefox (default-release) secure-site list", "Where downloaded files came from",
                                 "Download log"})));
    EXPECT_TRUE(outcome.failed.isEmpty()) << printable(outcome.failed);

    // LIKE patterns that match either site anywhere in a URL.
    const QString example = QStringLiteral("'%example.com%'");
    const QString trip = QStringLiteral("'%trip-notes.org%'");
    // The profile in Chrome 25's layout: its download list keeps each download's own address.
    for (const char *table : {"urls WHERE url", "downloads WHERE url"}) {
        const QString where = QStringLiteral("SELECT count(*) FROM %1 LIKE ").arg(QString::fromLatin1(table));
        EXPECT_EQ(value(paths.oldChromium.history, where + example + u';'), QStringLiteral("0")) << table;
        EXPECT_NE(value(paths.oldChromium.history, where + trip + u';'), QStringLiteral("0")) << table;
    }
    // Each total below is exact, so a statement that removed rows beyond example.com's would fail,
    // not only one that left some behind.
    for (const MacHome::ChromiumProfile &profile : std::as_const(paths.chromium)) {
        SCOPED_TRACE(printable(profile.folder));
        const auto count = [&](const QString &database, const QString &from) {
            return value(database, QStringLiteral("SELECT count(*) FROM ") + from + u';').toInt();
        };
        EXPECT_EQ(count(profile.history, QStringLiteral("urls WHERE url LIKE ") + example), 0);
        EXPECT_EQ(count(profile.history, QStringLiteral("urls WHERE url LIKE ") + trip), 3);
        EXPECT_EQ(count(profile.history, QStringLiteral("visits")), 6);
        EXPECT_EQ(count(profile.history, QStringLiteral("visit_source")), 6);
        EXPECT_EQ(count(profile.history, QStringLiteral("keyword_search_terms")), 1);
        EXPECT_EQ(count(profile.history, QStringLiteral("segments")), 3);
        EXPECT_EQ(count(profile.history, QStringLiteral("visited_links")), 3);
        EXPECT_EQ(count(profile.history, QStringLiteral("downloads WHERE tab_url LIKE ") + trip), 1);
        EXPECT_EQ(count(profile.history, QStringLiteral("downloads")), 1);
        EXPECT_EQ(count(profile.history, QStringLiteral("downloads_url_chains WHERE url LIKE ") + example), 0);
        EXPECT_EQ(count(profile.history, QStringLiteral("downloads_url_chains")), 2);
        EXPECT_EQ(count(profile.favicons, QStringLiteral("icon_mapping WHERE page_url LIKE ") + trip), 3);
        EXPECT_EQ(count(profile.favicons, QStringLiteral("icon_mapping")), 3);
        EXPECT_EQ(count(profile.favicons, QStringLiteral("favicons")), 1);
        EXPECT_EQ(count(profile.favicons, QStringLiteral("favicon_bitmaps")), 1);
        // Sorting before group_concat makes the joined host list stable.
        EXPECT_EQ(value(profile.cookies, QStringLiteral("SELECT group_concat(host_key, ' ') FROM (SELECT host_key FROM "
                                                        "cookies ORDER BY host_key);")),
                  QStringLiteral(".trip-notes.org www.trip-notes.org"));
        // The secure-site list keeps trip-notes.org's entries and an unrelated host's entry.
        EXPECT_EQ(transportHosts(profile.transportSecurity),
                  hashes(strings({"trip-notes.org", "www.trip-notes.org", "accounts.unrelated.test"})));
    }
    // Bookmarks in the Chromium profile, in Safari and in Firefox's places file keep their exact
    // bytes.
    EXPECT_EQ(bytes(chromeBookmarks), bookmarksBefore);
    EXPECT_EQ(bytes(paths.safari + QStringLiteral("/Bookmarks.plist")), safariBookmarksBefore);
    EXPECT_EQ(bytes(paths.firefox.first().places), placesBefore);

    const QString firefoxList = QString::fromUtf8(bytes(paths.firefox.first().siteSecurity));
    EXPECT_FALSE(firefoxList.contains(QStringLiteral("example.com"))) << printable(firefoxList);
    // Three trip-notes.org host lines stay in Firefox's list alongside the unrelated host.
    EXPECT_EQ(firefoxList.count(QStringLiteral("trip-notes.org:")), 3);
    EXPECT_TRUE(firefoxList.contains(QStringLiteral("unrelated.test:")));

    // No download log entry from example.com remains, and two entries stay.
    EXPECT_EQ(value(paths.downloadLog, QStringLiteral("SELECT count(*) FROM LSQuarantineEvent WHERE "
                                                      "LSQuarantineDataURLString LIKE '%example.com%';")),
              QStringLiteral("0"));
    EXPECT_EQ(value(paths.downloadLog, QStringLiteral("SELECT count(*) FROM LSQuarantineEvent;")), QStringLiteral("2"));

    // Only the file downloaded from example.com loses its where-from attribute.
    for (const QString &file : std::as_const(paths.downloadedFiles))
        EXPECT_EQ(Fixture::xattr(file, kWhereFroms).has_value(), !file.endsWith(QStringLiteral("/example-report.pdf")))
            << printable(file);
}

TEST_F(TargetedHome, LastHourRemovesOnlyRecentEntries)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    MacHome::Options options;
    options.now = now.addSecs(90 * 60);  // the fixture's "recent" traces then fall within the last hour
    build(options);
    // Cookies are counted first, so the check further down can show that a time target leaves them
    // alone.
    const QString cookiesBefore = value(paths.chromium.first().cookies, QStringLiteral("SELECT count(*) FROM cookies;"));

    const CleanupTarget lastHour = CleanupTarget::Since{now.addSecs(-3600)};
    const Cleaner::TargetedPlans targeted = plansFor(lastHour);
    // Saved windows join the plans for a time range, while Safari and Firefox get guides instead
    // of plans.
    EXPECT_EQ(printable(titles(targeted.plans)),
              printable(strings({"Chrome (Default)", "Chrome (Profile 1)", "Chrome (Profile 2)", "Brave (Default)", "Arc (Default)",
                                 "Where downloaded files came from", "Download log", "Saved windows"})));
    EXPECT_EQ(titles(targeted.guides), strings({"Safari", "Firefox"}));

    const Cleaner::Outcome outcome = cleanUp(lastHour);
    EXPECT_TRUE(outcome.failed.isEmpty()) << printable(outcome.failed);

    const qint64 since = MacHome::chromeTime(now.addSecs(-3600));
    for (const MacHome::ChromiumProfile &profile : std::as_const(paths.chromium)) {
        SCOPED_TRACE(printable(profile.folder));
        // Visits at or after the cutoff are gone, while the six older visits stay.
        EXPECT_EQ(value(profile.history, QStringLiteral("SELECT count(*) FROM visits WHERE visit_time >= %1;").arg(since)),
                  QStringLiteral("0"));
        EXPECT_EQ(value(profile.history, QStringLiteral("SELECT count(*) FROM visits;")), QStringLiteral("6"));
        // Every page keeps its old visit, and its count and last visit follow what is left.
        EXPECT_EQ(value(profile.history, QStringLiteral("SELECT count(*) FROM urls;")), QStringLiteral("6"));
        EXPECT_EQ(value(profile.history, QStringLiteral("SELECT count(*) FROM urls WHERE visit_count = 1 AND "
                                                        "last_visit_time < %1;")
                                             .arg(since)),
                  QStringLiteral("6"));
        EXPECT_EQ(value(profile.history, QStringLiteral("SELECT count(*) FROM downloads;")), QStringLiteral("2"));
    }
    EXPECT_EQ(value(paths.chromium.first().cookies, QStringLiteral("SELECT count(*) FROM cookies;")), cookiesBefore);
    // Both remaining log entries are older than the cutoff. Mac time is formatted with three
    // decimals so that the comparison keeps fractions of a second.
    EXPECT_EQ(value(paths.downloadLog, QStringLiteral("SELECT count(*) FROM LSQuarantineEvent WHERE "
                                                      "LSQuarantineTimeStamp < %1;")
                                           .arg(MacHome::macTime(now.addSecs(-3600)), 0, 'f', 3)),
              QStringLiteral("2"));
    EXPECT_EQ(value(paths.downloadLog, QStringLiteral("SELECT count(*) FROM LSQuarantineEvent;")), QStringLiteral("2"));

    const QString savedState = paths.savedState + u'/';
    // Exactly these two saved-state folders are trashed, in this order.
    EXPECT_EQ(home.trashed, (QStringList{savedState + QStringLiteral("com.apple.Safari.savedState"),
                                         savedState + QStringLiteral("org.videolan.vlc.savedState")}));
}

TEST_F(TargetedHome, ASiteWithNothingToClearYieldsNoPlans)
{
    build();
    Cleaner cleaner = home.cleaner();
    // Plans may still be offered for a site with no traces, but each one measures no rows and no
    // byte count, so cleanUp would keep none of them.
    for (const CleanupPlan &plan : cleaner.plans(CleanupTarget::Sites{{site("nothing-here.test")}}).plans) {
        const CleanupPlan measured = cleaner.measured(plan);
        EXPECT_EQ(measured.rows.value_or(0), 0) << printable(plan.title);
        EXPECT_FALSE(measured.bytes.has_value()) << printable(plan.title);
    }
}

TEST_F(TargetedHome, PlansForEachKindOfTarget)
{
    build();
    const Cleaner::TargetedPlans forSite = plansFor(CleanupTarget::Sites{{site("example.com")}});
    ASSERT_GE(forSite.plans.size(), 2);

    // Profile 1 keeps its cookies under Network/.
    const CleanupPlan &chrome = forSite.plans[1];
    EXPECT_EQ(chrome.title, QStringLiteral("Chrome (Profile 1)"));
    // The plan requires Chrome to be quit before it runs, with the requirement built from the
    // cleaner's browsers table.
    EXPECT_EQ(chrome.quit, (QList<QuitRequirement>{{QStringLiteral("Chrome"), Cleaner::browsers().value(QStringLiteral("Chrome"))}}));
    const QString folder = paths.chromium[1].folder + u'/';
    QStringList databases;
    for (const CleanupStep &step : chrome.steps) {
        if (const auto *edit = std::get_if<Step::EditDatabase>(&step))
            databases.append(edit->database.mid(folder.size()));
    }
    // Database paths are taken relative to the profile folder: History twice, then Favicons, then
    // cookies under Network/. A fifth step forgets the site's secure-site entries.
    EXPECT_EQ(databases, strings({"History", "History", "Favicons", "Network/Cookies"}));
    ASSERT_EQ(chrome.steps.size(), 5);
    const auto *secure = std::get_if<Step::ForgetSecureSites>(&chrome.steps[4]);
    ASSERT_NE(secure, nullptr);
    EXPECT_EQ(secure->file, folder + QStringLiteral("TransportSecurity"));
    EXPECT_EQ(secure->sites, strings({"example.com"}));
    // alsoSeen holds the site's hosts found in the profile, sorted. It reaches names such as
    // shop.example.com that the fixed prefixes miss.
    EXPECT_EQ(secure->alsoSeen, strings({"example.com", "shop.example.com", "www.example.com"}));
    EXPECT_EQ(chrome.detail, QStringLiteral("Page visits, searches and downloads from example.com in this Chrome "
                                            "profile, their site icons and cookies. Other history, bookmarks and "
                                            "passwords stay."));

    const Cleaner::TargetedPlans forFour =
        plansFor(CleanupTarget::Sites{{site("a.test"), site("b.test"), site("c.test"), site("d.test")}});
    const Cleaner::TargetedPlans forThree = plansFor(CleanupTarget::Sites{{site("a.test"), site("b.test"), site("c.test")}});
    // With four sites the detail gives a count; with three it names each site.
    EXPECT_TRUE(forFour.plans.first().detail.contains(QStringLiteral(" from 4 sites in this Chrome profile")));
    EXPECT_TRUE(forThree.plans.first().detail.contains(QStringLiteral(" from a.test, b.test, c.test in this")));
    // The Firefox guide comes last and repeats the site names in its instructions.
    EXPECT_EQ(forThree.guides.last().steps,
              QStringLiteral("In Firefox, choose History > Manage History, search for a.test, b.test, c.test, "
                             "Control-click a result and choose Forget About This Site."));

    // A before target plans only the Chromium profiles and the download log. Each browser plan has
    // two steps and the log plan has one.
    const Cleaner::TargetedPlans before = plansFor(CleanupTarget::Before{QDateTime::currentDateTimeUtc()});
    EXPECT_EQ(printable(titles(before.plans)),
              printable(strings({"Chrome (Default)", "Chrome (Profile 1)", "Chrome (Profile 2)", "Brave (Default)", "Arc (Default)",
                                 "Download log"})));
    for (const CleanupPlan &plan : before.plans)
        EXPECT_EQ(plan.steps.size(), plan.title == QStringLiteral("Download log") ? 1 : 2) << printable(plan.title);
    // The first guide is for Safari and carries a link that opens the application.
    EXPECT_EQ(before.guides.first().open, QUrl::fromLocalFile(QStringLiteral("/Applications/Safari.app")));
    EXPECT_EQ(before.guides.first().openLabel, QStringLiteral("Open Safari"));
}

TEST(ChromiumProfiles, FoldersWithAHistoryInTableThenPathOrder)
{
    CleanupHome home;
    const auto make = [&](const char *relative) {
        Fixture::writeFile(home.path(QStringLiteral("Library/Application Support/") + QLatin1String(relative)), "x");
    };
    make("Vivaldi/Profile 2/History");
    make("Google/Chrome/Profile 1/History");
    make("Google/Chrome/Default/History");
    make("Google/Chrome/System Profile/Preferences");  // no history: no profile
    make("Google/Chrome Beta/Default/History");
    make("com.operasoftware.Opera/Default/History");
    const QString base = home.path(QStringLiteral("Library/Application Support/"));
    // Profiles are ordered first by the cleaner's table of browser folders (Chrome, Chrome Beta,
    // Vivaldi, Opera), then by path within each browser. The Opera profile is found under its own
    // folder name.
    const QList<ChromiumProfile> expected = {
        {QStringLiteral("Chrome"), QStringLiteral("Default"), base + QStringLiteral("Google/Chrome/Default")},
        {QStringLiteral("Chrome"), QStringLiteral("Profile 1"), base + QStringLiteral("Google/Chrome/Profile 1")},
        {QStringLiteral("Chrome Beta"), QStringLiteral("Default"), base + QStringLiteral("Google/Chrome Beta/Default")},
        {QStringLiteral("Vivaldi"), QStringLiteral("Profile 2"), base + QStringLiteral("Vivaldi/Profile 2")},
        {QStringLiteral("Opera"), QStringLiteral("Default"), base + QStringLiteral("com.operasoftware.Opera/Default")},
    };
    EXPECT_EQ(home.cleaner().chromiumProfiles(), expected);
    // Pins the sizes of the two fixed tables, so an added or dropped entry shows up here.
    EXPECT_EQ(Cleaner::savedStateApps().size(), 13);
    EXPECT_EQ(Cleaner::chromiumFolders().size(), 8);
}

// A profile no Chrome has opened for years keeps Chrome 25's History: its downloads hold their own
// address and count their times in seconds. Each target removes what it names there, and nothing more.
TEST_F(TargetedHome, AnOldChromeProfileIsClearedInItsOwnLayout)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    MacHome::Options options;
    options.now = now.addSecs(90 * 60);  // recent downloads then fall within the last hour
    // Each case names the condition the remaining downloads must meet and how many of the four
    // downloads stay.
    const struct
    {
        const char *name;
        CleanupTarget target;
        const char *downloadsLeft;  // a condition on what stays
        int left;
    } cases[] = {
        {"a site", CleanupTarget::Sites{{site("example.com")}}, "url NOT LIKE '%example.com%'", 2},
        {"the last hour", CleanupTarget::Since{now.addSecs(-3600)}, "start_time < strftime('%s','now','-1 hour')", 2},
        {"before a day ago", CleanupTarget::Before{now.addDays(-1)}, "start_time > strftime('%s','now','-1 day')", 2},
    };
    // The conditions compare start_time with SQLite's clock in seconds, matching the seconds this
    // layout keeps.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop so each case starts from four downloads; the cleaned History is
        // removed at the end of each pass.
        const MacHome::OldChromiumProfile old = MacHome::oldChromiumProfile(
            home.home.root(), QStringLiteral("Google/Chrome"), QStringLiteral("Chrome"), QStringLiteral("Profile 3"), options);
        ASSERT_EQ(value(old.history, QStringLiteral("SELECT count(*) FROM downloads;")), QStringLiteral("4"));

        const Cleaner::Outcome outcome = cleanUp(c.target);
        EXPECT_TRUE(outcome.failed.isEmpty()) << printable(outcome.failed);
        EXPECT_TRUE(outcome.done.contains(QStringLiteral("Chrome (Profile 3)"))) << printable(outcome.done);
        EXPECT_EQ(value(old.history, QStringLiteral("SELECT count(*) FROM downloads;")), QString::number(c.left));
        EXPECT_EQ(value(old.history, QStringLiteral("SELECT count(*) FROM downloads WHERE %1;").arg(QString::fromLatin1(c.downloadsLeft))),
                  QString::number(c.left));
        QFile::remove(old.history);
    }
}

// A statement this database can't run fails its plan before the plan's first edit.
TEST_F(TargetedHome, APlanThatCannotRunFailsBeforeItsFirstEdit)
{
    const MacHome::OldChromiumProfile old = MacHome::oldChromiumProfile(
        home.home.root(), QStringLiteral("Google/Chrome"), QStringLiteral("Chrome"), QStringLiteral("Profile 3"), {});
    const CleanupTarget target = CleanupTarget::Sites{{site("example.com")}};
    // The history edit would succeed on its own. Placing it before the failing downloads edit
    // shows that the plan stops before its first edit, not partway through.
    const SQL::Edit history = SQL::chromiumHistory(target);
    // The newest layout's download statements name columns this database lacks.
    const SQL::Edit downloads = SQL::chromiumDownloads(target);
    const CleanupPlan plan{
        .title = QStringLiteral("Chrome (Profile 3)"),
        .steps = {Step::EditDatabase{old.history, history.changes, history.count},
                  Step::EditDatabase{old.history, downloads.changes, downloads.count}},
    };
    const QString visits = value(old.history, QStringLiteral("SELECT count(*) FROM visits;"));
    const QByteArray before = bytes(old.history);

    // The failure names the missing column, and the file's bytes and visit count are unchanged, so
    // the history step never ran and no backup was made.
    const Cleaner::Outcome outcome = home.cleaner().perform({plan});
    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_TRUE(outcome.failed.first().contains(QStringLiteral("tab_url"))) << printable(outcome.failed);
    EXPECT_EQ(bytes(old.history), before) << "nothing was edited";
    EXPECT_EQ(value(old.history, QStringLiteral("SELECT count(*) FROM visits;")), visits);
    EXPECT_FALSE(QFileInfo::exists(home.cleaner().backups)) << "no backup either: nothing was going to change";
}
