/*
 * Checks how AuditHistory turns two audit summaries into a list of changes, and how it stores
 * summaries as dated JSON files in a folder. Entries are built from a section, a label, a status
 * word and a value. expectChanges diffs a before and a now summary, then compares each change's
 * label, kind and text in order. The folder tests run in a temporary home. They cover file names,
 * pruning to a limit, replacement within one second, stray files, and paths that cannot be used.
 */
#include "audit/AuditHistory.h"

#include "fixtures/TempHome.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using Entry = AuditSummary::Entry;
using Kind = AuditChange::Kind;

Entry entry(const char *section, const char *label, const char *status, const char *value = "")
{
    Finding finding;
    finding.label = QString::fromUtf8(label);
    finding.value = QString::fromUtf8(value);
    finding.status = findingStatus(QString::fromUtf8(status));
    // findingStatus turns the word into the finding's status. The raw word is then stored back on
    // the entry, so an unknown word such as error keeps its text.
    Entry made = AuditSummary::entry(QString::fromUtf8(section), finding);
    made.status = QString::fromUtf8(status);
    return made;
}

AuditSummary summary(QList<Entry> entries)
{
    AuditSummary made;
    made.date = QDateTime::currentDateTimeUtc();
    made.entries = std::move(entries);
    return made;
}

struct Expected
{
    const char *label;
    Kind kind;
    const char *text;
};

void expectChanges(const QList<Entry> &before, const QList<Entry> &now, const QList<Expected> &expected)
{
    // Both summaries are stamped with the current time, so only their entries differ.
    const QList<AuditChange> changes = AuditHistory::changes(summary(before), summary(now));
    // The size assertion stops the test before indexing when the counts differ. The streamed index
    // or label then names the change that failed.
    ASSERT_EQ(changes.size(), expected.size());
    for (qsizetype i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].label, QString::fromUtf8(expected[i].label)) << i;
        EXPECT_EQ(changes[i].kind, expected[i].kind) << expected[i].label;
        EXPECT_EQ(changes[i].text, QString::fromUtf8(expected[i].text)) << expected[i].label;
    }
}

class AuditChanges : public testing::Test
{
protected:
    // US English prints 1480 as 1,480. TearDown restores C, so later tests do not inherit it.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(AuditChanges, FollowTheFirstRuleThatApplies)
{
    // Each case gives one name, a before and a now list, and the changes expected in order. An
    // empty list means no change is reported.
    struct Case
    {
        const char *name;
        QList<Entry> before;
        QList<Entry> now;
        QList<Expected> expected;
    };
    // Worked values: 3 visits to 5 visits is up by 2. A bare 12 reads as 12 items. 1 visit against
    // 3 visits has different units and gives nothing. 10M is 10485760 bytes, shown as 10.5 MB, and
    // 11M is 11.5 MB. 2G shows as 2.15 GB. 12.5M to 20M shows as 13.1 MB to 21 MB. With
    // duplicates, both new a entries are compared with the first old one (3 visits), giving up by
    // 2 and up by 1.
    const Case cases[] = {
        {"new in a known section", {entry("S", "a", "found")}, {entry("S", "a", "found"), entry("S", "b", "found")},
         {{"b", Kind::appeared, "New since then"}}},
        {"new in a new section", {entry("S", "a", "found")}, {entry("T", "b", "found")}, {}},
        {"new but missing", {entry("S", "a", "found")}, {entry("S", "b", "missing")}, {}},
        {"gone", {entry("S", "a", "found", "x")}, {entry("S", "a", "missing")}, {{"a", Kind::gone, "Gone"}}},
        {"cleared with a unit", {entry("S", "a", "found", "2 visits")}, {entry("S", "a", "missing", "0")},
         {{"a", Kind::gone, "Cleared, was 2 visits"}}},
        {"cleared, 12 without a unit", {entry("S", "a", "found", "12")}, {entry("S", "a", "missing")},
         {{"a", Kind::gone, "Cleared, was 12 items"}}},
        {"cleared, 1 without a unit", {entry("S", "a", "found", "1")}, {entry("S", "a", "missing")},
         {{"a", Kind::gone, "Cleared, was 1 item"}}},
        {"count up", {entry("S", "a", "found", "3 visits")}, {entry("S", "a", "found", "5 visits")},
         {{"a", Kind::more, "Up by 2, now 5 visits"}}},
        {"count down", {entry("S", "a", "found", "1,2K, 1500 files")}, {entry("S", "a", "found", "20 files")},
         {{"a", Kind::fewer, "Down by 1,480, now 20 files"}}},
        {"units differ", {entry("S", "a", "found", "1 visit")}, {entry("S", "a", "found", "3 visits")}, {}},
        {"size grew by exactly a tenth", {entry("S", "a", "found", "10M")}, {entry("S", "a", "found", "11M")},
         {{"a", Kind::grew, "Grew from 10.5 MB to 11.5 MB"}}},
        {"size shrank", {entry("S", "a", "found", "2G")}, {entry("S", "a", "found", "1G")},
         {{"a", Kind::shrank, "Shrank from 2.15 GB to 1.07 GB"}}},
        {"below a tenth", {entry("S", "a", "found", "100M")}, {entry("S", "a", "found", "105M")}, {}},
        {"below a mebibyte", {entry("S", "a", "found", "500K")}, {entry("S", "a", "found", "1M")}, {}},
        {"from nothing", {entry("S", "a", "found", "0B")}, {entry("S", "a", "found", "50M")}, {}},
        {"equal counts let the size speak", {entry("S", "a", "found", "12.5M, 340 files")},
         {entry("S", "a", "found", "20M, 340 files")}, {{"a", Kind::grew, "Grew from 13.1 MB to 21 MB"}}},
        {"differing counts win over the size", {entry("S", "a", "found", "12.5M, 340 files")},
         {entry("S", "a", "found", "20M, 350 files")}, {{"a", Kind::more, "Up by 10, now 350 files"}}},
        {"now readable", {entry("S", "a", "blocked")}, {entry("S", "a", "found", "3 items")},
         {{"a", Kind::appeared, "Now readable, with Full Disk Access"}}},
        {"now present", {entry("S", "a", "missing")}, {entry("S", "a", "found")}, {{"a", Kind::appeared, "Now present"}}},
        {"unknown word to found", {entry("S", "a", "error")}, {entry("S", "a", "found")},
         {{"a", Kind::appeared, "Now present"}}},
        {"found to blocked", {entry("S", "a", "found", "3 items")}, {entry("S", "a", "blocked")}, {}},
        {"missing to blocked", {entry("S", "a", "missing")}, {entry("S", "a", "blocked")}, {}},
        {"finding dropped", {entry("S", "a", "found"), entry("T", "b", "found")}, {entry("S", "a", "found")}, {}},
        {"first old duplicate counts, each new one is compared",
         {entry("S", "a", "found", "3 visits"), entry("S", "a", "found", "9 visits")},
         {entry("S", "a", "found", "5 visits"), entry("S", "a", "found", "4 visits")},
         {{"a", Kind::more, "Up by 2, now 5 visits"}, {"a", Kind::more, "Up by 1, now 4 visits"}}},
        {"nothing before", {}, {entry("S", "a", "found")}, {}},
        {"labels are data", {entry("S", "%s %@", "found", "1 %n")}, {entry("S", "%s %@", "found", "3 %n"),
         entry("S", "%lld %%", "found")}, {{"%lld %%", Kind::appeared, "New since then"}}},
    };
    // SCOPED_TRACE puts the case name on every failure inside expectChanges.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectChanges(c.before, c.now, c.expected);
    }
}

