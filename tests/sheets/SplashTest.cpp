/*
 * Tests for the daily splash and for the welcome sheet that follows it at launch. Each launch
 * builds a LaunchSequence over a shown test window, a Defaults store backed by an INI file in a
 * temporary folder, and a clock fixed at one instant in UTC. windowShown() then decides whether to
 * show the splash. The last splash day and the seen-welcome flag persist in that store across
 * launches within one test, which is how the once-a-day and until-dismissed rules are tested.
 * Welcome requests are counted to check that the welcome comes only after the splash ends.
 */
#include "fixtures/WaitFor.h"
#include "window/LaunchSequence.h"
#include "sheets/Splash.h"
#include "sheets/SplashView.h"
#include "platform/Defaults.h"

#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString lastDay = QStringLiteral("lastSplashDay");
const QString seenWelcome = QStringLiteral("hasSeenWelcome");

// Year and month are fixed so the cases differ only in day, hour and minute.
QDateTime at(int day, int hour, int minute, const QTimeZone &zone = QTimeZone::utc())
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute), zone);
}

class SplashFixture : public testing::Test
{
protected:
    SplashFixture()
        : defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat))
    {
        window.resize(800, 500);
        window.show();
    }

    // A launch of the window at `now`; the splash stays until the test ends it unless told otherwise.
    std::unique_ptr<LaunchSequence> launch(const QDateTime &now, Splash::Timing timing = {.splash = 1h, .fade = 1ms})
    {
        auto sequence = std::make_unique<LaunchSequence>(
            &window, defaults, Splash::Clock{.now = [now] { return now; }, .zone = QTimeZone::utc()}, timing);
        // Clearing the parent leaves the returned unique_ptr as the sequence's only owner.
        sequence->setParent(nullptr);
        QObject::connect(sequence.get(), &LaunchSequence::welcomeRequested, [this] { ++welcomeRequests; });
        sequence->windowShown();
        return sequence;
    }

    QTemporaryDir dir;
    Defaults defaults;
    QWidget window;
    int welcomeRequests = 0;
};

TEST(SplashDue, ByCalendarDayInTheGivenZone)
{
    QTemporaryDir dir;
    Defaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat));
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone plusTwo(2 * 3600);
    struct Case
    {
        const char *name;
        QVariant stored;
        QDateTime now;
        QTimeZone zone;
        bool due;
    };
    // The day is compared by calendar date in the given zone, not by a 24-hour gap, and any change
    // of date in either direction makes it due. The stored text and number are not taken as dates.
    // In the last case, 23:30 and 00:30 UTC become 01:30 and 02:30 on day 7 at UTC+2, the same
    // date, so the splash is not due. In UTC the same instants fall on days 6 and 7, so it is due.
    const Case cases[] = {
        {"nothing stored", QVariant(), at(6, 9, 0), utc, true},
        {"text instead of a date", QStringLiteral("2024-05-06T09:00:00Z"), at(6, 9, 0), utc, true},
        {"number instead of a date", 1715000000, at(6, 9, 0), utc, true},
        {"earlier the same day", at(6, 9, 0), at(6, 18, 0), utc, false},
        {"later the same day", at(6, 18, 0), at(6, 9, 0), utc, false},
        {"a minute before midnight", at(5, 23, 59), at(6, 0, 1), utc, true},
        {"tomorrow, clock set back", at(7, 9, 0), at(6, 9, 0), utc, true},
        {"two days apart in UTC", at(6, 23, 30), at(7, 0, 30), utc, true},
        {"one day two hours east", at(6, 23, 30), at(7, 0, 30), plusTwo, false},
    };
    for (const Case &c : cases) {
        // An invalid QVariant marks the case with nothing stored, so the key is removed rather
        // than written.
        if (c.stored.isValid())
            defaults.setValue(lastDay, c.stored);
        else
            defaults.remove(lastDay);
        EXPECT_EQ(Splash::isDue(defaults, c.now, c.zone), c.due) << c.name;
    }
}

