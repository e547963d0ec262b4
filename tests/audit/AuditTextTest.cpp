/*
 * Tests AuditText, which shows the audit script's English labels and values in the user's
 * language. The fixture sets the default locale, calls resetForTesting to drop cached results, and
 * for German also installs a small translator for the "Audit" context and marks "de" as installed;
 * TearDown undoes all three and returns to the C locale. One table of inputs and expected German
 * output serves the German, English, fallback and multithreaded tests. Further tests check the
 * pattern keys that labelKey and segmentKey build, how values are split into segments, and the
 * reading of sizes.
 */
#include "audit/AuditText.h"
#include "platform/Localization.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A small German "Audit" table; count keys pick singular or plural by the count.
class GermanAuditTable : public QTranslator
{
public:
    // Answers only in the "Audit" context; an empty result means no translation, so any other key
    // stays as the script wrote it.
    QString translate(const char *context, const char *source, const char *, int n) const override
    {
        if (qstrcmp(context, "Audit") != 0)
            return {};
        static const QHash<QString, QString> texts = {
            {QStringLiteral("Browser history"), QStringLiteral("Browserverlauf")},
            {QStringLiteral("%lld not present"), QStringLiteral("%lld nicht vorhanden")},
            {QStringLiteral("%1$@ (%2$@) cookies"), QStringLiteral("Cookies von %1$@ (%2$@)")},
            {QStringLiteral("Remove %@"), QStringLiteral("%@ entfernen")},
            {QStringLiteral("Forget %@"), QStringLiteral("%@ vergessen")},
            {QStringLiteral("%@ history"), QStringLiteral("%@-Verlauf")},
            {QStringLiteral("%@ to %@"), QStringLiteral("%@ bis %@")},
            {QStringLiteral("last opened %@"), QStringLiteral("zuletzt geöffnet %@")},
        };
        static const QHash<QString, std::pair<QString, QString>> plurals = {
            {QStringLiteral("%lld visits"), {QStringLiteral("%lld Besuch"), QStringLiteral("%lld Besuche")}},
            {QStringLiteral("Forget %lld cookies"),
             {QStringLiteral("%lld Cookie vergessen"), QStringLiteral("%lld Cookies vergessen")}},
        };
        const QString key = QString::fromUtf8(source);
        if (const auto plural = plurals.constFind(key); plural != plurals.constEnd())
            return n == 1 ? plural->first : plural->second;
        return texts.value(key);
    }
};

class AuditTextTest : public testing::Test
{
protected:
    void useLanguage(QLocale locale)
    {
        QLocale::setDefault(locale);
        // The reset follows the locale change so that no text cached under the previous language
        // is returned.
        AuditText::resetForTesting();
    }
    void useGerman()
    {
        useLanguage(QLocale(QLocale::German, QLocale::Germany));
        QCoreApplication::installTranslator(&table);
        // Both steps are needed: the translator alone, without "de" marked as installed, leaves
        // the texts in English.
        Localization::setInstalled({QStringLiteral("de")});
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&table);
        Localization::setInstalled({});
        useLanguage(QLocale::c());
    }
    GermanAuditTable table;
};

struct Shown
{
    // One of AuditText::text, label or value, applied to script and compared with shown.
    QString (*function)(const QString &);
    const char *script;
    const char *shown;
};

