/*
 * Checks that long and abbreviated dates follow the default locale without a weekday, and that
 * times are shown in local time. The fixture resets the default locale to C after each test.
 */
#include "platform/DateStyle.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class DateStyleTest : public testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Qt's long format starts with the weekday; the Mac's long and abbreviated styles show none.
TEST_F(DateStyleTest, LongAndAbbreviatedDatesHaveNoWeekday)
{
    const struct
    {
        QLocale locale;
        const char *longDate;
        const char *abbreviated;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "March 14, 2025", "Mar 14, 2025"},
        {QLocale(QLocale::German, QLocale::Germany), "14. März 2025", "14. März 2025"},
        {QLocale(QLocale::French, QLocale::France), "14 mars 2025", "14 mars 2025"},
    };
    // One date checked in each locale's long and abbreviated forms.
    const QDate date(2025, 3, 14);
    for (const auto &c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(DateStyle::longDate(date), QString::fromUtf8(c.longDate)) << c.locale.name().toStdString();
        EXPECT_EQ(DateStyle::abbreviatedDate(date), QString::fromUtf8(c.abbreviated)) << c.locale.name().toStdString();
    }
}

TEST_F(DateStyleTest, WithTimeIsTheLocalDateAndTheShortTime)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The formatter is given UTC but must show the local date and time again, with no seconds.
    const QDateTime local(QDate(2025, 3, 14), QTime(9, 26, 53));
    // The expected time comes from the locale itself, so the test doesn't depend on the locale's
    // short time pattern.
    const QString time = QLocale().toString(QTime(9, 26), QLocale::ShortFormat);
    EXPECT_EQ(DateStyle::longWithTime(local.toUTC()), QStringLiteral("March 14, 2025 ") + time);
    EXPECT_EQ(DateStyle::abbreviatedWithTime(local.toUTC()), QStringLiteral("Mar 14, 2025 ") + time);
}

} // namespace
