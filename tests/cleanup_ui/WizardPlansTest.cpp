/*
 * Tests WizardPlans, which turns catalogue plan groups and optional app leftovers into offers,
 * each tagged with a wizard category. It then picks plans per category, adds up their known sizes,
 * pre-ticks categories, maps ticked titles back to plans and summarises the ticks.
 * WizardCategories::forSection gives a group's category by exact match on its title, with apps as
 * the fallback. Leftover offers come after all catalogue plans and fall under leftovers.
 */
#include "cleanup_ui/WizardPlans.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Only the title, the optional size and the permanent flag are set; every other field keeps its
// default.
CleanupPlan plan(const QString &title, std::optional<qint64> bytes = std::nullopt, bool permanent = false)
{
    return CleanupPlan{.title = title, .bytes = bytes, .isPermanent = permanent};
}

// Every leftover gets the app name "Gone" and one cache location, so its offer title becomes "Gone
// (bundle id)".
Leftover leftover(const QString &bundleID, qint64 bytes)
{
    Leftover left;
    left.bundleID = bundleID;
    left.locations = {QUrl::fromLocalFile(u"/home/ann/Library/Caches/"_s + bundleID)};
    left.bytes = bytes;
    left.appName.name = u"Gone"_s;
    return left;
}

// Titles are returned in offer order.
QStringList titles(const QList<WizardPlans::Offer> &offers)
{
    QStringList result;
    for (const WizardPlans::Offer &offer : offers)
        result.append(offer.plan.title);
    return result;
}

} // namespace

// Every section title the audit script emits, and near misses of them.
TEST(WizardPlans, EverySectionTheScriptEmitsFallsIntoOneCategory)
{
    // Titles missing from the table, including the near misses at the end, fall back to apps.
    const struct
    {
        const char16_t *section;
        WizardCategory category;
    } cases[] = {
        {u"Safari", WizardCategory::browsing},
        {u"Chrome-family browsers", WizardCategory::browsing},
        {u"Firefox", WizardCategory::browsing},
        {u"Tor Browser", WizardCategory::browsing},
        {u"Zen", WizardCategory::browsing},
        {u"LibreWolf", WizardCategory::browsing},
        {u"Waterfox", WizardCategory::browsing},
        {u"Safari Technology Preview", WizardCategory::browsing},
        {u"Orion", WizardCategory::browsing},
        {u"DuckDuckGo", WizardCategory::browsing},
        {u"Cookies and site data", WizardCategory::browsing},
        {u"Browser extensions", WizardCategory::browsing},
        {u"Startup items left by removed apps", WizardCategory::leftovers},
        {u"iPhone and iPad backups", WizardCategory::backups},
        {u"Copies elsewhere", WizardCategory::backups},
        {u"Trash and Downloads", WizardCategory::backups},
        {u"Thumbnails and previews", WizardCategory::history},
        {u"Recent items and window state", WizardCategory::history},
        {u"Shell history, clipboard and printing", WizardCategory::history},
        {u"Download history", WizardCategory::history},
        {u"Download history of older macOS versions", WizardCategory::history},
        {u"Mail and documents", WizardCategory::apps},
        {u"Media players", WizardCategory::apps},
        {u"Meeting and chat apps", WizardCategory::apps},
        {u"Keyboard and spelling", WizardCategory::apps},
        {u"Code editors and IDEs", WizardCategory::apps},
        {u"Shell history", WizardCategory::apps},
        {u"Browsing history", WizardCategory::apps},
        {u"Deep scan: largest caches", WizardCategory::apps},
        // Exact and case-sensitive.
        {u"safari", WizardCategory::apps},
        {u"Firefox ", WizardCategory::apps},
        {u"download history", WizardCategory::apps},
        {u"Trash", WizardCategory::apps},
    };
    for (const auto &row : cases) {
        const QString section = QString::fromUtf16(row.section);
        // The section is streamed so that a failing row names its title.
        EXPECT_EQ(WizardCategories::forSection(section), row.category) << section.toStdString();
    }
}