// Rows whose pattern has no German entry come back unchanged, and % sequences already in the input
// are never taken as placeholders. Counts are regrouped as 1.204, sizes are shown in decimal units
// so 1.5G (1610612736 bytes) becomes "1,61 GB", dates take the long German form with seconds
// dropped, and month 13 stays as written.
const Shown kGerman[] = {
    {AuditText::text, "Browser history", "Browserverlauf"},
    {AuditText::text, "50% of %s and %@", "50% of %s and %@"},
    {AuditText::label, "Chrome (Profile 1) cookies", "Cookies von Chrome (Profile 1)"},
    {AuditText::label, "Chrome (Default) history", "Chrome (Default) history"},
    {AuditText::label, "Remove Chrome history", "Chrome history entfernen"},
    {AuditText::label, "Forget 1,204 cookies", "1.204 Cookies vergessen"},
    {AuditText::label, "Forget 1 cookies", "1 Cookie vergessen"},
    {AuditText::label, "Forget cookies", "cookies vergessen"},
    {AuditText::label, "Waterfox history", "Waterfox-Verlauf"},
    {AuditText::label, "Downloads: Safari", "Downloads: Safari"},
    {AuditText::label, "Remove %s files", "%s files entfernen"},
    {AuditText::label, "Tabs: %@ open, 100%% %lld", "Tabs: %@ open, 100%% %lld"},
    {AuditText::label, "Forget 3 %n and %s files", "Forget 3 %n and %s files"},
    {AuditText::label, "%s (%@) cookies", "Cookies von %s (%@)"},
    {AuditText::value, "1.5G", "1,61 GB"},
    {AuditText::value, "300B", "300 bytes"},
    {AuditText::value, "1,204", "1.204"},
    {AuditText::value, "1 visits", "1 Besuch"},
    {AuditText::value, "1,204 visits", "1.204 Besuche"},
    {AuditText::value, "12 MB", "12 MB"},
    {AuditText::value, "2 with traces (a, b), 3 not present", "2 with traces (a, b), 3 nicht vorhanden"},
    {AuditText::value, "2024-03-01", "1. März 2024"},
    {AuditText::value, "2024-03-01 14:05", "1. März 2024 14:05"},
    {AuditText::value, "2024-03-01 14:05:09", "1. März 2024 14:05"},
    {AuditText::value, "2024-13-01", "2024-13-01"},
    {AuditText::value, "2024-01-05 to 2024-03-01", "5. Jan. 2024 bis 1. März 2024"},
    {AuditText::value, "last opened 2024-03-01", "zuletzt geöffnet 1. März 2024"},
    {AuditText::value, "macOS 14.2", "macOS 14.2"},
    {AuditText::value, "80% used", "80% used"},
    {AuditText::value, "%s files, %@ left, 100%% full, %n 3 items", "%s files, %@ left, 100%% full, %n 3 items"},
};

TEST_F(AuditTextTest, ShowsScriptTextsInGerman)
{
    useGerman();
    for (const Shown &c : kGerman)
        EXPECT_EQ(c.function(QString::fromUtf8(c.script)), QString::fromUtf8(c.shown)) << c.script;
}

// With an English locale, even with the German table installed, every input is returned unchanged,
// figures included.
TEST_F(AuditTextTest, EnglishShowsTheScriptsOwnText)
{
    useLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCoreApplication::installTranslator(&table);
    ASSERT_TRUE(AuditText::isEnglish());
    for (const Shown &c : kGerman)
        EXPECT_EQ(c.function(QString::fromUtf8(c.script)), QString::fromUtf8(c.script)) << c.script;
}

