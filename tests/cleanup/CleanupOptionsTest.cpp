/*
 * Checks how CleanupOptions turns report sections into cleanup options. options() yields a mixed
 * list that plans() and guides() split, planGroups() files the same plans under the sections where
 * they arise, and reclaimable() sums plan sizes. The shared report() repeats titles and uses
 * varied size texts, so the tests show that only the first plan of a title is kept and that sizes
 * are read from the start of a finding's value. AuditModel is checked to produce the same lists
 * once sections are set. RecentRange's raw values, lengths and labels are checked case by case.
 */
#include "CatalogueTestKit.h"
#include "model/AuditModel.h"
#include "cleanup/Cleaner.h"
#include "cleanup/CleanupOptions.h"
#include "cleanup/RecentRange.h"
#include "platform/Defaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Plan titles in list order, so whole lists can be compared with one EXPECT_EQ.
QStringList titles(const QList<CleanupPlan> &plans)
{
    QStringList list;
    for (const CleanupPlan &plan : plans)
        list.append(plan.title);
    return list;
}

// Size of the first plan with that title, or nullopt when no plan has the title.
std::optional<qint64> bytesOf(const QList<CleanupPlan> &plans, const QString &title)
{
    for (const CleanupPlan &plan : plans) {
        if (plan.title == title)
            return plan.bytes;
    }
    return std::nullopt;
}

// A report whose options do not depend on the home folder: sizes at the start of values, two
// sections whose plans share a title, guides of one title from two findings.
QList<ReportSection> report()
{
    // The second "Recorded downloads" finding, in a later section, leads to a title that is
    // already taken.
    return {
        makeSection(QStringLiteral("Download history"),
                    {makeFinding(QStringLiteral("Recorded downloads"), QStringLiteral("/l/q"), QStringLiteral("1M"))}),
        makeSection(QStringLiteral("Keyboard and spelling"),
                    {makeFinding(QStringLiteral("Typing suggestion counts"), QStringLiteral("/k/a"), QStringLiteral("12.5M, 3 files")),
                     makeFinding(QStringLiteral("Typing extras"), QStringLiteral("/k/b"), QStringLiteral("5M"))}),
        makeSection(QStringLiteral("Trash and Downloads"),
                    {makeFinding(QStringLiteral("Trash"), QStringLiteral("/t"), QStringLiteral("2G, 4 items")),
                     makeFinding(QStringLiteral("Downloads"), QStringLiteral("/d")),
                     makeFinding(QStringLiteral("Desktop"), QStringLiteral("/e"))}),
        makeSection(QStringLiteral("Download history (older)"),
                    {makeFinding(QStringLiteral("Recorded downloads"), QStringLiteral("/l/q2"))}),
        makeSection(QStringLiteral("Safari"),
                    {makeFinding(QStringLiteral("Secure-site list (HSTS)"), QStringLiteral("/s/HSTS.plist"), QStringLiteral("3K")),
                     makeFinding(QStringLiteral("Safari cache"), QStringLiteral("/s/c"), QStringLiteral("9M"), FindingStatus::blocked),
                     makeFinding(QStringLiteral("Safari history"), QStringLiteral("/s/h"), QStringLiteral("many"))}),
        makeSection(QStringLiteral("Firefox"),
                    {makeFinding(QStringLiteral("Firefox cache"), QStringLiteral("/f"), QStringLiteral("no size"))}),
    };
}

class CleanupOptionsTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    Cleaner cleaner{.home = home.path()};
};

} // namespace

TEST_F(CleanupOptionsTest, FirstPlanOfEachTitleInReportOrderWithTheAuditsSizes)
{
    const QList<CleanupPlan> plans = CleanupOptions::plans(CleanupOptions::options(cleaner, report(), {}));
    // The older download section adds no second "Download log". Downloads, Desktop and the
    // remaining Safari findings give no plan here.
    EXPECT_EQ(titles(plans), (QStringList{QStringLiteral("Download log"), QStringLiteral("Typing suggestions and autocorrection data"),
                                          QStringLiteral("Empty the Trash"), QStringLiteral("Safari's secure-site list"),
                                          QStringLiteral("Firefox cache")}));
    // The first typing plan wins, with its own finding's size; only plans that trash take one.
    EXPECT_EQ(bytesOf(plans, QStringLiteral("Typing suggestions and autocorrection data")), qint64(13107200));
    // 3K reads as 3 × 1024 = 3072 bytes.
    EXPECT_EQ(bytesOf(plans, QStringLiteral("Safari's secure-site list")), qint64(3072));
    EXPECT_EQ(bytesOf(plans, QStringLiteral("Download log")), std::nullopt);
    EXPECT_EQ(bytesOf(plans, QStringLiteral("Empty the Trash")), std::nullopt);
    EXPECT_EQ(bytesOf(plans, QStringLiteral("Firefox cache")), std::nullopt);
    // Only plans with a size add to the total: 13107200 + 3072 = 13110272.
    EXPECT_EQ(CleanupOptions::reclaimable(plans), 13107200 + 3072);
}

