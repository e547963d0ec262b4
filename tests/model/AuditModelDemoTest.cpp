/*
 * Checks AuditModel in demo mode. A JSON-lines report is written to a temporary file, loaded with
 * DemoData::load and handed to the model with setDemo, and start() then replays it. The tests
 * cover the step names, when sections are published, labels marked cleared, stopping, the tool
 * actions that read the demo tables, ticks, and a simulated clean-up. The fixture fakes every
 * tool, so expectNoToolRan can show that nothing was run. It also compares the temporary home's
 * file tree before and after, to show that nothing was written there. A demo must be set before
 * audit() or any action is called.
 */
#include "model/AuditModel.h"
#include "fakes/FakeTools.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"
#include "tools/DemoTables.h"
#include "tools/RememberedAddresses.h"
#include "tools/WiFiNetworksPlan.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Three sections; the label "Cache" is in two of them and in an item line.
const QByteArray kReport = R"({"t":"meta","date":"2026-10-14 09:41","macos":"15.1","user":"demo"}
{"t":"section","title":"A"}
{"t":"row","label":"Cache","value":"12M","status":"found"}
{"t":"section","title":"B"}
{"t":"row","label":"History","value":"40 visits","status":"found"}
{"t":"row","label":"Cache","value":"3M","status":"found"}
{"t":"item","count":"1","text":"x","label":"Cache"}
{"t":"section","title":"C"}
{"t":"row","label":"Data","value":"blocked by macOS","status":"blocked"}
{"t":"done","needFullDiskAccess":true}
)";

// A demo model over test defaults, with every system tool faked so that any call is seen.
class AuditModelDemo : public testing::Test
{
protected:
    AuditModelDemo()
    {
        // Every enumerator from 0 through Tool::Open is faked, so a call to any of them is
        // recorded instead of being run.
        for (int tool = 0; tool <= int(Tool::Open); ++tool)
            tools.fake(Tool(tool));
    }

    // An empty report still gives a demo, with no report lines; the tests that only need the demo
    // tables use it this way.
    void demoFrom(const QByteArray &report)
    {
        const QString path = dir.filePath(u"demo-report.jsonl"_s);
        Fixture::writeFile(path, report);
        model.setDemo(DemoData::load(path));
    }
    void audit()
    {
        model.start();
        // All three conditions must hold, so sections are read only once the replay's task exists
        // and has finished.
        ASSERT_TRUE(waitFor([this] { return !model.isRunning() && model.runTask() && model.runTask()->isFinished(); }));
    }
    // Returns the first finding with this label in the named section, or nullptr; "Cache" is in
    // both A and B, so the section has to be matched as well.
    const Finding *finding(const QString &section, const QString &label) const
    {
        for (const ReportSection &s : model.sections()) {
            for (const Finding &f : s.findings) {
                if (s.title == section && f.label == label)
                    return &f;
            }
        }
        return nullptr;
    }
    void expectNoToolRan() const
    {
        // The tool number is streamed into the failure, so a failure names which tool was called.
        for (int tool = 0; tool <= int(Tool::Open); ++tool)
            EXPECT_TRUE(tools.calls(Tool(tool)).isEmpty()) << "tool " << tool;
    }

    TempHome home;
    FakeTools tools;
    QTemporaryDir dir;
    // Defaults are backed by an INI file inside the temporary directory, so each test starts from
    // empty settings.
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    // The cleaner is built for the temporary home, which lets the tests compare that tree before
    // and after.
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};