TEST_F(AuditTextTest, WithoutAnInstalledTranslationTheLanguageIsEnglish)
{
    // A German Mac, but the application has no German: English texts with English figures.
    useLanguage(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication::installTranslator(&table);
    ASSERT_TRUE(AuditText::isEnglish());
    // Counts, sizes and dates keep their English form when the language falls back to English.
    for (const char *value : {"1,204 visits", "1.5G", "2024-03-01 14:05"})
        EXPECT_EQ(AuditText::value(QString::fromUtf8(value)), QString::fromUtf8(value));
}

TEST_F(AuditTextTest, TheCacheHoldsUnderManyThreads)
{
    useGerman();
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    // Eight threads each make 50 passes over the table, counting any result that differs from the
    // expected text.
    for (std::size_t t = 0; t < 8; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int round = 0; round < 50; ++round) {
                for (std::size_t i = 0; i < std::size(kGerman); ++i) {
                    // Each thread starts at another row, so that they race for the same entries.
                    const Shown &pick = kGerman[(i + t) % std::size(kGerman)];
                    if (pick.function(QString::fromUtf8(pick.script)) != QString::fromUtf8(pick.shown))
                        ++wrong;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(AuditTextKeys, LabelKeysFollowThePatternsInOrder)
{
    using Key = AuditText::Key;
    struct Case { const char *label; Key key; };
    // A key holds the pattern, its %@ arguments and an optional count. A number of any size gives
    // the %lld pattern, before the general "Forget %@"; one too large for the count gives 0.
    // Literal % in the label is doubled, so "%s" becomes "%%s", and two parenthesised names get
    // the positional %1$@ and %2$@.
    const Case cases[] = {
        {"Chrome (Profile 1) cookies",
         {QStringLiteral("%1$@ (%2$@) cookies"), {QStringLiteral("Chrome"), QStringLiteral("Profile 1")}, {}}},
        {"Forget 12 networks", {QStringLiteral("Forget %lld networks"), {}, 12}},
        {"Forget 99999999999999999999 networks", {QStringLiteral("Forget %lld networks"), {}, 0}},
        {"Forget old networks", {QStringLiteral("Forget %@"), {QStringLiteral("old networks")}, {}}},
        {"Remove Chrome history", {QStringLiteral("Remove %@"), {QStringLiteral("Chrome history")}, {}}},
        {"LibreWolf history", {QStringLiteral("%@ history"), {QStringLiteral("LibreWolf")}, {}}},
        {"Safari: 100% done", {QStringLiteral("%@: 100%% done"), {QStringLiteral("Safari")}, {}}},
        {"Forget 2 %s", {QStringLiteral("Forget %lld %%s"), {}, 2}},
        {"Plain label", {QStringLiteral("Plain label"), {}, {}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AuditText::labelKey(QString::fromUtf8(c.label)), c.key) << c.label;
}

TEST(AuditTextKeys, SegmentKeysTakeOutCountsDatesAndNumbers)
{
    using Key = AuditText::Key;
    struct Case { const char *segment; Key key; };
    // Counts lose their grouping commas (1,204 gives 1204); dates and each part of a dotted number
    // become %@ arguments; a percentage becomes %@ followed by %%. A segment with no figure comes
    // back unchanged, its %s not doubled.
    const Case cases[] = {
        {"3 not present", {QStringLiteral("%lld not present"), {}, 3}},
        {"1,204 visits", {QStringLiteral("%lld visits"), {}, 1204}},
        {"12 MB", {QStringLiteral("%lld MB"), {}, 12}},
        {"2024-01-05 to 2024-03-01",
         {QStringLiteral("%@ to %@"), {QStringLiteral("2024-01-05"), QStringLiteral("2024-03-01")}, {}}},
        {"last opened 2024-03-01", {QStringLiteral("last opened %@"), {QStringLiteral("2024-03-01")}, {}}},
        {"macOS 14.2", {QStringLiteral("macOS %@.%@"), {QStringLiteral("14"), QStringLiteral("2")}, {}}},
        {"80% of %s", {QStringLiteral("%@%% of %%s"), {QStringLiteral("80")}, {}}},
        {"no figures, 100%", {QStringLiteral("no figures, %@%%"), {QStringLiteral("100")}, {}}},
        {"no figures %s", {QStringLiteral("no figures %s"), {}, {}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AuditText::segmentKey(QString::fromUtf8(c.segment)), c.key) << c.segment;
}

TEST(AuditTextKeys, ValuesSplitOutsideParentheses)
{
    struct Case { const char *value; QStringList parts; };
    // Splits only at ", " outside parentheses: a stray ")" does not block a split, "a,b" has no
    // space and stays whole, and an empty value gives one empty part.
    const Case cases[] = {
        {"a (b, c), d", {QStringLiteral("a (b, c)"), QStringLiteral("d")}},
        {"a), b", {QStringLiteral("a)"), QStringLiteral("b")}},
        {"", {QString()}},
        {"a, ", {QStringLiteral("a"), QString()}},
        {"a,b", {QStringLiteral("a,b")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AuditText::valueSegments(QString::fromUtf8(c.value)), c.parts) << c.value;
}

TEST(AuditTextKeys, SizesAre1024Based)
{
    struct Case { const char *size; std::optional<qint64> bytes; };
    // A unit may be the letter alone, with B, or with iB; an unknown letter such as X counts as
    // bytes. A bare number or a unit alone gives nothing, and 9000000P is too large for 64 bits.
    const Case cases[] = {
        {"1.5G", qint64{1'610'612'736}},
        {"300B", qint64{300}},
        {"12K", qint64{12'288}},
        {"12KB", qint64{12'288}},
        {"12KiB", qint64{12'288}},
        {"2X", qint64{2}},
        {"12", std::nullopt},
        {"G", std::nullopt},
        {"9000000P", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AuditText::bytes(QString::fromUtf8(c.size)), c.bytes) << c.size;
}

} // namespace
