#include "platform/PropertyList.h"
#include "cleanup/ScheduledCleanup.h"
#include "fakes/FakeTools.h"
#include "fixtures/TempHome.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class ScheduleLoginAgent : public testing::Test
{
protected:
    QString agentFile(const QString &name) const { return home.path(u"Library/LaunchAgents/"_s + name); }
    static QString target(const QString &label) { return domain() + u'/' + label; }
    static QString domain() { return u"gui/"_s + QString::number(getuid()); }

    TempHome home;
    FakeTools tools;
};

const QString kCurrent = u"com.pellowin.vellumark.cleanup"_s;

} // namespace

TEST_F(ScheduleLoginAgent, TurningOnRemovesEarlierAgentsAndRegistersTheCurrentOne)
{
    tools.fake(Tool::Launchctl);
    Fixture::writeFile(agentFile(u"com.pellowin.vellumark.cleanup-daily.plist"_s), "<plist/>");

    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), std::nullopt);

    const QString plist = agentFile(kCurrent + u".plist"_s);
    const QList<QStringList> expected = {
        {u"bootout"_s, target(u"com.pellowin.vellumark.cleanup-daily"_s)},
        {u"bootout"_s, target(u"com.pellowin.vellumark.cleanup-weekly"_s)},
        {u"bootout"_s, target(kCurrent)},
        {u"bootstrap"_s, domain(), plist},
    };
    EXPECT_EQ(tools.calls(Tool::Launchctl), expected);
    EXPECT_FALSE(QFile::exists(agentFile(u"com.pellowin.vellumark.cleanup-daily.plist"_s)));

    const std::optional<QVariantMap> agent = PropertyList::readDictionary(plist);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->value(u"Label"_s).toString(), kCurrent);
    const QVariantList arguments = agent->value(u"ProgramArguments"_s).toList();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments.at(1).toString(), u"--scheduled-cleanup"_s);
    EXPECT_GT(agent->value(u"StartInterval"_s).toInt(), 0);
}

TEST_F(ScheduleLoginAgent, ARefusalReachesTheCallerAndLeavesNoAgentBehind)
{
    tools.fakeScript(Tool::Launchctl, uR"(if [ "$1" = bootstrap ]; then
  echo "Bootstrap failed: 5: Input/output error" >&2
  exit 5
fi
exit 0)"_s);
    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), u"Bootstrap failed: 5: Input/output error"_s);
    EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));

    tools.missing(Tool::Launchctl);
    const std::optional<QString> error = ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_FALSE(ScheduledCleanup::isTurnedOn());
}

TEST_F(ScheduleLoginAgent, TurningOffUnregistersEveryAgentAndIgnoresErrors)
{
    tools.fake(Tool::Launchctl, {}, 3, u"Boot-out failed: 3: No such process"_s);
    Fixture::writeFile(agentFile(kCurrent + u".plist"_s), "<plist/>");

    ScheduledCleanup::turnOff(ScheduledCleanup::Session::Real);

    const QList<QStringList> calls = tools.calls(Tool::Launchctl);
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.last(), (QStringList{u"bootout"_s, target(kCurrent)}));
    EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));
}

// On only while launchctl knows the agent and the program it starts is still there: a copy of the
// program that was moved or deleted since leaves an agent that starts nothing.
TEST_F(ScheduleLoginAgent, StatusComesFromLaunchctlAndTheAgentsProgram)
{
    tools.fake(Tool::Launchctl);
    const QString plist = agentFile(kCurrent + u".plist"_s);
    const QString moved = home.path(u"Downloads/Vellumark.app/Contents/MacOS/Vellumark"_s);
    Fixture::writeFile(moved, "");
    const QString agent = uR"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Label</key><string>com.pellowin.vellumark.cleanup</string>
<key>ProgramArguments</key><array><string>%1</string><string>--scheduled-cleanup</string></array></dict></plist>)"_s;
    Fixture::writeFile(plist, agent.arg(moved).toUtf8());
    EXPECT_TRUE(ScheduledCleanup::isTurnedOn());
    EXPECT_EQ(tools.calls(Tool::Launchctl), (QList<QStringList>{{u"print"_s, target(kCurrent)}}));

    QFile::remove(moved);
    EXPECT_FALSE(ScheduledCleanup::isTurnedOn()) << "launchctl still knows the label";

    // Turning on again writes where the program runs from now.
    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), std::nullopt);
    const std::optional<QVariantMap> written = PropertyList::readDictionary(plist);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value(u"ProgramArguments"_s).toList().value(0).toString(),
              QCoreApplication::applicationFilePath());
    EXPECT_TRUE(ScheduledCleanup::isTurnedOn());

    tools.fake(Tool::Launchctl, {}, 113, u"Could not find service"_s);
    EXPECT_FALSE(ScheduledCleanup::isTurnedOn());
    QFile::remove(plist);
    tools.fake(Tool::Launchctl);
    EXPECT_FALSE(ScheduledCleanup::isTurnedOn()) << "no agent file";
}

TEST_F(ScheduleLoginAgent, ADemoSessionRegistersNothing)
{
    tools.fake(Tool::Launchctl);
    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Demo), std::nullopt);
    ScheduledCleanup::turnOff(ScheduledCleanup::Session::Demo);
    EXPECT_TRUE(tools.calls(Tool::Launchctl).isEmpty());
    EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));
}
