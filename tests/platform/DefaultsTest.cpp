/*
 * Checks Defaults, a settings store over a QSettings ini file in a temporary folder. Reopening the
 * file with a new Defaults stands in for a new process. Typed reads give nothing for absent or
 * mistyped values, volatile values win over stored ones but are never written, and text lists read
 * back exactly as written.
 */
#include "platform/Defaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DefaultsTest : public testing::Test
{
protected:
    // Each call opens a new QSettings on the same file, so a second Defaults reads what the first
    // left on disk.
    std::unique_ptr<QSettings> openStore() const
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    }

    // Made anew for each test, so every test starts with no stored values.
    QTemporaryDir m_dir;
};

TEST_F(DefaultsTest, ValuesOutliveTheObject)
{
    const QDateTime when(QDate(2024, 5, 6), QTime(9, 30), QTimeZone::utc());
    {
        // The inner scope ends this object before the file is reopened below.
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
    // An absent date reads as no value, not as an invalid date.
    EXPECT_EQ(defaults.dateValue(QStringLiteral("lastSplashDay")), std::nullopt);

    // A text or a number that merely looks like a date is not a date.
    defaults.setValue(QStringLiteral("lastSplashDay"), QStringLiteral("2024-05-06T09:30:00Z"));
    EXPECT_EQ(defaults.dateValue(QStringLiteral("lastSplashDay")), std::nullopt);
    // A plain number is not read as a date either.
    defaults.setValue(QStringLiteral("lastSplashDay"), 1715000000);
    EXPECT_EQ(defaults.dateValue(QStringLiteral("lastSplashDay")), std::nullopt);

    defaults.setValue(QStringLiteral("hasSeenWelcome"), true);
    // Removing the key makes it absent again, not false.
    defaults.remove(QStringLiteral("hasSeenWelcome"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("hasSeenWelcome")));
}

TEST_F(DefaultsTest, VolatileValuesWinAndAreNeverStored)
{
    {
        Defaults defaults(openStore());
        defaults.setValue(QStringLiteral("hasSeenWelcome"), false);
        // The volatile value answers reads while it lasts, even over a stored value.
        defaults.setVolatileValue(QStringLiteral("hasSeenWelcome"), true);
        EXPECT_TRUE(defaults.boolValue(QStringLiteral("hasSeenWelcome")));

        // A stored write doesn't hide the volatile value either.
        defaults.setValue(QStringLiteral("hasSeenWelcome"), false);
        EXPECT_TRUE(defaults.boolValue(QStringLiteral("hasSeenWelcome")));
    }
    Defaults reopened(openStore());
    // The stored false was written to the file, while the volatile true was never stored.
    EXPECT_TRUE(reopened.contains(QStringLiteral("hasSeenWelcome")));
    EXPECT_FALSE(reopened.boolValue(QStringLiteral("hasSeenWelcome")));
}

// What a new process reads of a list is what was written: an ini store keeps a list of one as
// its text and a list of none as no value at all.
TEST_F(DefaultsTest, ListsReadBackAsWrittenInANewProcess)
{
    // An empty list, a single item, and items holding commas, semicolons, equals signs, quotes, a
    // leading "@" or surrounding spaces.
    const QStringList cases[] = {
        {},
        {u"backup"_s},
        {u"backup"_s, u"music"_s, u"sign-out"_s},
        {u"Jane's phone, kitchen"_s},
        {u" leading and trailing "_s},
        {u"a, b"_s, u"c;d"_s, u"e = f"_s, u"\"quoted\""_s, u"@at"_s},
    };
    for (const QStringList &written : cases) {
        SCOPED_TRACE(written.join(u'|').toStdString());
        {
            Defaults defaults(openStore());
            EXPECT_TRUE(defaults.setTexts(u"list"_s, written));
            EXPECT_EQ(defaults.texts(u"list"_s), written);
        }
        // A new Defaults on a new QSettings reads the list from the file alone.
        EXPECT_EQ(Defaults(openStore()).texts(u"list"_s), written);
    }
}

TEST_F(DefaultsTest, AnythingButAListOfTextsReadsAsNoList)
{
    Defaults defaults(openStore());
    EXPECT_EQ(defaults.texts(u"list"_s), std::nullopt) << "absent";
    // A number, a flag, and a list that mixes text with a number all read as no list.
    const QVariant mistyped[] = {QVariant(7), QVariant(true), QVariant(QVariantList{u"a"_s, 2})};
    for (const QVariant &value : mistyped) {
        defaults.setVolatileValue(u"list"_s, value);
        EXPECT_EQ(defaults.texts(u"list"_s), std::nullopt) << value.typeName();
    }
    defaults.setVolatileValue(u"list"_s, QVariantList{u"a"_s, u"b"_s});
    // A list whose items are all texts reads back as a text list.
    EXPECT_EQ(defaults.texts(u"list"_s), (QStringList{u"a"_s, u"b"_s}));
}

} // namespace
