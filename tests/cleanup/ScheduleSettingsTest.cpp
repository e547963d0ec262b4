/*
 * Checks the cleanup schedule and how its settings are stored. Schedule::isDue is driven by a
 * table of UTC times and by a Berlin case that tests calendar days and a clock change. description
 * and label give the English wording, and encoded and decoded turn a schedule into compact JSON
 * and back. The settings functions read and write items, schedule, keep and last run through a
 * Defaults store over an INI file in a temporary folder. A second store opened on the same file
 * stands for the next process, and writes made in a demo session must not reach it.
 */
#include "cleanup/ScheduledCleanup.h"
#include "platform/Defaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace ScheduledCleanup;
using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary folder, so stored values never carry over from one test to the
// next.
class ScheduleSettings : public testing::Test
{
protected:
    // A fresh store on the same file, as the next process would read it.
    std::unique_ptr<Defaults> reopened() const
    {
        return std::make_unique<Defaults>(
            std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));
    }

    // m_dir is declared before m_defaults because members are built in declaration order, and
    // reopened() needs the folder's path while m_defaults is being built.
    QTemporaryDir m_dir;
    std::unique_ptr<Defaults> m_defaults = reopened();
};

// Builds a UTC time so the table's results don't depend on the machine's zone; minute and second
// default to zero.
QDateTime utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

} // namespace

