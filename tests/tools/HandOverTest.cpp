/*
 * Tests the hand-over checks against canned tool output. Each case installs answers or absences
 * for defaults, system_profiler and tmutil in FakeTools, calls HandOver::statuses, and compares
 * the status under each key. The three parsers also get odd output directly. A last test checks
 * the fixed step list: its order, which step is optional, and where each action leads.
 */
#include "fakes/FakeTools.h"
#include "tools/HandOver.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using Kind = HandOverStatus::Kind;

// ReadingsOfOddOutput shows that any text containing AccountID, in exactly that case, reads as
// signed in, so the other fields are not what decides.
const QString kSignedIn = uR"((
        {
        AccountAlternateDSID = 001234;
        AccountDSID = 1234567890;
        AccountDescription = iCloud;
        AccountID = "ann@example.com";
        DisplayName = "Ann Example";
        LoggedIn = 1;
    }
))"_s;
// Paired with exit status 1 in the signed-out case; having no AccountID, it reads as signed out.
const QString kSignedOut = u"\n2026-12-14 09:12:01.123 defaults[812:10203] \nThe domain/default pair of "
                           u"(MobileMeAccounts, Accounts) does not exist\n"_s;
const QString kNoDevices = uR"({"SPBluetoothDataType":[{"controller_properties":{"controller_address":"AA:BB"}}]})"_s;
// Connected and not-connected devices both count as paired, giving 3 paired; the controller's own
// address is not counted.
const QString kThreeDevices = uR"({"SPBluetoothDataType":[{
  "controller_properties":{"controller_address":"AA:BB"},
  "device_connected":[{"Magic Keyboard":{"device_address":"01"}},{"AirPods":{"device_address":"02"}}],
  "device_not_connected":[{"Magic Mouse":{"device_address":"03"}}]}]})"_s;
// A Name line marks a configured destination, read as a note to check the last backup rather than
// a step to do.
const QString kBackupDisk = u"====================================================\nName          : Backup\n"
                            u"Kind          : Local\nMount Point   : /Volumes/Backup\nID            : 12AB\n"_s;
const QString kNoBackupDisk = u"tmutil: No destinations configured.\n"_s;

// One tool's answer: no output makes install report the tool as missing, otherwise output and exit
// status are faked.
struct FakeTool
{
    std::optional<QString> output;  // nothing: the tool is missing
    int status = 0;
};

void install(FakeTools &tools, Tool tool, const FakeTool &fake)
{
    if (!fake.output)
        tools.missing(tool);
    else
        tools.fake(tool, *fake.output, fake.status);
}

} // namespace

