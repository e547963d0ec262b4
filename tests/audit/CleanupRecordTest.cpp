/*
 * Table-driven checks of CleanupRecord. They cover changesBetween, which pairs the report taken
 * before a clean with the one taken after and lists a Change for each differing row, as well as
 * the equality of whole records and the free-space sentence from CleanupSpace::summary. Reports
 * are built with the finding and section helpers. Each expected Change is written as section
 * title, label, value before and value after.
 */
#include "audit/CleanupRecord.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using Change = CleanupRecord::Change;
constexpr FindingStatus found = FindingStatus::found;
constexpr FindingStatus missing = FindingStatus::missing;
constexpr FindingStatus blocked = FindingStatus::blocked;

// Each finding gets a fresh random id, so a row before and its counterpart after never share one;
// the expected changes therefore pair rows by section title and label alone. Status defaults to
// found.
Finding finding(const QString &label, const QString &value, FindingStatus status = found)
{
    Finding f;
    f.id = QUuid::createUuid();
    f.label = label;
    f.value = value;
    f.status = status;
    return f;
}

ReportSection section(const QString &title, QList<Finding> findings)
{
    ReportSection s;
    s.title = title;
    s.findings = std::move(findings);
    return s;
}

const QString S = QStringLiteral("Browsers");
const QString T = QStringLiteral("Shell");
const QString a = QStringLiteral("History");
const QString b = QStringLiteral("Cookies");

TEST(CleanupRecordChanges, CompareTheReportsAroundAClean)
{
    // The same word in composed and in decomposed form; the equivalence case expects titles,
    // labels and values to compare equal across the two, and a change to name the section as it
    // was written before.
    const QString nfcCafe = QStringLiteral("Caf\u00e9");
    const QString nfdCafe = QStringLiteral("Cafe\u0301");
    struct Case
    {
        const char *name;
        QList<ReportSection> before;
        QList<ReportSection> after;
        QList<Change> expected;
    };
    // Read together, these cases fix the rules. An empty before report gives nothing. A missing
    // row with the value "0" reads "none", while "none left" is kept as written. A blocked row
    // reads "blocked by macOS". Rows found before but absent from a section that still exists
    // after come last as "gone", in their order before, while a vanished section and rows that
    // were missing or blocked give nothing. Of a key repeated before, the last occurrence is
    // compared.
    const Case cases[] = {
        {"two empty reports", {}, {}, {}},
        {"nothing before", {}, {section(S, {finding(a, QStringLiteral("3"))})}, {}},
        {"cleared to none", {section(S, {finding(a, QStringLiteral("12 items"))})},
         {section(S, {finding(a, QStringLiteral("0"), missing)})}, {{S, a, QStringLiteral("12 items"), QStringLiteral("none")}}},
        {"unchanged zero", {section(S, {finding(a, QStringLiteral("0"))})}, {section(S, {finding(a, QStringLiteral("0"))})}, {}},
        {"status alone", {section(S, {finding(a, QStringLiteral("0"))})},
         {section(S, {finding(a, QStringLiteral("0"), missing)})}, {{S, a, QStringLiteral("0"), QStringLiteral("none")}}},
        {"missing with another value", {section(S, {finding(a, QStringLiteral("3"))})},
         {section(S, {finding(a, QStringLiteral("none left"), missing)})}, {{S, a, QStringLiteral("3"), QStringLiteral("none left")}}},
        {"blocked by macOS", {section(S, {finding(a, QStringLiteral("3"))})},
         {section(S, {finding(a, QStringLiteral("3"), blocked)})}, {{S, a, QStringLiteral("3"), QStringLiteral("blocked by macOS")}}},
        {"empty missing becomes found", {section(S, {finding(a, QString(), missing)})},
         {section(S, {finding(a, QStringLiteral("5 items"))})}, {{S, a, QString(), QStringLiteral("5 items")}}},
        {"gone comes after the changed ones",
         {section(S, {finding(a, QStringLiteral("4")), finding(b, QStringLiteral("9"))})},
         {section(S, {finding(b, QStringLiteral("2"))})},
         {{S, b, QStringLiteral("9"), QStringLiteral("2")}, {S, a, QStringLiteral("4"), QStringLiteral("gone")}}},
        {"whole section absent after", {section(S, {finding(a, QStringLiteral("4"))}), section(T, {})},
         {section(T, {})}, {}},
        {"only missing or blocked ones are not gone",
         {section(S, {finding(a, QStringLiteral("0"), missing), finding(b, QString(), blocked)})}, {section(S, {})}, {}},
        {"a key twice after gives two changes", {section(S, {finding(a, QStringLiteral("1"))})},
         {section(S, {finding(a, QStringLiteral("2")), finding(a, QStringLiteral("3"))})},
         {{S, a, QStringLiteral("1"), QStringLiteral("2")}, {S, a, QStringLiteral("1"), QStringLiteral("3")}}},
        {"the last of a key before wins", {section(S, {finding(a, QStringLiteral("1")), finding(a, QStringLiteral("2"))})},
         {section(S, {finding(a, QStringLiteral("2"))})}, {}},
        {"each occurrence before can be gone",
         {section(S, {finding(a, QStringLiteral("1")), finding(a, QStringLiteral("2"))})}, {section(S, {})},
         {{S, a, QStringLiteral("1"), QStringLiteral("gone")}, {S, a, QStringLiteral("2"), QStringLiteral("gone")}}},
        {"canonically equivalent texts are equal",
         {section(nfcCafe, {finding(nfdCafe, nfcCafe), finding(a, QStringLiteral("1"))})},
         {section(nfdCafe, {finding(nfcCafe, nfdCafe)})},
         {{nfcCafe, a, QStringLiteral("1"), QStringLiteral("gone")}}},
        {"labels are data", {section(S, {finding(QStringLiteral("%s %@"), QStringLiteral("%lld"))})},
         {section(S, {finding(QStringLiteral("%s %@"), QStringLiteral("%%"))})},
         {{S, QStringLiteral("%s %@"), QStringLiteral("%lld"), QStringLiteral("%%")}}},
    };
    // The case name is streamed into any failure, so a broken rule shows which case broke it.
    for (const Case &c : cases)
        EXPECT_EQ(CleanupRecord::changesBetween(c.before, c.after), c.expected) << c.name;
}

