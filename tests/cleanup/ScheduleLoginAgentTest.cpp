/*
 * Tests that turn the login agent on and off and read its status, with launchctl replaced by
 * FakeTools, which record each call's arguments. turnOn boots out the -daily, -weekly and current
 * labels, then deletes the earlier agent file. It writes the current plist under the temporary
 * home's Library/LaunchAgents and bootstraps it into gui/<uid>. A refused bootstrap removes that
 * plist again unless launchd lists the label as disabled. agentStatus calls only print commands
 * and also requires that the program named in the plist exists. A Demo session makes no launchctl
 * call and writes no file.
 */
#include "platform/PropertyList.h"
#include "cleanup/ScheduledCleanup.h"
#include "fakes/FakeLaunchctl.h"
#include "fakes/FakeTools.h"
#include "fixtures/ScaledToolLimits.h"
#include "fixtures/TempHome.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;
using ScheduledCleanup::AgentStatus;

namespace {

class ScheduleLoginAgent : public testing::Test
{
protected:
    // Path of an agent file inside the temporary home's LaunchAgents folder.
    QString agentFile(const QString &name) const { return home.path(u"Library/LaunchAgents/"_s + name); }
    // launchctl names a service as its domain, a slash, and its label.
    static QString target(const QString &label) { return domain() + u'/' + label; }
    // The per-user GUI domain uses this process's real user ID.
    static QString domain() { return u"gui/"_s + QString::number(getuid()); }
    // An agent naming `program`, as an earlier turn-on left it.
    void writeAgent(const QString &program) const
    {
        // A minimal plist with the current label and two program arguments; %1 takes the program
        // path.
        const QString agent = uR"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Label</key><string>com.pellowin.vellumark.cleanup</string>
<key>ProgramArguments</key><array><string>%1</string><string>--scheduled-cleanup</string></array></dict></plist>)"_s;
        Fixture::writeFile(agentFile(u"com.pellowin.vellumark.cleanup.plist"_s), agent.arg(program).toUtf8());
    }

    TempHome home;
    FakeTools tools;
};

const QString kCurrent = u"com.pellowin.vellumark.cleanup"_s;

} // namespace

TEST_F(ScheduleLoginAgent, TurningOnRemovesEarlierAgentsAndRegistersTheCurrentOne)
{
    // The plain fake accepts every launchctl call and records its arguments.
    tools.fake(Tool::Launchctl);
    // An earlier agent file that turning on must delete.
    Fixture::writeFile(agentFile(u"com.pellowin.vellumark.cleanup-daily.plist"_s), "<plist/>");

    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), std::nullopt);

    const QString plist = agentFile(kCurrent + u".plist"_s);
    // Every known label is booted out before the bootstrap, including labels that have no file.
    // The new plist is loaded last.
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
    // The written plist carries a positive StartInterval in seconds, so launchd starts the program
    // on a repeat.
    EXPECT_GT(agent->value(u"StartInterval"_s).toInt(), 0);
}

TEST_F(ScheduleLoginAgent, ARefusalReachesTheCallerAndLeavesNoAgentBehind)
{
    // Only bootstrap fails, exiting with 5. Its standard error comes back to the caller as the
    // error text.
    tools.fakeScript(Tool::Launchctl, uR"(if [ "$1" = bootstrap ]; then
  echo "Bootstrap failed: 5: Input/output error" >&2
  exit 5
fi
exit 0)"_s);
    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), u"Bootstrap failed: 5: Input/output error"_s);
    // After the refusal, the plist just written is removed again.
    EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));

    // With no launchctl at all, turning on returns a non-empty error and the status reads as not
    // registered.
    tools.missing(Tool::Launchctl);
    const std::optional<QString> error = ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(ScheduledCleanup::agentStatus(), AgentStatus::NotRegistered);
}