TEST(HandOver, TheChecksReadTheToolsAsTheyAnswer)
{
    // A default HandOverStatus is what a check that learned nothing returns, as the all-missing
    // row expects for every key.
    struct Case
    {
        FakeTool defaults;
        FakeTool profiler;
        FakeTool tmutil;
        HandOverStatus icloud;
        HandOverStatus bluetooth;
        HandOverStatus backup;
    };
    const Case cases[] = {
        {{kSignedIn}, {kThreeDevices}, {kBackupDisk},
         {Kind::toDo, u"Signed in"_s}, {Kind::toDo, u"3 paired"_s},
         {Kind::note, u"Backup disk set up; check the last backup finished"_s}},
        // A signed-out Mac's defaults prints an error and fails: that is its answer.
        {{kSignedOut, 1}, {kNoDevices}, {kNoBackupDisk, 1},
         {Kind::done, u"Signed out"_s}, {Kind::done, u"None paired"_s}, {Kind::toDo, u"No backup disk set up"_s}},
        // Tools that cannot be started checked nothing.
        {{}, {}, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        FakeTools tools;
        install(tools, Tool::Defaults, c.defaults);
        install(tools, Tool::SystemProfiler, c.profiler);
        install(tools, Tool::Tmutil, c.tmutil);
        // The result is a QMap, so its keys come back sorted and backup comes first.
        const QMap<QString, HandOverStatus> statuses = HandOver::statuses();
        EXPECT_EQ(statuses.keys(), (QStringList{u"backup"_s, u"bluetooth"_s, u"icloud"_s}));
        EXPECT_EQ(statuses.value(u"icloud"_s), c.icloud) << c.icloud.text.toStdString();
        EXPECT_EQ(statuses.value(u"bluetooth"_s), c.bluetooth) << c.bluetooth.text.toStdString();
        EXPECT_EQ(statuses.value(u"backup"_s), c.backup) << c.backup.text.toStdString();
        // Arguments are checked only where the tools exist; in the all-missing row nothing ran
        // with arguments to compare.
        if (c.defaults.output) {
            EXPECT_EQ(tools.calls(Tool::Defaults),
                      (QList<QStringList>{{u"read"_s, u"MobileMeAccounts"_s, u"Accounts"_s}}));
            EXPECT_EQ(tools.calls(Tool::SystemProfiler),
                      (QList<QStringList>{{u"SPBluetoothDataType"_s, u"-json"_s}}));
            EXPECT_EQ(tools.calls(Tool::Tmutil), (QList<QStringList>{{u"destinationinfo"_s}}));
        }
    }
}

TEST(HandOver, ReadingsOfOddOutput)
{
    // AccountID inside another word still counts as signed in; empty output and a lowercase match
    // are signed out.
    const std::pair<QString, HandOverStatus> accounts[] = {
        {u"NotAccountIDs"_s, {Kind::toDo, u"Signed in"_s}},
        {QString(), {Kind::done, u"Signed out"_s}},
        {u"accountid"_s, {Kind::done, u"Signed out"_s}},
    };
    for (const auto &[output, status] : accounts)
        EXPECT_EQ(HandOver::appleAccount(output), status) << output.toStdString();

    // Output that isn't JSON, lacks the SPBluetoothDataType array, or whose first controller has
    // no device list gives the empty status. Entries are counted without checking their type. In
    // the last row the first controller's list is not an array, and the second controller's two
    // entries are not counted.
    const std::pair<QString, HandOverStatus> devices[] = {
        {u"not json"_s, {}},
        {u"{}"_s, {}},
        {u"[]"_s, {}},
        {uR"({"SPBluetoothDataType":[]})"_s, {}},
        {uR"({"SPBluetoothDataType":{}})"_s, {}},
        {uR"({"SPBluetoothDataType":[{}, 3]})"_s, {}},
        {uR"({"SPBluetoothDataType":[{"device_connected":[1]}]})"_s, {Kind::toDo, u"1 paired"_s}},
        {uR"({"SPBluetoothDataType":[{"device_connected":{"a":1}}, {"device_connected":[1,2]}]})"_s,
         {Kind::done, u"None paired"_s}},
    };
    for (const auto &[json, status] : devices)
        EXPECT_EQ(HandOver::bluetooth(json), status) << json.toStdString();

    // The no-destinations message wins over a Name line in the same output; a lowercase name line
    // and empty output both give the empty status.
    const std::pair<QString, HandOverStatus> backups[] = {
        {u"No destinations configured\nName : x"_s, {Kind::toDo, u"No backup disk set up"_s}},
        {u"name : x"_s, {}},
        {QString(), {}},
    };
    for (const auto &[output, status] : backups)
        EXPECT_EQ(HandOver::timeMachine(output), status) << output.toStdString();
}

TEST(HandOver, SevenStepsInOrderWithTheirActions)
{
    const QList<HandOverStep> &steps = HandOver::steps();
    QStringList ids;
    for (const HandOverStep &step : steps)
        ids.append(step.id);
    // The action checks below rely on this order: steps[0] is backup and steps[6] is erase.
    EXPECT_EQ(ids, (QStringList{u"backup"_s, u"music"_s, u"messages"_s, u"icloud"_s, u"bluetooth"_s, u"cleanup"_s,
                                u"erase"_s}));
    for (const HandOverStep &step : steps) {
        EXPECT_EQ(step.optional, step.id == u"cleanup") << step.id.toStdString();
        EXPECT_EQ(std::holds_alternative<HandOverStep::Wizard>(step.action), step.id == u"cleanup");
        EXPECT_FALSE(step.title.isEmpty() || step.why.isEmpty() || step.how.isEmpty() || step.actionLabel.isEmpty());
    }
    EXPECT_EQ(std::get<HandOverStep::Open>(steps[6].action).url, HandOver::eraseAssistant());
    // The erase step opens the app by its local path; the backup step opens the Time Machine
    // settings pane by URL.
    EXPECT_EQ(HandOver::eraseAssistant().toLocalFile(), u"/System/Library/CoreServices/Erase Assistant.app"_s);
    EXPECT_EQ(std::get<HandOverStep::Open>(steps[0].action).url.toString(),
              u"x-apple.systempreferences:com.apple.Time-Machine-Settings.extension"_s);
    EXPECT_EQ(steps[6].actionLabel, u"Open Erase Assistant…"_s);
}
