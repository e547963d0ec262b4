/*
 * Checks byte counts formatted like file sizes in 1000-based units, and the default locale's
 * decimal separator. The fixture resets the default locale to C after each test, so a test's
 * locale never leaks into the next one.
 */
#include "platform/ByteCount.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class ByteCountTest : public testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ByteCountTest, FormatsLikeFileSizesInEnglish)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case { qint64 bytes; const char *text; };
    // Units go up by 1000, not 1024: 1,073,741,824 gives 1.07 GB. KB shows no decimals (1500 gives
    // 2 KB), MB one and GB two. Rounding can move a count up a unit (999,999 gives 1 MB). Zero
    // reads as "Zero KB", and a negative count keeps its sign.
    const Case cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'999, "1 MB"},
        {1'000'000, "1 MB"},
        {1'234'567, "1.2 MB"},
        {1'500'000, "1.5 MB"},
        {1'960'000, "2 MB"},
        {999'960'000, "1 GB"},
        {1'230'000'000, "1.23 GB"},
        {1'073'741'824, "1.07 GB"},
        {212'400'000'000, "212.4 GB"},
        {1'000'000'000'000, "1 TB"},
        {1'234'567'890'123'456, "1.23 PB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
        {-1500, "-2 KB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ByteCount::format(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(ByteCountTest, UsesTheLocalesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The same counts as in English, with a comma for the decimal point.
    EXPECT_EQ(ByteCount::format(1'234'567), QStringLiteral("1,2 MB"));
    EXPECT_EQ(ByteCount::format(1'230'000'000), QStringLiteral("1,23 GB"));
    EXPECT_EQ(ByteCount::format(1'500), QStringLiteral("2 KB"));
}

} // namespace