TEST_F(ScheduleLoginAgent, TurningOffUnregistersEveryAgentAndIgnoresErrors)
{
    // Every call exits with 3 and an error message, yet turnOff goes on.
    tools.fake(Tool::Launchctl, {}, 3, u"Boot-out failed: 3: No such process"_s);
    Fixture::writeFile(agentFile(kCurrent + u".plist"_s), "<plist/>");

    ScheduledCleanup::turnOff(ScheduledCleanup::Session::Real);

    const QList<QStringList> calls = tools.calls(Tool::Launchctl);
    // One bootout for each of the three labels, with the current label last.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.last(), (QStringList{u"bootout"_s, target(kCurrent)}));
    EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));
}

// On only while launchctl knows the agent and the program it starts is still there: a copy of the
// program that was moved or deleted since leaves an agent that starts nothing.
TEST_F(ScheduleLoginAgent, StatusComesFromLaunchctlAndTheAgentsProgram)
{
    // With launchctl accepting everything, the status rests on the disabled list and on the
    // program's file.
    tools.fake(Tool::Launchctl);
    const QString plist = agentFile(kCurrent + u".plist"_s);
    const QString moved = home.path(u"Downloads/Vellumark.app/Contents/MacOS/Vellumark"_s);
    Fixture::writeFile(moved, "");
    writeAgent(moved);
    EXPECT_EQ(ScheduledCleanup::agentStatus(), AgentStatus::Enabled);
    // The status first asks for the disabled list of the domain, then prints the job.
    EXPECT_EQ(tools.calls(Tool::Launchctl),
              (QList<QStringList>{{u"print-disabled"_s, domain()}, {u"print"_s, target(kCurrent)}}));

    QFile::remove(moved);
    // The plist still names the deleted program, so the status drops to not registered.
    EXPECT_EQ(ScheduledCleanup::agentStatus(), AgentStatus::NotRegistered) << "launchctl still knows the label";

    // Turning on again writes where the program runs from now.
    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), std::nullopt);
    const std::optional<QVariantMap> written = PropertyList::readDictionary(plist);
    ASSERT_TRUE(written);
    // The rewritten plist names the running test binary's own path.
    EXPECT_EQ(written->value(u"ProgramArguments"_s).toList().value(0).toString(),
              QCoreApplication::applicationFilePath());
    EXPECT_EQ(ScheduledCleanup::agentStatus(), AgentStatus::Enabled);

    // When print exits with 113, launchd does not know the job, so the status is not registered.
    tools.fake(Tool::Launchctl, {}, 113, u"Could not find service"_s);
    EXPECT_EQ(ScheduledCleanup::agentStatus(), AgentStatus::NotRegistered);
    QFile::remove(plist);
    tools.fake(Tool::Launchctl);
    // Even when launchctl succeeds, a missing plist means not registered.
    EXPECT_EQ(ScheduledCleanup::agentStatus(), AgentStatus::NotRegistered) << "no agent file";
}