TEST_F(CleanupOptionsTest, GroupsHoldTheSamePlansUnderTheSectionWhereEachTitleIsFirstMet)
{
    // The older download section gets no group, because its only plan's title was already met.
    const QList<CleanupOptions::PlanGroup> groups = CleanupOptions::planGroups(cleaner, report(), {});
    QStringList sections;
    QList<CleanupPlan> grouped;
    for (const CleanupOptions::PlanGroup &group : groups) {
        sections.append(group.section);
        grouped.append(group.plans);
    }
    EXPECT_EQ(sections, (QStringList{QStringLiteral("Download history"), QStringLiteral("Keyboard and spelling"),
                                     QStringLiteral("Trash and Downloads"), QStringLiteral("Safari"), QStringLiteral("Firefox")}));
    // Concatenating the groups' plans gives exactly the flat plan list, in the same order.
    EXPECT_EQ(titles(grouped), titles(CleanupOptions::plans(CleanupOptions::options(cleaner, report(), {}))));
}

TEST_F(CleanupOptionsTest, GuidesAreKeptOncePerTitleAndNeverCountAsPlans)
{
    const QList<CleanupGuide> guides = CleanupOptions::guides(CleanupOptions::options(cleaner, report(), {}));
    QStringList names;
    for (const CleanupGuide &guide : guides)
        names.append(guide.title);
    // Each guide title appears once, in the order it is first met.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Downloads"), QStringLiteral("Safari")}));
}

TEST_F(CleanupOptionsTest, AReportThatOffersNothingGivesEmptyLists)
{
    // Covers both an empty report and one whose only finding offers nothing.
    for (const QList<ReportSection> &sections :
         {QList<ReportSection>{}, QList<ReportSection>{makeSection(QStringLiteral("Disk encryption"),
                                                                   {makeFinding(QStringLiteral("FileVault"))})}}) {
        EXPECT_TRUE(CleanupOptions::options(cleaner, sections, {}).isEmpty());
        EXPECT_TRUE(CleanupOptions::planGroups(cleaner, sections, {}).isEmpty());
        // No plans sum to zero.
        EXPECT_EQ(CleanupOptions::reclaimable(CleanupOptions::plans(CleanupOptions::options(cleaner, sections, {}))), 0);
    }
}

TEST(CleanupOptionsModel, FollowsTheReport)
{
    QTemporaryDir dir;
    // Settings go to an INI file inside the temporary folder, so the model starts from empty
    // stored values.
    Defaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));
    AuditModel model(defaults);
    EXPECT_TRUE(model.cleanupPlans().isEmpty());
    EXPECT_EQ(model.reclaimable(), 0);
    // With nothing stored, the range starts at hour.
    EXPECT_EQ(model.recentRange(), RecentRange::hour);

    model.setSections(report());
    EXPECT_EQ(titles(model.cleanupPlans()), titles(CleanupOptions::plans(CleanupOptions::options(model.cleaner(), report(), {}))));
    EXPECT_EQ(model.reclaimable(), 13107200 + 3072);
    // Five groups and two guides, matching the counts found through CleanupOptions directly.
    EXPECT_EQ(model.cleanupPlanGroups().size(), 5);
    EXPECT_EQ(model.cleanupGuides().size(), 2);
}

TEST(RecentRange, RawValuesLengthsAndTexts)
{
    struct Case
    {
        const char *raw;
        RecentRange range;
        qint64 seconds;
        const char *label;
    };
    // Lengths in seconds: a day is 86400, a week 7 × 86400 = 604800, and a month is taken as four
    // weeks, 28 × 86400 = 2419200.
    const Case cases[] = {{"hour", RecentRange::hour, 3600, "Last hour"},
                          {"day", RecentRange::day, 86400, "Last 24 hours"},
                          {"week", RecentRange::week, 604800, "Last 7 days"},
                          {"month", RecentRange::month, 2419200, "Last 4 weeks"}};
    QList<RecentRange> order;
    for (const Case &test : cases) {
        order.append(test.range);
        EXPECT_EQ(RecentRanges::fromRawValue(QString::fromLatin1(test.raw)), test.range);
        EXPECT_EQ(RecentRanges::rawValue(test.range), QString::fromLatin1(test.raw));
        EXPECT_EQ(RecentRanges::length(test.range), test.seconds);
        EXPECT_EQ(RecentRanges::label(test.range).toStdString(), test.label);
    }
    // allCases lists the ranges in the same order as the table.
    EXPECT_EQ(RecentRanges::allCases(), order);
    EXPECT_EQ(RecentRanges::nothingFound(RecentRange::week).toStdString(), "Nothing from last 7 days for Vellumark to clear.");
    // Raw values match only exactly: a capital letter, an empty string, an unknown word or a
    // leading space all give nullopt.
    for (const char *other : {"Month", "", "year", " hour"})
        EXPECT_EQ(RecentRanges::fromRawValue(QString::fromLatin1(other)), std::nullopt) << other;
}