// Both new entries and the now-present one come first, in the order they appear in now. Then come
// gone, then the readable one, then the count up by 500, the size growth, and last the count up by
// 2.
TEST_F(AuditChanges, ComeMostImportantFirstAndTiesKeepTheirOrder)
{
    const QList<Entry> before = {
        entry("S", "grows", "found", "100M"),  entry("S", "counts", "found", "10 files"),
        entry("S", "few", "found", "1 items"), entry("S", "readable", "blocked"),
        entry("S", "gone", "found", "x"),      entry("S", "present", "missing"),
    };
    const QList<Entry> now = {
        entry("S", "grows", "found", "200M"), entry("S", "counts", "found", "510 files"),
        entry("S", "few", "found", "3 items"), entry("S", "readable", "found"),
        entry("S", "gone", "missing"),        entry("S", "first new", "found"),
        entry("S", "present", "found"),       entry("S", "second new", "found"),
    };
    expectChanges(before, now,
                  {{"first new", Kind::appeared, "New since then"},
                   {"present", Kind::appeared, "Now present"},
                   {"second new", Kind::appeared, "New since then"},
                   {"gone", Kind::gone, "Gone"},
                   {"readable", Kind::appeared, "Now readable, with Full Disk Access"},
                   {"counts", Kind::more, "Up by 500, now 510 files"},
                   {"grows", Kind::grew, "Grew from 104.9 MB to 209.7 MB"},
                   {"few", Kind::more, "Up by 2, now 3 items"}});
}

TEST(AuditChange, IdJoinsSectionAndLabelDirectly)
{
    // Section and label are joined with no separator: S and L give SL.
    EXPECT_EQ((AuditChange{QStringLiteral("S"), QStringLiteral("L"), Kind::gone, {}}).id(), QStringLiteral("SL"));
}

class AuditHistoryFolder : public testing::Test
{
protected:
    static AuditSummary at(const char *date, const char *label = "History")
    {
        // Each saved summary has a single entry in a fixed section, and the label lets two saves
        // in one second be told apart.
        AuditSummary made = summary({entry("Browsers/Safari", label, "found", "12.5M")});
        made.date = QDateTime::fromString(QString::fromUtf8(date), Qt::ISODate);
        return made;
    }
    // Hidden is included so that dot-files, such as the leftover .tmp, are listed too.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    TempHome home;
    // folder is read after home is built, so it resolves under the temporary home.
    QString folder = AuditHistory::folder();
};