// An agent the user has not approved, or has switched off, in Login Items stays on launchd's list
// of disabled services of the session, by its exact label; that wins over the job launchd knows.
TEST_F(ScheduleLoginAgent, TheStatusReadsLaunchdsListOfDisabledServices)
{
    // An unrelated disabled label, to show that only the exact current label counts.
    const QString other = disabledEntry(u"com.apple.ScreenReaderUIServer"_s, u"disabled"_s);
    const struct
    {
        const char *name;
        FakeLaunchd launchd;
        bool programThere;
        AgentStatus expected;
    } cases[] = {
        {"listed as disabled", {other + disabledEntry(kCurrent, u"disabled"_s)}, true, AgentStatus::RequiresApproval},
        {"listed as true, as older systems say", {disabledEntry(kCurrent, u"true"_s)}, true,
         AgentStatus::RequiresApproval},
        {"listed as disabled, launchd knows no job", {disabledEntry(kCurrent, u"disabled"_s), false, false}, true,
         AgentStatus::RequiresApproval},
        {"listed as enabled", {other + disabledEntry(kCurrent, u"enabled"_s)}, true, AgentStatus::Enabled},
        {"listed as false", {disabledEntry(kCurrent, u"false"_s)}, true, AgentStatus::Enabled},
        {"not listed", {other}, true, AgentStatus::Enabled},
        {"an earlier agent listed as disabled",
         {disabledEntry(u"com.pellowin.vellumark.cleanup-daily"_s, u"disabled"_s)}, true, AgentStatus::Enabled},
        {"enabled, launchd knows no job", {disabledEntry(kCurrent, u"enabled"_s), false, false}, true,
         AgentStatus::NotRegistered},
        {"a listing that never ends", {disabledEntry(kCurrent, u"disabled"_s), true}, true, AgentStatus::Enabled},
        {"the program gone", {disabledEntry(kCurrent, u"disabled"_s)}, false, AgentStatus::NotRegistered},
    };
    // The time limit for launchctl reads is scaled to 500 ms, so the never-ending listing is cut
    // off quickly. In that case the status reads as enabled.
    const ScaledToolLimits scaled{ToolUse::LaunchctlRead, std::chrono::milliseconds(500)};
    const QString program = home.path(u"Applications/Vellumark.app/Contents/MacOS/Vellumark"_s);
    // The plist names this program path, whose file each case then creates or removes.
    writeAgent(program);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.programThere)
            Fixture::writeFile(program, "");
        else
            QFile::remove(program);
        // Each case gets a fresh fake, so only that case's calls are checked.
        FakeTools launchctl;
        fakeLaunchctl(launchctl, c.launchd);
        EXPECT_EQ(ScheduledCleanup::agentStatus(), c.expected);
        // Only read: the user's switch in Login Items is theirs to change.
        for (const QStringList &call : launchctl.calls(Tool::Launchctl))
            EXPECT_TRUE(call.value(0).startsWith(u"print"_s)) << call.join(u' ').toStdString();
    }
}

// launchd refuses to load a disabled agent, yet the registration stands and waits for the user;
// any other refusal leaves nothing behind.
TEST_F(ScheduleLoginAgent, TurningOnKeepsAnAgentThatWaitsForApproval)
{
    const struct
    {
        const char *name;
        FakeLaunchd launchd;
        std::optional<QString> error;
        AgentStatus status;
    } cases[] = {
        {"refused and listed as disabled", {disabledEntry(kCurrent, u"disabled"_s), false, false, true}, std::nullopt,
         AgentStatus::RequiresApproval},
        {"refused, an earlier agent listed as disabled",
         {disabledEntry(u"com.pellowin.vellumark.cleanup-daily"_s, u"disabled"_s), false, false, true},
         u"Bootstrap failed: 5: Input/output error"_s, AgentStatus::NotRegistered},
        {"refused and listed as enabled", {disabledEntry(kCurrent, u"enabled"_s), false, false, true},
         u"Bootstrap failed: 5: Input/output error"_s, AgentStatus::NotRegistered},
    };
    // Each case ends with turnOff, which removes the plist before the next case starts.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fakeLaunchctl(tools, c.launchd);
        EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), c.error);
        // The plist stays exactly when turnOn reports no error.
        EXPECT_EQ(QFile::exists(agentFile(kCurrent + u".plist"_s)), !c.error.has_value());
        EXPECT_EQ(ScheduledCleanup::agentStatus(), c.status);
        ScheduledCleanup::turnOff(ScheduledCleanup::Session::Real);
        EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));
    }
}

TEST_F(ScheduleLoginAgent, ADemoSessionRegistersNothing)
{
    tools.fake(Tool::Launchctl);
    // The Demo session returns no error, yet makes no call and writes no file.
    EXPECT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Demo), std::nullopt);
    ScheduledCleanup::turnOff(ScheduledCleanup::Session::Demo);
    EXPECT_TRUE(tools.calls(Tool::Launchctl).isEmpty());
    EXPECT_FALSE(QFile::exists(agentFile(kCurrent + u".plist"_s)));
}
