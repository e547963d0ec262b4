/*
 * Tests AuditSummary: how entry() reads a byte size, a count with its unit and the newest date out
 * of a finding's value; which findings a summary keeps; and its JSON form. A fixed fixture summary
 * is written and compared byte for byte, read back and compared for equality, and a table of
 * documents checks which ones fromJson accepts.
 */
#include "audit/AuditSummary.h"

#include <gtest/gtest.h>

namespace {

using Entry = AuditSummary::Entry;

// Builds a Finding from UTF-8 label and value; the status is found unless given.
Finding finding(const char *label, const char *value, FindingStatus status = FindingStatus::found)
{
    Finding f;
    f.label = QString::fromUtf8(label);
    f.value = QString::fromUtf8(value);
    f.status = status;
    return f;
}

// Sizes are 1024-based, so 12.5M is 12.5 × 1048576 = 13107200 bytes and 0.3K is 307 bytes. A size
// is read only when it leads the value and its single unit letter follows the digits directly, so
// "12.5MB", "12.5 M" and "340 files, 12.5M" give no bytes. A count takes its unit from the one
// word after it, and the newest date is the last date in the value. Too large a number gives no
// figure, although "files" is still kept as the unit.
TEST(AuditSummaryEntry, ReadsFiguresFromTheValue)
{
    struct Case
    {
        const char *value;
        std::optional<qint64> bytes;
        std::optional<qint64> count;
        std::optional<QString> unit;
        std::optional<QString> newest;
    };
    const std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {"12.5M", qint64{13'107'200}, none, none, none},
        {"12.5M, 340 files", qint64{13'107'200}, qint64{340}, QStringLiteral("files"), none},
        {"1.5K", qint64{1536}, none, none, none},
        {"0.3K", qint64{307}, none, none, none},
        {"3G", qint64{3'221'225'472}, none, none, none},
        {"2T", qint64{2'199'023'255'552}, none, none, none},
        {"512B", qint64{512}, none, none, none},
        {"5K.", qint64{5120}, none, none, none},
        {"12.5MB", none, none, none, none},
        {"12.5 M", none, none, none, none},
        {"340 files, 12.5M", none, qint64{340}, QStringLiteral("files"), none},
        {"2 visits, 5 items", none, qint64{2}, QStringLiteral("visits"), none},
        {"1,234 visits", none, none, none, none},
        {"5 Safari tabs", none, none, none, none},
        {"42", none, qint64{42}, none, none},
        {"last used 2024-11-02, 3 items", none, qint64{3}, QStringLiteral("items"), QStringLiteral("2024-11-02")},
        {"2024-01-05 to 2025-02-11", none, none, none, QStringLiteral("2025-02-11")},
        {"", none, none, none, none},
        {"99999999999999999999 files", none, none, QStringLiteral("files"), none},
        {"99999999999999999999", none, none, none, none},
        {"9999999999P", none, none, none, none},
        {"\u0663K", qint64{0}, none, none, none},
        {"\u0663\u0664 files", none, none, QStringLiteral("files"), none},
        {"\u0662\u0660\u0662\u0664-01-01", none, none, none, QStringLiteral("\u0662\u0660\u0662\u0664-01-01")},
    };
    for (const Case &c : cases) {
        const Entry entry = AuditSummary::entry(QStringLiteral("S"), finding("L", c.value));
        EXPECT_EQ(entry.bytes, c.bytes) << c.value;
        EXPECT_EQ(entry.count, c.count) << c.value;
        EXPECT_EQ(entry.unit, c.unit) << c.value;
        EXPECT_EQ(entry.newest, c.newest) << c.value;
    }
}

// Findings are kept in section order, then finding order, with every status; the section titled
// "Deep scan: caches" leaves nothing.
TEST(AuditSummary, KeepsEveryFindingOutsideDeepScanSections)
{
    ReportSection browsers{QStringLiteral("Browsers"), {}, {}, {finding("History", "3 items"),
                           finding("Cookies", "0", FindingStatus::missing)}, {}, {}};
    ReportSection deep{QStringLiteral("Deep scan: caches"), {}, {}, {finding("Caches", "1G")}, {}, {}};
    ReportSection shell{QStringLiteral("Shell"), {}, {}, {finding("zsh", "", FindingStatus::blocked)}, {}, {}};
    const AuditSummary summary(QDateTime::currentDateTimeUtc(), {browsers, deep, shell});
    QStringList seen;
    for (const Entry &entry : summary.entries)
        seen.append(entry.section + u'/' + entry.label + u'/' + entry.status);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Browsers/History/found"), QStringLiteral("Browsers/Cookies/missing"),
                                 QStringLiteral("Shell/zsh/blocked")}));
    // A summary made only of that section has no entries at all.
    EXPECT_TRUE(AuditSummary(QDateTime::currentDateTimeUtc(), {deep}).entries.isEmpty());
}