TEST(WizardPlans, CataloguePlansComeFirstInReportOrderThenOnePlanPerLeftover)
{
    const QList<CleanupOptions::PlanGroup> groups = {
        {u"Media players"_s, {plan(u"VLC recents"_s, 10)}},
        {u"Startup items left by removed apps"_s, {plan(u"Login item of Gone"_s, 5)}},
        {u"Safari"_s, {plan(u"Safari's secure-site list"_s), plan(u"Safari cache"_s, 100)}},
    };
    // Without leftovers, offers keep group order and then plan order within each group; they are
    // not regrouped by category.
    EXPECT_EQ(titles(WizardPlans::offered(groups, std::nullopt)),
              (QStringList{u"VLC recents"_s, u"Login item of Gone"_s, u"Safari's secure-site list"_s, u"Safari cache"_s}));

    const QList<WizardPlans::Offer> offers =
        WizardPlans::offered(groups, QList<Leftover>{leftover(u"com.gone.big"_s, 3000), leftover(u"com.gone.small"_s, 7)});
    ASSERT_EQ(offers.size(), 6);
    EXPECT_EQ(offers.at(4).plan.title, u"Gone (com.gone.big)"_s);
    EXPECT_EQ(offers.at(5).category, WizardCategory::leftovers);

    // The leftovers row counts the catalogue's startup item and both leftovers, sizes added.
    const QList<CleanupPlan> left = WizardPlans::plans(offers, WizardCategory::leftovers);
    EXPECT_EQ(left.size(), 3);
    EXPECT_EQ(WizardPlans::knownBytes(left), 3012);
    // Apps holds only VLC recents. Browsing totals 100 because the unsized secure-site list adds
    // nothing to knownBytes.
    EXPECT_EQ(WizardPlans::plans(offers, WizardCategory::apps).size(), 1);
    EXPECT_TRUE(WizardPlans::plans(offers, WizardCategory::backups).isEmpty());
    EXPECT_EQ(WizardPlans::knownBytes(WizardPlans::plans(offers, WizardCategory::browsing)), 100);
}

TEST(WizardPlans, AmountCountsItemsAndAddsTheSizeOnlyWhenThereIsOne)
{
    // One item is singular, and a size is shown only when it is positive, so 0 and -5 add nothing.
    EXPECT_EQ(WizardPlans::amount(1, 0), u"1 item"_s);
    EXPECT_EQ(WizardPlans::amount(3, 0), u"3 items"_s);
    EXPECT_EQ(WizardPlans::amount(3, -5), u"3 items"_s);
    // 1500 bytes shows as 2 KB, which only 1000-byte kilobytes give, with 1.5 rounded up;
    // 1,234,567 bytes gives 1.2 MB.
    EXPECT_EQ(WizardPlans::amount(1, 1500), u"1 item, 2 KB"_s);
    EXPECT_EQ(WizardPlans::amount(12, 1'234'567), u"12 items, 1.2 MB"_s);
}

TEST(WizardPlans, LeavingTheCategoriesTicksAllButPermanentPlansAndDeviceBackups)
{
    const QList<CleanupOptions::PlanGroup> groups = {
        {u"Safari"_s, {plan(u"Safari cache"_s)}},
        {u"Trash and Downloads"_s, {plan(u"Empty the Trash"_s, 10, true), plan(u"Old downloads"_s)}},
        {u"iPhone and iPad backups"_s, {plan(u"Backup of Ann's iPhone"_s, 9000), plan(u"Backup list"_s)}},
        {u"Media players"_s, {plan(u"VLC recents"_s)}},
    };
    const QList<WizardPlans::Offer> offers = WizardPlans::offered(groups, std::nullopt);
    // In the chosen categories every plan is ticked except permanent ones (Empty the Trash) and
    // the iPhone backup, while Backup list in the same group is ticked. Media players is not
    // chosen, so VLC recents stays unticked.
    EXPECT_EQ(WizardPlans::preticked(offers, {WizardCategory::browsing, WizardCategory::backups}),
              (QSet<QString>{u"Safari cache"_s, u"Old downloads"_s, u"Backup list"_s}));
    EXPECT_TRUE(WizardPlans::preticked(offers, {}).isEmpty());

    // The chosen plans follow the offer's order, whatever order the ticks came in.
    const QList<CleanupPlan> chosen =
        WizardPlans::chosenPlans(offers, {u"VLC recents"_s, u"Empty the Trash"_s, u"No longer offered"_s});
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(0).title, u"Empty the Trash"_s);
    EXPECT_EQ(chosen.at(1).title, u"VLC recents"_s);
}

TEST(WizardPlans, SummaryCountsEveryChosenTitleAgainstTheShownPlans)
{
    // Three plans are shown: one of 1500 bytes, one unsized and one of zero bytes.
    const QList<WizardPlans::Offer> shown = WizardPlans::offered(
        {{u"Safari"_s, {plan(u"Safari cache"_s, 1500), plan(u"Safari's secure-site list"_s), plan(u"Empty"_s, 0)}}},
        std::nullopt);
    EXPECT_EQ(WizardPlans::summary(shown, {}), u"0 of 3 ticked"_s);
    // Ticking only unsized or zero-sized plans adds no size. In the next case the 1500-byte plan
    // gives about 2 KB.
    EXPECT_EQ(WizardPlans::summary(shown, {u"Safari's secure-site list"_s, u"Empty"_s}), u"2 of 3 ticked"_s);
    // A title no longer shown still counts; only shown plans add their size.
    EXPECT_EQ(WizardPlans::summary(shown, {u"Safari cache"_s, u"Gone plan"_s}), u"2 of 3 ticked, about 2 KB"_s);
}