TEST(ScheduleIsDue, Table)
{
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime now = utc(2026, 3, 10, 10, 0);
    struct Case
    {
        const char *name;
        Schedule schedule;
        std::optional<QDateTime> lastRun;
        QDateTime now;
        bool due;
    };
    // The hour rows show a five-minute slack: six hours less 300 seconds is 21300 seconds, which
    // is due, while 21299 is not, and one hour gives 3300. A count of zero or below acts as one. A
    // schedule in hours ignores its hour of day when it has never run. Days and weeks count
    // calendar dates and also wait for the hour, so a run at 23:50 yesterday is a day old at 10:00
    // today. A last run later than now is never due.
    const Case cases[] = {
        {"hours, six, exactly the slack", {6, Unit::Hours, 10}, now.addSecs(-21300), now, true},
        {"hours, six, a second short", {6, Unit::Hours, 10}, now.addSecs(-21299), now, false},
        {"hours, never run, before the hour", {1, Unit::Hours, 23}, std::nullopt, utc(2026, 3, 10, 3), true},
        {"hours, every 0 is every 1", {0, Unit::Hours, 10}, now.addSecs(-3300), now, true},
        {"hours, every -4 is every 1", {-4, Unit::Hours, 10}, now.addSecs(-3299), now, false},
        {"days, never run, 09:59", {1, Unit::Days, 10}, std::nullopt, utc(2026, 3, 10, 9, 59), false},
        {"days, never run, 10:00", {1, Unit::Days, 10}, std::nullopt, now, true},
        {"days, yesterday 23:50", {1, Unit::Days, 10}, utc(2026, 3, 9, 23, 50), now, true},
        {"days, today 10:05", {1, Unit::Days, 10}, utc(2026, 3, 10, 10, 5), utc(2026, 3, 10, 22), false},
        {"days, today 10:05, tomorrow 09:00", {1, Unit::Days, 10}, utc(2026, 3, 10, 10, 5), utc(2026, 3, 11, 9), false},
        {"days, today 10:05, tomorrow 10:00", {1, Unit::Days, 10}, utc(2026, 3, 10, 10, 5), utc(2026, 3, 11, 10), true},
        {"days, three, two days ago", {3, Unit::Days, 7}, utc(2026, 3, 8, 7), now, false},
        {"days, three, three days ago", {3, Unit::Days, 7}, utc(2026, 3, 7, 7), now, true},
        {"weeks, six days ago", {1, Unit::Weeks, 10}, utc(2026, 3, 4, 12), now, false},
        {"weeks, seven days ago", {1, Unit::Weeks, 10}, utc(2026, 3, 3, 12), now, true},
        {"weeks, seven days ago, before the hour", {1, Unit::Weeks, 10}, utc(2026, 3, 3, 12), utc(2026, 3, 10, 9), false},
        {"weeks, two, thirteen days", {2, Unit::Weeks, 10}, utc(2026, 2, 25, 12), now, false},
        {"weeks, two, fourteen days", {2, Unit::Weeks, 10}, utc(2026, 2, 24, 12), now, true},
        {"hours, clock set back", {1, Unit::Hours, 10}, now.addSecs(7200), now, false},
        {"days, clock set back", {1, Unit::Days, 10}, utc(2026, 3, 12, 11), now, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.schedule.isDue(c.lastRun, c.now, zone), c.due) << c.name;
}

TEST(ScheduleIsDue, CountsCalendarDaysInTheGivenZone)
{
    // The test stops early if the zone database has no Berlin entry.
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // In June Berlin is two hours ahead of UTC, so the last run falls on June 1 in UTC but late on
    // that evening in Berlin, and now falls on June 2 in both zones.
    const Schedule daily{1, Unit::Days, 10};
    // 23:30 in Berlin is already the next day there, though still the same day in UTC.
    const QDateTime lastRun(QDate(2026, 6, 1), QTime(21, 30), QTimeZone::utc());
    const QDateTime now(QDate(2026, 6, 2), QTime(8, 0), QTimeZone::utc());  // 10:00 in Berlin
    EXPECT_TRUE(daily.isDue(lastRun, now, berlin));
    EXPECT_FALSE(daily.isDue(lastRun, now, QTimeZone::utc()));  // 08:00 there, before the hour

    // The night the clocks go forward has 23 hours and still counts as one day.
    const QDateTime beforeChange(QDate(2026, 3, 28), QTime(10, 0), berlin);
    const QDateTime afterChange(QDate(2026, 3, 29), QTime(10, 0), berlin);
    EXPECT_TRUE(daily.isDue(beforeChange, afterChange, berlin));
    // Confirms that the pair really spans the change: counting 24-hour periods would see only 23
    // hours and call the run not due.
    EXPECT_EQ(beforeChange.secsTo(afterChange), 23 * 3600);
}

TEST(ScheduleDescription, English)
{
    // Schedules in hours name no hour of day. Days and weeks add the hour as two digits, and a
    // count of one drops the number and the plural.
    EXPECT_EQ((Schedule{1, Unit::Hours, 14}.description()), QStringLiteral("Every hour"));
    EXPECT_EQ((Schedule{5, Unit::Hours, 14}.description()), QStringLiteral("Every 5 hours"));
    EXPECT_EQ((Schedule{3, Unit::Days, 7}.description()), QStringLiteral("Every 3 days, after 07:00"));
    EXPECT_EQ((Schedule{2, Unit::Weeks, 18}.description()), QStringLiteral("Every 2 weeks, after 18:00"));
    EXPECT_EQ((Schedule{1, Unit::Days, 0}.description()), QStringLiteral("Every day, after 00:00"));
    // The default schedule is every week, after 10:00.
    EXPECT_EQ(Schedule{}.description(), QStringLiteral("Every week, after 10:00"));
    EXPECT_EQ(label(Unit::Weeks, 1), QStringLiteral("week"));
    EXPECT_EQ(label(Unit::Hours, 6), QStringLiteral("hours"));
    EXPECT_EQ(label(Keep::Month), QStringLiteral("The last 4 weeks"));
}

TEST(ScheduleCoding, EncodesInOrderAndDecodesOnlyWholeValues)
{
    // Encoding writes the keys in the order every, unit, hour, while decoding accepts them in any
    // order, as the next line shows.
    EXPECT_EQ(Schedule{}.encoded(), QByteArrayLiteral(R"({"every":1,"unit":"weeks","hour":10})"));
    EXPECT_EQ(Schedule::decoded(R"({"hour":7,"every":3,"unit":"days"})"), (Schedule{3, Unit::Days, 7}));
    // Each rejected input breaks one rule: an unknown unit, a missing hour, a fractional count, a
    // quoted count, a value that isn't an object, or text that isn't JSON.
    for (const QByteArray &json : {QByteArrayLiteral(R"({"every":1,"unit":"months","hour":10})"),
                                  QByteArrayLiteral(R"({"every":1,"unit":"days"})"),
                                  QByteArrayLiteral(R"({"every":1.5,"unit":"days","hour":10})"),
                                  QByteArrayLiteral(R"({"every":"1","unit":"days","hour":10})"),
                                  QByteArrayLiteral("[1]"), QByteArrayLiteral("not json")})
        EXPECT_EQ(Schedule::decoded(json), std::nullopt) << json.constData();
}

TEST_F(ScheduleSettings, StoredValuesReadBackInTheNextProcess)
{
    // A fresh store reads the defaults: the download log and thumbnails, the default schedule,
    // nothing kept and no last run.
    EXPECT_EQ(items(*m_defaults), (QSet<Item>{Item::DownloadLog, Item::Thumbnails}));
    EXPECT_EQ(schedule(*m_defaults), Schedule{});
    EXPECT_EQ(keep(*m_defaults), Keep::Nothing);
    EXPECT_EQ(lastRun(*m_defaults), std::nullopt);

    setItems({Item::Thumbnails, Item::DownloadLog, Item::BrowserHistory}, *m_defaults, Session::Real);
    setSchedule({6, Unit::Hours, 3}, *m_defaults, Session::Real);
    setKeep(Keep::Week, *m_defaults, Session::Real);
    // Items are stored as a list of names sorted alphabetically, whatever order the set arrived
    // in. The schedule is stored as the same JSON bytes that encoded() produces.
    EXPECT_EQ(m_defaults->value(QString::fromUtf16(Key::items)).toStringList(),
              (QStringList{u"browserHistory"_s, u"downloadLog"_s, u"thumbnails"_s}));
    EXPECT_EQ(m_defaults->value(QString::fromUtf16(Key::schedule)).toByteArray(),
              QByteArrayLiteral(R"({"every":6,"unit":"hours","hour":3})"));

    // The second store reads only what reached the file, so all three values must come back
    // through it.
    const auto next = reopened();
    EXPECT_EQ(items(*next), (QSet<Item>{Item::Thumbnails, Item::DownloadLog, Item::BrowserHistory}));
    EXPECT_EQ(schedule(*next), (Schedule{6, Unit::Hours, 3}));
    EXPECT_EQ(keep(*next), Keep::Week);

    setItems({Item::SavedWindows}, *m_defaults, Session::Real);
    EXPECT_EQ(items(*reopened()), QSet<Item>{Item::SavedWindows});

    // No item chosen stays no item, not the default items.
    setItems({}, *m_defaults, Session::Real);
    EXPECT_EQ(items(*m_defaults), QSet<Item>{});
    // The key is written even for an empty set, so an empty choice is not read back as the
    // defaults.
    EXPECT_TRUE(reopened()->contains(QString::fromUtf16(Key::items)));
    EXPECT_EQ(items(*reopened()), QSet<Item>{});
}

TEST_F(ScheduleSettings, UnreadableValuesFallBack)
{
    // Each value is unreadable in its own way. An unknown item name is dropped while the known one
    // stays, and every other value falls back to its default.
    m_defaults->setValue(QString::fromUtf16(Key::items), QStringList{u"thumbnails"_s, u"foo"_s});
    m_defaults->setValue(QString::fromUtf16(Key::schedule), QByteArrayLiteral(R"({"every":1,"unit":"months","hour":1})"));
    m_defaults->setValue(QString::fromUtf16(Key::keep), 3);
    m_defaults->setValue(QString::fromUtf16(Key::lastRun), u"yesterday"_s);
    EXPECT_EQ(items(*m_defaults), QSet<Item>{Item::Thumbnails});
    EXPECT_EQ(schedule(*m_defaults), Schedule{});
    EXPECT_EQ(keep(*m_defaults), Keep::Nothing);
    EXPECT_EQ(lastRun(*m_defaults), std::nullopt);

    // A schedule has to be stored as bytes: the same valid JSON stored as a string still falls
    // back to the default.
    m_defaults->setValue(QString::fromUtf16(Key::schedule), u"{\"every\":2,\"unit\":\"days\",\"hour\":1}"_s);
    EXPECT_EQ(schedule(*m_defaults), Schedule{}) << "text is not data";
}

TEST_F(ScheduleSettings, ADemoSessionStoresNothing)
{
    setItems({Item::Thumbnails}, *m_defaults, Session::Real);
    setSchedule({2, Unit::Days, 8}, *m_defaults, Session::Real);
    setKeep(Keep::Day, *m_defaults, Session::Real);

    // Each demo value differs from the real value written just above, so any of them reaching the
    // file would show up in the reopened store.
    setItems({Item::BrowserCaches, Item::WhereFroms}, *m_defaults, Session::Demo);
    setSchedule({1, Unit::Hours, 0}, *m_defaults, Session::Demo);
    setKeep(Keep::Month, *m_defaults, Session::Demo);

    const auto next = reopened();
    EXPECT_EQ(items(*next), QSet<Item>{Item::Thumbnails});
    EXPECT_EQ(schedule(*next), (Schedule{2, Unit::Days, 8}));
    EXPECT_EQ(keep(*next), Keep::Day);
}
