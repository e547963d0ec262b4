/*
 * Tests DemoData::load on JSON-lines report files. Lines that decode into ReportLine records are
 * kept in order and all other lines are skipped. In every shown case the cleared set starts empty
 * and free space is the same fixed figure. The tests also check the Wi-Fi last-joined table and
 * that a date that does not exist falls back to the current time.
 */
#include "demo/DemoData.h"
#include "fixtures/TempHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One parameterised case: the file's raw bytes and the expected record types.
struct LoadCase
{
    const char *name;
    QByteArray file;
    QStringList types; // the `t` of each record loaded, in order
};

class DemoDataLoad : public testing::TestWithParam<LoadCase>
{
};

TEST_P(DemoDataLoad, KeepsTheLinesThatDecode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"demo-report.jsonl"_s);
    Fixture::writeFile(path, GetParam().file);

    // Each case's file sits in a fresh temporary folder.
    const DemoData data = DemoData::load(path);

    QStringList types;
    for (const ReportLine &line : data.lines)
        types.append(line.t);
    EXPECT_EQ(types, GetParam().types);
    EXPECT_TRUE(data.cleared.isEmpty());
    // Free space is the same fixed figure whatever the file holds.
    EXPECT_EQ(data.freeSpace, 212'400'000'000);
}

// Each case's name becomes the test name, so it must be a valid identifier. The cases show that a
// line missing t, one with a non-string t, one with a wrongly typed field and a top-level array
// are each skipped without stopping later lines, and that a line holding a byte that is not valid
// UTF-8 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, DemoDataLoad,
    testing::Values(
        LoadCase{"BlankAndPlainTextLinesAreSkipped",
                 "\n{\"t\":\"section\",\"title\":\"Safari\"}\nnot json at all\n\n", {u"section"_s}},
        LoadCase{"LastLineWithoutLineFeedLoads",
                 "{\"t\":\"meta\",\"date\":\"d\"}\n{\"t\":\"done\",\"needFullDiskAccess\":false}",
                 {u"meta"_s, u"done"_s}},
        LoadCase{"ExtraKeysAreIgnored", "{\"t\":\"row\",\"label\":\"x\",\"colour\":\"red\",\"n\":3}\n", {u"row"_s}},
        LoadCase{"WrongTypesAndMissingTypeAreSkipped",
                 "{\"title\":\"no t\"}\n{\"t\":3}\n{\"t\":\"row\",\"label\":4}\n[1,2]\n{\"t\":\"note\",\"text\":\"n\"}\n",
                 {u"note"_s}},
        LoadCase{"EmptyFile", "", {}},
        LoadCase{"BytesThatAreNotUtf8GiveNothing", "{\"t\":\"section\",\"title\":\"Caf\xe9\"}\n", {}}),
    [](const testing::TestParamInfo<LoadCase> &param) { return param.param.name; });

TEST(DemoData, AMissingFileGivesNoLinesAndTheDemoFreeSpace)
{
    // A missing file is not an error: no lines, but the same free space.
    const DemoData data = DemoData::load(u"/nonexistent/demo-report.jsonl"_s);
    EXPECT_TRUE(data.lines.isEmpty());
    EXPECT_EQ(data.freeSpace, 212'400'000'000);
}

TEST(DemoData, EachLoadReadsAFreshValue)
{
    // Without a path, load reads the bundled demo report.
    DemoData first = DemoData::load();
    first.cleared.insert(u"Safari history"_s);
    // Changing the first result's cleared set must not show up in a later load.
    const DemoData second = DemoData::load();
    ASSERT_FALSE(second.lines.isEmpty()) << "the bundled demo report";
    EXPECT_EQ(second.lines.size(), first.lines.size());
    EXPECT_TRUE(second.cleared.isEmpty());
}

TEST(DemoData, WiFiTableHoldsTenNetworksAtNoon)
{
    const auto &table = DemoData::wifiLastJoined();
    // The table holds exactly ten entries, with times at noon.
    ASSERT_EQ(table.size(), 10);
    // Precomposed é, as a Mac stores it.
    const QString cafe = QString::fromUtf8("Caf\xc3\xa9 Lumen");
    ASSERT_TRUE(table.contains(cafe));
    EXPECT_EQ(table.value(cafe), QDateTime(QDate(2026, 8, 21), QTime(12, 0)));
    EXPECT_EQ(table.value(u"Home"_s).date(), QDate(2026, 10, 13));
    // name.size() counts UTF-16 units. Exactly one twelve-unit name other than Hotel Marina must
    // exist.
    qsizetype twelve = 0;
    for (const QString &name : table.keys())
        twelve += name.size() == 12 && name != u"Hotel Marina"_s;
    EXPECT_EQ(twelve, 1) << "one second network of twelve characters";
}

TEST(DemoData, ADayThatDoesNotExistIsNow)
{
    const QDateTime before = QDateTime::currentDateTime();
    // February 30 does not exist, so the result must lie between two reads of the clock.
    const QDateTime day = DemoData::day(2025, 2, 30);
    EXPECT_GE(day, before);
    EXPECT_LE(day, QDateTime::currentDateTime());
}

} // namespace