TEST_F(AuditModelDemo, ReplayFillsInSectionBySectionAndNeverAsksForAccess)
{
    demoFrom(kReport);
    QStringList steps;
    int published = 0;
    QObject::connect(&model, &AuditModel::currentStepChanged, &model, [&] { steps.append(model.currentStep()); });
    QObject::connect(&model, &AuditModel::sectionsChanged, &model, [&] { ++published; });
    const auto homeBefore = Fixture::tree(home.root());

    audit();

    // The steps go "Starting", then each section title as its line is replayed, then an empty
    // string when the replay ends.
    EXPECT_EQ(steps, (QStringList{u"Starting"_s, u"A"_s, u"B"_s, u"C"_s, QString()}));
    // A section is published when its line arrives, and once more at the end.
    EXPECT_EQ(published, 4) << "three section lines and the end";
    ASSERT_EQ(model.sections().size(), 3);
    EXPECT_EQ(model.sections().at(2).findings.size(), 1) << "the last section's rows come at the end";
    EXPECT_EQ(model.meta()->user, u"demo"_s);
    // The report sets needFullDiskAccess to true, yet the replay never asks for access.
    EXPECT_FALSE(model.needsFullDiskAccess());
    EXPECT_EQ(model.freeSpaceNow(), 212'400'000'000);
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // A demo audit is not compared with any saved audit, so no last audit date is set.
    EXPECT_EQ(model.lastAuditDate(), std::nullopt) << "not compared with any saved audit";
    expectNoToolRan();
    EXPECT_EQ(Fixture::tree(home.root()), homeBefore) << "nothing saved to the history";
}

TEST_F(AuditModelDemo, ClearedLabelsReplayAsGoneInEverySection)
{
    demoFrom(kReport);
    // The demo is copied, changed and set again, so the cleared labels apply to the same report.
    DemoData demo = *model.demo();
    demo.cleared = {u"Cache"_s};
    model.setDemo(demo);

    audit();

    // A cleared label replays as value "0" and status missing in each section that holds it, not
    // only the first.
    for (const QString &section : {u"A"_s, u"B"_s}) {
        const Finding *cache = finding(section, u"Cache"_s);
        ASSERT_TRUE(cache) << section.toStdString();
        EXPECT_EQ(cache->value, u"0"_s);
        EXPECT_EQ(cache->status, FindingStatus::missing);
    }
    // History in the same section keeps its value, so only the cleared labels change.
    EXPECT_EQ(finding(u"B"_s, u"Cache"_s)->items.size(), 1) << "an item line is applied unchanged";
    EXPECT_EQ(finding(u"B"_s, u"History"_s)->value, u"40 visits"_s);
}

TEST_F(AuditModelDemo, StopEndsTheReplayWithoutAMessage)
{
    demoFrom(kReport);
    model.start();
    // The replay is stopped once it has reached the first section.
    ASSERT_TRUE(waitFor([this] { return model.currentStep() == u"A"_s; }));
    model.stop();
    ASSERT_TRUE(waitFor([this] { return !model.isRunning() && model.runTask()->isFinished(); }));

    // Only section A has been published, and its row would have come with the next section line.
    EXPECT_EQ(model.sections().size(), 1) << "the report so far";
    EXPECT_TRUE(model.sections().at(0).findings.isEmpty()) << "its rows were still to come";
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // The demo free-space figure is set even on a stopped replay, and the step is cleared.
    EXPECT_EQ(model.freeSpaceNow(), 212'400'000'000);
    EXPECT_EQ(model.currentStep(), QString());
}

TEST_F(AuditModelDemo, ToolActionsReadTheDemoTablesWithoutTheClearedEntries)
{
    // An empty report is enough here, because these actions read only the demo tables.
    demoFrom({});
    DemoData demo = *model.demo();
    // Cleared entries for tables use the "wifi:" and "address:" prefixes, followed by the network
    // name or the address.
    demo.cleared = {u"wifi:Home"_s, u"address:"_s + DemoTables::addresses().at(1).address};
    model.setDemo(demo);

    model.findWiFiNetworks();
    model.readWiFiDates();
    model.loadRememberedAddresses();
    model.loadLocatedPhotos();
    model.findLeftovers();
    model.loadRemovableApps();
    // At once, without a worker.
    EXPECT_EQ(model.wifiInterface(), u"en0"_s);
    ASSERT_TRUE(model.wifiNetworks());
    // Nine networks remain once Home is cleared, and they are listed sorted.
    EXPECT_EQ(model.wifiNetworks()->size(), 9);
    EXPECT_FALSE(model.wifiNetworks()->contains(u"Home"_s));
    EXPECT_TRUE(std::is_sorted(model.wifiNetworks()->cbegin(), model.wifiNetworks()->cend()));
    // The join dates still hold ten entries; clearing Home removes it only from the network list.
    EXPECT_EQ(model.wifiLastJoined()->size(), 10);
    ASSERT_TRUE(model.rememberedAddresses());
    EXPECT_EQ(model.rememberedAddresses()->size(), 6);
    // With the table's second address cleared, the third moves up to index 1, and the table order
    // is otherwise kept.
    EXPECT_EQ(model.rememberedAddresses()->at(1).address, DemoTables::addresses().at(2).address) << "table order";
    EXPECT_TRUE(model.canReadAddresses());
    EXPECT_EQ(model.locatedPhotos(), DemoTables::photos());
    EXPECT_EQ(model.leftovers(), QList<Leftover>());
    EXPECT_EQ(model.removableApps(), QList<QUrl>());
    // Waiting for workers first means no late background call can slip past the check that no tool
    // ran.
    waitForWorkers();
    expectNoToolRan();
}

// A listing in demo mode leaves the ticks as they were, a forgotten or unknown name's among them.
TEST_F(AuditModelDemo, ListingsLeaveTheTicksAsTheyWere)
{
    demoFrom({});
    DemoData demo = *model.demo();
    const RememberedAddress forgotten = DemoTables::addresses().at(1);
    demo.cleared = {u"wifi:Home"_s, u"address:"_s + forgotten.address};
    model.setDemo(demo);
    // One network that is still listed is ticked beside a cleared name (Home) and an unknown name
    // (Nowhere).
    QStringList listed = DemoData::wifiLastJoined().keys();
    listed.removeAll(u"Home"_s);
    ASSERT_FALSE(listed.isEmpty());
    const QSet<QString> networks{u"Home"_s, u"Nowhere"_s, listed.first()};
    // The addresses mix the same kinds: the cleared one, an unknown one and one that is still
    // listed.
    const QSet<QString> addresses{forgotten.id(), u"nobody@example.com"_s, DemoTables::addresses().at(0).id()};
    model.setWifiSelection(networks);
    model.setAddressSelection(addresses);

    model.findWiFiNetworks();
    model.loadRememberedAddresses();
    ASSERT_TRUE(model.wifiNetworks());
    ASSERT_FALSE(model.wifiNetworks()->contains(u"Home"_s));
    ASSERT_TRUE(model.rememberedAddresses());
    EXPECT_EQ(model.wifiSelection(), networks);
    EXPECT_EQ(model.addressSelection(), addresses);
}

TEST_F(AuditModelDemo, SimulatedCleanUpClearsWhatItShowedAndTheNextReplayShowsItGone)
{
    // DemoData::load() without a path loads the full demo report used below.
    model.setDemo(DemoData::load());
    audit();
    model.findWiFiNetworks();
    model.loadRememberedAddresses();
    const QString ticked = DemoTables::addresses().at(0).address;
    // The tick uses RememberedAddress::fold of the address, the same form the plan below is built
    // from.
    model.setAddressSelection({RememberedAddress::fold(ticked)});
    model.setSelection(u"cleanup"_s);

    QList<CleanupPlan> plans = model.cleanupPlans().mid(0, 2);
    ASSERT_EQ(plans.size(), 2);
    // Giving the first plan 1000 bytes makes the clean-up's space figure checkable.
    plans[0].bytes = 1000;
    plans.append(WiFiNetworks::plan(u"en0"_s, {u"Home"_s, u"Studio 5G"_s}));
    plans.append(RememberedAddresses::plan({ticked}, home.root()));
    QSet<QString> selection;
    for (const CleanupPlan &plan : plans)
        selection.insert(plan.title);
    // "kept" matches no plan title; it checks that only the ticks of plans that were done are
    // removed.
    selection.insert(u"kept"_s);
    model.setCleanupSelection(selection);
    const auto homeBefore = Fixture::tree(home.root());

    model.performCleanup(plans);

    QStringList titles;
    for (const CleanupPlan &plan : plans)
        titles.append(plan.title);
    // The outcome lists every plan title as done, with nothing failed.
    EXPECT_EQ(model.cleanupOutcome(), (Cleaner::Outcome{titles, {}}));
    // Free space is the demo figure both before and after, and the third figure is the 1000 bytes
    // given to the first plan.
    EXPECT_EQ(model.cleanupSpace(), (CleanupSpace{212'400'000'000, 212'400'000'000, 1000}));
    EXPECT_EQ(model.cleanupSelection(), QSet<QString>{u"kept"_s});
    EXPECT_FALSE(model.wifiNetworks()->contains(u"Home"_s));
    EXPECT_FALSE(model.wifiNetworks()->contains(u"Studio 5G"_s));
    // The address plan clears its address, but the expected list still holds six entries.
    EXPECT_EQ(model.rememberedAddresses()->size(), 6);
    EXPECT_FALSE(model.isCleaning());
    EXPECT_EQ(model.selection(), u"cleanup"_s);
    // After a simulated clean-up the audit replays again, so the result appears in the sections.
    ASSERT_TRUE(model.isRunning() || model.runTask()) << "the audit replays again";

    ASSERT_TRUE(waitFor([this] { return !model.isRunning() && model.lastCleanup().has_value(); }));
    EXPECT_EQ(model.lastCleanup()->done, titles);
    EXPECT_FALSE(model.lastCleanup()->changes.isEmpty());
    // Every finding whose plan was done is gone from the replay.
    qsizetype gone = 0;
    for (const ReportSection &section : model.sections()) {
        for (const Finding &f : section.findings) {
            // Labels added to the demo's cleared set by the clean-up now replay as "0" and
            // missing.
            if (model.demo()->cleared.contains(f.label)) {
                EXPECT_EQ(f.value, u"0"_s) << f.label.toStdString();
                EXPECT_EQ(f.status, FindingStatus::missing);
                ++gone;
            }
        }
    }
    // At least the two plans taken from the report must leave a finding gone.
    EXPECT_GE(gone, 2);
    EXPECT_TRUE(model.demo()->cleared.contains(u"address:"_s + ticked));
    waitForWorkers();
    expectNoToolRan();
    // The simulation writes no backup, log or history into the home.
    EXPECT_EQ(Fixture::tree(home.root()), homeBefore) << "no backup, log or history";
}

TEST_F(AuditModelDemo, SimulationDuringAReplayStartsNoSecondAudit)
{
    demoFrom(kReport);
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.currentStep() == u"A"_s; }));
    int started = 0;
    // From here on, any new audit task would change runTask.
    QObject::connect(&model, &AuditModel::runTaskChanged, &model, [&] { ++started; });

    // An empty plan list is still a clean-up: the outcome is empty and nothing is moved to the
    // trash.
    model.performCleanup({});

    EXPECT_EQ(model.cleanupOutcome(), (Cleaner::Outcome{}));
    EXPECT_EQ(model.cleanupSpace()->movedToTrash, 0);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning() && model.runTask()->isFinished(); }));
    // The replay that was already running records the clean-up, and no second audit is started.
    EXPECT_TRUE(model.lastCleanup().has_value()) << "the running replay records the clean-up";
    EXPECT_EQ(started, 0);
}

} // namespace