TEST_F(AuditHistoryFolder, LivesUnderTheHomeFolder)
{
    EXPECT_EQ(folder, home.path(QStringLiteral("Library/Application Support/Vellumark/Audits")));
}

TEST_F(AuditHistoryFolder, FirstSaveCreatesTheFolderAndReadsBack)
{
    EXPECT_FALSE(AuditHistory::latest(folder));
    EXPECT_FALSE(QDir(folder).exists());
    AuditHistory::save(at("2025-03-14T09:26:53Z"), folder, 20);
    // The file is named by its UTC date with colons turned into dashes: 09:26:53 becomes 09-26-53.
    EXPECT_EQ(files(), QStringList{QStringLiteral("2025-03-14T09-26-53Z.json")});
    EXPECT_EQ(AuditHistory::latest(folder), at("2025-03-14T09:26:53Z"));
}

TEST_F(AuditHistoryFolder, KeepsTheNewest)
{
    // 21 saves with a limit of 20: the minute-00 file sorts first and is removed, leaving minutes
    // 01 to 20.
    for (int minute = 0; minute < 21; ++minute) {
        const QString date = QStringLiteral("2025-03-14T10:%1:00Z").arg(minute, 2, 10, QLatin1Char('0'));
        AuditHistory::save(at(date.toUtf8().constData()), folder, 20);
    }
    const QStringList names = files();
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.first(), QStringLiteral("2025-03-14T10-01-00Z.json"));
    EXPECT_EQ(names.last(), QStringLiteral("2025-03-14T10-20-00Z.json"));
    EXPECT_EQ(AuditHistory::latest(folder)->date, at("2025-03-14T10:20:00Z").date);

    // A clock set back: the new file sorts below the twenty and goes at once.
    AuditHistory::save(at("2025-03-14T09:00:00Z"), folder, 20);
    // The list is unchanged, because the 09:00 file sorts first by name and is pruned straight
    // away.
    EXPECT_EQ(files(), names);
}

TEST_F(AuditHistoryFolder, TheSameSecondReplacesItsFile)
{
    AuditHistory::save(at("2025-03-14T09:26:53Z", "first"), folder, 20);
    // Both saves write the same name, and the second one's content wins.
    AuditHistory::save(at("2025-03-14T09:26:53Z", "second"), folder, 20);
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(AuditHistory::latest(folder)->entries.first().label, QStringLiteral("second"));
}

TEST_F(AuditHistoryFolder, StrayFilesAreNeitherReadNorDeleted)
{
    const QStringList strays = {QStringLiteral("notes.json"), QStringLiteral("2099-01-01T00-00-00Z.JSON"),
                                QStringLiteral("readme.txt"), QStringLiteral(".2099-01-01T00-00-00Z.json.tmp")};
    for (const QString &name : strays)
        Fixture::writeFile(QDir(folder).filePath(name), "{}");
    // Only the lowercase .json files named by date count. The uppercase .JSON, the hidden .tmp and
    // the other names are neither read as latest nor pruned, even with limits of 0 and 1. With
    // limit 1, only the 09:27:53 file stays among the dated ones.
    AuditHistory::save(at("2025-03-14T09:26:53Z"), folder, 0);
    AuditHistory::save(at("2025-03-14T09:27:53Z"), folder, 1);

    EXPECT_EQ(AuditHistory::latest(folder), at("2025-03-14T09:27:53Z"));
    QStringList expected = strays;
    expected.append(QStringLiteral("2025-03-14T09-27-53Z.json"));
    expected.sort();
    EXPECT_EQ(files(), expected);
}

TEST_F(AuditHistoryFolder, AnUnreadableNewestFileMeansNoHistory)
{
    AuditHistory::save(at("2025-03-14T09:26:53Z"), folder, 20);
    // This newest file by name holds a date with half a second and no entries. latest then returns
    // nothing, even though an older file would read fine.
    Fixture::writeFile(QDir(folder).filePath(QStringLiteral("2025-03-15T00-00-00Z.json")),
                       R"({"date":"2025-03-15T00:00:00.5Z","entries":[]})");
    EXPECT_FALSE(AuditHistory::latest(folder));
}

TEST_F(AuditHistoryFolder, AFolderThatCannotBeUsedIsSilent)
{
    // A file where the folder should be: it can neither be listed nor written into.
    Fixture::writeFile(folder, "not a folder");
    // Saving onto a path that is a file writes nothing and reports nothing, and the file keeps its
    // bytes.
    AuditHistory::save(at("2025-03-14T09:26:53Z"), folder, 20);
    EXPECT_FALSE(AuditHistory::latest(folder));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("not a folder"));

    const QString below = folder + QStringLiteral("/deeper");
    // A folder below that file cannot be made either, so latest finds nothing there as well.
    AuditHistory::save(at("2025-03-14T09:26:53Z"), below, 20);
    EXPECT_FALSE(AuditHistory::latest(below));
}

} // namespace
