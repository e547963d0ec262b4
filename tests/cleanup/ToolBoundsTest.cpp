#include "cleanup/Cleaner.h"
#include "cleanup/ScheduledCleanup.h"
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/Printable.h"
#include "fixtures/ScaledToolLimits.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QSettings>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Every tool of a case is a stand-in that never exits; each call still returns, with the failure
// its tool gives when it fails, once the bounds of the tools it waited for have passed.
struct Case
{
    const char *name;
    QList<Tool> stuck;
    bool onWorker;                  // else on the test's own thread, as the window's thread runs it
    std::function<QString(CleanupHome &, Defaults &)> call;  // what it gave
    QString expected;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const QString kChangeFailed = u"The change couldn't be made."_s;

const Case kCases[] = {
    // Two earlier agents and the current one booted out, then the bootstrap: each waits its bound.
    {"TurningTheScheduleOn", {Tool::Launchctl}, false,
     [](CleanupHome &, Defaults &) { return ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real).value_or(u"on"_s); },
     kChangeFailed},
    {"ACleanUp", {Tool::Qlmanage}, true,
     [](CleanupHome &home, Defaults &) {
         const CleanupPlan plan{.title = u"Thumbnails"_s, .steps = {Step::ResetThumbnails{}}};
         const Cleaner::Outcome outcome = home.cleaner().perform({plan});
         return outcome.failed.join(u" | "_s);
     },
     u"Thumbnails: "_s + kChangeFailed},
    {"TheScheduledRun", {Tool::Mdfind, Tool::Qlmanage}, false,
     [](CleanupHome &home, Defaults &defaults) {
         using namespace ScheduledCleanup;
         setItems({Item::WhereFroms, Item::Thumbnails}, defaults, Session::Real);
         setSchedule({1, Unit::Hours, 0}, defaults, Session::Real);
         runHeadless(home.cleaner(), defaults, QDateTime::currentDateTimeUtc());
         return lastResult(defaults).value_or(QString());
     },
     // The Spotlight query adds nothing, so the where-from plan finds no file and is done.
     u"Cleared 1 item. 1 couldn't be cleared; see the clean-up log."_s},
};

class ToolBounds : public testing::TestWithParam<Case>
{
protected:
    CleanupHome home;
    FakeTools tools;
    Defaults defaults{std::make_unique<QSettings>(home.path(u"defaults.ini"_s), QSettings::IniFormat)};
    // A minute's bound lasts a second; the others keep their proportions.
    const ScaledToolLimits scaled{ToolUse::Open, std::chrono::seconds(1)};
};

TEST_P(ToolBounds, ACallWhoseToolNeverExitsReturnsWithItsFailureOnceItsBoundsHavePassed)
{
    const Case &c = GetParam();
    for (const Tool tool : c.stuck)
        tools.fakeScript(tool, u"exec sleep 100000"_s);
    QString gave;
    if (c.onWorker) {
        QFuture<QString> work = QtConcurrent::run([&] { return c.call(home, defaults); });
        ASSERT_TRUE(waitFor([&] { return work.isFinished(); })) << "still waiting on the tool";
        gave = work.result();
    } else {
        gave = c.call(home, defaults);
    }
    // The stand-ins were started and waited for, not merely missing.
    for (const Tool tool : c.stuck)
        EXPECT_FALSE(tools.calls(tool).isEmpty()) << ToolPaths::defaultPath(tool).toStdString();
    EXPECT_EQ(gave, c.expected) << printable(gave);
}

INSTANTIATE_TEST_SUITE_P(StuckTools, ToolBounds, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

} // namespace