namespace {

// Checks that the bundled demo report looks like a real Mac's and offers clean-ups worth showing.
TEST_F(AuditModelDemo, TheDemoReportIsABelievableMacWithCleanUpsToShow)
{
    model.setDemo(DemoData::load());
    audit();

    EXPECT_EQ(model.meta()->user, u"demo"_s);
    EXPECT_GE(model.sections().size(), 30);
    for (const ReportSection &section : model.sections()) {
        for (const Finding &f : section.findings) {
            if (f.path) {
                // Each path points into the demo user's home or the system's per-user temporary
                // folders.
                EXPECT_TRUE(f.path->startsWith(u"/Users/demo/"_s) || f.path->startsWith(u"/private/var/folders/"_s))
                    << f.path->toStdString();
            }
        }
    }
    const QList<CleanupPlan> plans = model.cleanupPlans();
    EXPECT_GE(plans.size(), 6);
    // At least one plan title must be a single word followed by " history", such as a browser's.
    const QRegularExpression wordHistory(u"^\\w+ history$"_s);
    EXPECT_TRUE(std::any_of(plans.cbegin(), plans.cend(), [&](const CleanupPlan &p) { return wordHistory.match(p.title).hasMatch(); }));
    EXPECT_TRUE(std::any_of(plans.cbegin(), plans.cend(), [](const CleanupPlan &p) { return p.title.contains(u"cache"_s); }));
}

} // namespace
