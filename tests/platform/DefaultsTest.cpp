#include "platform/Defaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>


#include <gtest/gtest.h>

namespace {

class DefaultsTest : public testing::Test
{
protected:
    std::unique_ptr<QSettings> openStore() const
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    }

    QTemporaryDir m_dir;
};

TEST_F(DefaultsTest, ValuesOutliveTheObject)
{
    const QDateTime when(QDate(2024, 5, 6), QTime(9, 30), QTimeZone::utc());
    {
        Defaults defaults(openStore());
        defaults.setValue(QStringLiteral("hasSeenWelcome"), true);
        defaults.setValue(QStringLiteral("lastSplashDay"), when);
    }
    Defaults reopened(openStore());
    EXPECT_TRUE(reopened.boolValue(QStringLiteral("hasSeenWelcome")));
    EXPECT_EQ(reopened.dateValue(QStringLiteral("lastSplashDay")), when);
}

TEST_F(DefaultsTest, AbsentOrMistypedValues)
{
    Defaults defaults(openStore());
    EXPECT_FALSE(defaults.contains(QStringLiteral("hasSeenWelcome")));
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("hasSeenWelcome")));
    EXPECT_EQ(defaults.dateValue(QStringLiteral("lastSplashDay")), std::nullopt);

    // A text or a number that merely looks like a date is not a date.
    defaults.setValue(QStringLiteral("lastSplashDay"), QStringLiteral("2024-05-06T09:30:00Z"));
    EXPECT_EQ(defaults.dateValue(QStringLiteral("lastSplashDay")), std::nullopt);
    defaults.setValue(QStringLiteral("lastSplashDay"), 1715000000);
    EXPECT_EQ(defaults.dateValue(QStringLiteral("lastSplashDay")), std::nullopt);

    defaults.setValue(QStringLiteral("hasSeenWelcome"), true);
    defaults.remove(QStringLiteral("hasSeenWelcome"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("hasSeenWelcome")));
}

TEST_F(DefaultsTest, VolatileValuesWinAndAreNeverStored)
{
    {
        Defaults defaults(openStore());
        defaults.setValue(QStringLiteral("hasSeenWelcome"), false);
        defaults.setVolatileValue(QStringLiteral("hasSeenWelcome"), true);
        EXPECT_TRUE(defaults.boolValue(QStringLiteral("hasSeenWelcome")));

        // A stored write doesn't hide the volatile value either.
        defaults.setValue(QStringLiteral("hasSeenWelcome"), false);
        EXPECT_TRUE(defaults.boolValue(QStringLiteral("hasSeenWelcome")));
    }
    Defaults reopened(openStore());
    EXPECT_TRUE(reopened.contains(QStringLiteral("hasSeenWelcome")));
    EXPECT_FALSE(reopened.boolValue(QStringLiteral("hasSeenWelcome")));
}

} // namespace