AuditSummary fixture()
{
    ReportSection safari{QStringLiteral("Browsers/Safari"), {}, {}, {finding("History", "12.5M, 340 files"),
                         finding("Café \"log\"", "last used 2024-11-02", FindingStatus::missing)}, {}, {}};
    // The date carries 250 milliseconds so the tests can show what the file keeps of it.
    return AuditSummary(QDateTime::fromString(QStringLiteral("2025-03-14T09:26:53.250Z"), Qt::ISODateWithMs), {safari});
}

TEST(AuditSummaryFile, IsWrittenByteForByte)
{
    // The written date has no milliseconds, keys come in alphabetical order, fields without a
    // value are left out, the slash is escaped as \/, and the quotes in the label are escaped.
    const QByteArray expected = R"({"date":"2025-03-14T09:26:53Z","entries":[)"
                                R"({"bytes":13107200,"count":340,"label":"History","section":"Browsers\/Safari",)"
                                R"("status":"found","unit":"files"},)"
                                R"({"label":"Café \"log\"","newest":"2024-11-02","section":"Browsers\/Safari",)"
                                R"("status":"missing"}]})";
    EXPECT_EQ(fixture().toJson(), expected);
}

TEST(AuditSummaryFile, ReadsBackWhatItWrites)
{
    AuditSummary written = fixture();
    const std::optional<AuditSummary> read = AuditSummary::fromJson(written.toJson());
    ASSERT_TRUE(read);
    // Writing drops the milliseconds, so the original is cut to whole seconds before the
    // comparison.
    written.date = QDateTime::fromString(QStringLiteral("2025-03-14T09:26:53Z"), Qt::ISODate);
    EXPECT_EQ(*read, written);
}

TEST(AuditSummaryFile, AcceptsOnlyTheFormat)
{
    struct Case { const char *json; bool reads; };
    // Accepted: any key order, extra keys at either level, and null for optional fields. Rejected:
    // fractional seconds, a space instead of T, month 13, a missing date, entries or section,
    // wrong types for count, bytes or unit, a null status, an entry that is not an object, entries
    // that are not an array, and text that is not JSON.
    const Case cases[] = {
        {R"({"entries":[],"date":"2025-03-14T09:26:53Z"})", true},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"status":"found","label":"a","section":"/"}],"extra":1})", true},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"section":"s","label":"a","status":"found","count":null,"unit":null}]})", true},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"section":"s","label":"a","status":"found","other":[1]}]})", true},
        {R"({"date":"2025-03-14T09:26:53.250Z","entries":[]})", false},
        {R"({"date":"2025-03-14 09:26:53","entries":[]})", false},
        {R"({"date":"2025-13-14T09:26:53Z","entries":[]})", false},
        {R"({"date":"2025-03-14T09:26:53Z"})", false},
        {R"({"entries":[]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"label":"a","status":"found"}]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"section":"s","label":"a","status":"found","count":"3"}]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"section":"s","label":"a","status":"found","bytes":1.5}]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"section":"s","label":"a","status":"found","unit":3}]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[{"section":"s","label":"a","status":null}]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":[7]})", false},
        {R"({"date":"2025-03-14T09:26:53Z","entries":{}})", false},
        {"not json", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AuditSummary::fromJson(QByteArray(c.json)).has_value(), c.reads) << c.json;
}

} // namespace