TEST_F(SplashFixture, FirstLaunchShowsSplashThenWelcome)
{
    auto first = launch(at(6, 9, 0));
    ASSERT_TRUE(first->isSplashShown());
    ASSERT_NE(first->splashView(), nullptr);
    EXPECT_EQ(first->splashView()->geometry(), window.rect());
    // The day is recorded when the splash appears, not when it ends.
    EXPECT_EQ(defaults.dateValue(lastDay), at(6, 9, 0));
    EXPECT_EQ(welcomeRequests, 0) << "the welcome waits for the splash";

    first->endSplash();
    EXPECT_FALSE(first->isSplashShown());
    EXPECT_EQ(welcomeRequests, 1);
    // The timer or a click coming second changes nothing.
    first->endSplash();
    EXPECT_EQ(welcomeRequests, 1);
    // Ending the splash asks for the welcome but does not mark it seen; only welcomeDismissed does
    // that, as the next test shows.
    EXPECT_FALSE(defaults.boolValue(seenWelcome));
    // The faded splash goes away and lets clicks through again.
    EXPECT_TRUE(waitFor([&] { return first->splashView() == nullptr; }));
}

TEST_F(SplashFixture, OncePerCalendarDayAndWelcomeUntilDismissed)
{
    launch(at(6, 9, 0))->endSplash();
    ASSERT_EQ(welcomeRequests, 1);

    // Later the same day: no splash, the welcome at once.
    auto sameDay = launch(at(6, 23, 0));
    EXPECT_FALSE(sameDay->isSplashShown());
    // Same day with the welcome not yet dismissed: no splash, and windowShown asks for the welcome
    // at once.
    EXPECT_EQ(welcomeRequests, 2);
    sameDay->welcomeDismissed();
    EXPECT_TRUE(defaults.boolValue(seenWelcome));

    // The next day: the splash again, then nothing.
    auto nextDay = launch(at(7, 8, 0));
    EXPECT_TRUE(nextDay->isSplashShown());
    nextDay->endSplash();
    // The welcome was already dismissed, so ending the next day's splash asks for nothing.
    EXPECT_EQ(welcomeRequests, 2);
    EXPECT_EQ(defaults.dateValue(lastDay), at(7, 8, 0));

    // Still the same day: neither.
    auto again = launch(at(7, 20, 0));
    EXPECT_FALSE(again->isSplashShown());
    EXPECT_EQ(welcomeRequests, 2);
}

TEST_F(SplashFixture, TimerOrClickEndsTheSplash)
{
    auto timed = launch(at(6, 9, 0), {.splash = 1ms, .fade = 1ms});
    EXPECT_TRUE(waitFor([&] { return !timed->isSplashShown(); }));
    EXPECT_EQ(welcomeRequests, 1);

    // Removing the stored day makes the splash due without relying on the change of date.
    defaults.remove(lastDay);
    auto clicked = launch(at(7, 9, 0));
    ASSERT_TRUE(clicked->isSplashShown());
    SplashView *splash = clicked->splashView();
    const QPointF inside(10, 10);
    // Only a release event is sent; with no press before it, it still ends the splash.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, splash->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(splash, &release);
    EXPECT_FALSE(clicked->isSplashShown());
    EXPECT_EQ(welcomeRequests, 2);
}

TEST_F(SplashFixture, VolatileValuesHideBothForCaptures)
{
    // Storing a seen welcome and today's date as volatile values makes the launch show neither the
    // splash nor the welcome.
    defaults.setVolatileValue(seenWelcome, true);
    defaults.setVolatileValue(lastDay, at(6, 7, 0));
    auto capture = launch(at(6, 9, 0));
    EXPECT_FALSE(capture->isSplashShown());
    EXPECT_EQ(welcomeRequests, 0);
}

TEST_F(SplashFixture, SplashFollowsTheWindowsSize)
{
    auto sequence = launch(at(6, 9, 0));
    window.resize(1000, 640);
    // The splash is resized at once with the window, without any event processing in between.
    EXPECT_EQ(sequence->splashView()->size(), QSize(1000, 640));
}

} // namespace