TEST(CleanupRecord, EqualityWeighsOrderAndSpace)
{
    // The record is built from a time, the done list, two empty lists and a CleanupSpace;
    // comparing it with a copy, with a reordered done list and with no space shows that order and
    // space both count.
    const CleanupRecord record{QDateTime::fromSecsSinceEpoch(1'700'000'000), {QStringLiteral("A"), QStringLiteral("B")},
                               {}, {}, CleanupSpace{1, 2, 3}};
    CleanupRecord reordered = record;
    reordered.done = {QStringLiteral("B"), QStringLiteral("A")};
    CleanupRecord withoutSpace = record;
    withoutSpace.space.reset();
    EXPECT_EQ(record, CleanupRecord(record));
    EXPECT_NE(record, reordered);
    EXPECT_NE(record, withoutSpace);
}

TEST(CleanupSpace, SummarisesTheFreeSpace)
{
    // The summary's numbers follow the default locale, so it is pinned to US English here and set
    // back to C at the end; an EXPECT failure does not return early, so the reset always runs.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case { CleanupSpace space; const char *summary; };
    // The three numbers are free space before, free space after and bytes moved to the Trash. Only
    // a rise gives "went from", and equal or lower space gives the after figure alone. The Trash
    // sentence appears only for a positive amount: -5 and 0 add nothing, 2'000 reads "2 KB", 1
    // reads "1 byte", and zero free space reads "Zero KB".
    const Case cases[] = {
        {{1'000'000, 3'000'000, 0}, "Free space went from 1 MB to 3 MB."},
        {{3'000'000, 3'000'000, 0}, "Free space is 3 MB."},
        {{3'000'000, 1'000'000, -5}, "Free space is 1 MB."},
        {{3'000'000, 1'000'000, 2'000},
         "Free space is 1 MB. 2 KB was moved to the Trash, and is freed when the Trash is emptied."},
        {{0, 1'500'000'000, 1}, "Free space went from Zero KB to 1.5 GB. 1 byte was moved to the Trash, and is "
                                "freed when the Trash is emptied."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.space.summary(), QString::fromUtf8(c.summary)) << c.summary;
    QLocale::setDefault(QLocale::c());
}

} // namespace
