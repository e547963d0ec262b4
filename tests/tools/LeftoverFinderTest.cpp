/*
 * Tests how LeftoverFinder picks out data left behind by apps that are no longer installed. It
 * covers the naming rule that turns a file name into a bundle identifier, vendor and helper
 * merging, the full search over a home built by MacHome, and the plan that moves each leftover to
 * the Trash. Whether an app is installed comes from AppBundle::known. It reads the lsregister dump
 * first and asks Spotlight only about what the dump lacks. FakeTools supplies both tools' answers,
 * so each test sets them before calling find or known.
 */
#include "cleanup/Cleaner.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"
#include "fixtures/ScaledToolLimits.h"
#include "fixtures/TempHome.h"
#include "platform/AppBundle.h"
#include "platform/SystemPaths.h"
#include "tools/LeftoverFinder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The home kit's apps over a private system root; ps names the running player, Spotlight is
// missing and the application registry lists the system's own apps and the installed ones.
struct AppsHome
{
    // SystemPaths points at the private root before MacHome::apps builds the bundles, so system
    // folders resolve inside it. The registry lists five identifiers, none of them a leftover's.
    AppsHome()
    {
        SystemPaths::setRootForTesting(root.path());
        apps = MacHome::apps(home.root(), root.path());
        tools.fake(Tool::Ps, apps.psOutput);
        tools.missing(Tool::Mdfind);
        tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s, u"com.apple.finder"_s, u"com.example.editor"_s,
                                                   u"org.sample.sync"_s, u"org.sample.notebook"_s}));
    }
    // This body runs before the members are destroyed. The override is therefore cleared while the
    // temporary root still exists, and later tests don't resolve paths into a deleted folder.
    ~AppsHome() { SystemPaths::setRootForTesting({}); }

    TempHome home;
    QTemporaryDir root;
    FakeTools tools;
    MacHome::Apps apps;
};

// Turns URLs into local paths so that found locations compare directly with the kit's path lists.
QStringList paths(const QList<QUrl> &urls)
{
    QStringList list;
    for (const QUrl &url : urls)
        list.append(url.toLocalFile());
    return list;
}

} // namespace

TEST(LeftoverFinder, NamingRuleAcceptsIdentifiersAndRefusesTheRest)
{
    // Holds a file name, the suffix its folder's files carry, and the identifier expected
    // (lowercased), or none when the name is refused.
    struct Case
    {
        QString name;
        QString suffix;
        std::optional<QString> id;
    };
    // Accepted names have at least three dot-separated labels. The rows refuse a missing or
    // foreign suffix, an underscore in the first label, a leading dot, a space, com.apple in any
    // case, group and systemgroup prefixes, an uppercase team prefix, and a fixed set of
    // identifiers and prefixes. One of those prefixes matches even with no dot after it.
    const Case cases[] = {
        {u"com.example.app.savedState"_s, u".savedState"_s, u"com.example.app"_s},
        {u"com.example.app"_s, u".savedState"_s, std::nullopt},         // the row's suffix is missing
        {u"com.example.app.plist"_s, u""_s, std::nullopt},              // another row's suffix
        {u"com.example.app.binarycookies"_s, u""_s, std::nullopt},
        {u"com.example.app.savedState"_s, u""_s, std::nullopt},
        {u"com.example.app.plist"_s, u".plist"_s, u"com.example.app"_s},
        {u"com.example.app.binarycookies"_s, u".binarycookies"_s, u"com.example.app"_s},
        {u"Com.Example.App"_s, u""_s, u"com.example.app"_s},
        {u"com.example"_s, u""_s, std::nullopt},                        // two labels
        {u"my_app.example.com"_s, u""_s, std::nullopt},                 // underscore in the first label
        {u"com.example.my_tool"_s, u""_s, u"com.example.my_tool"_s},
        {u".com.example.app"_s, u""_s, std::nullopt},
        {u"com.example.my app"_s, u""_s, std::nullopt},
        {u"com.apple.Safari"_s, u""_s, std::nullopt},
        {u"Com.Apple.Music.plist"_s, u".plist"_s, std::nullopt},
        {u"group.com.example.shared"_s, u""_s, std::nullopt},
        {u"systemgroup.com.example.shared"_s, u""_s, std::nullopt},
        {u"ABCDE12345.com.example.app"_s, u""_s, std::nullopt},         // a team prefix
        {u"abcde12345.com.example.app"_s, u""_s, u"abcde12345.com.example.app"_s},
        {u"com.pellowin.vellumark"_s, u""_s, std::nullopt},
        {u"org.sparkle-project.Sparkle"_s, u""_s, std::nullopt},
        {u"com.google.Keystone.Agent"_s, u""_s, std::nullopt},
        {u"com.google.keystoneish.app"_s, u""_s, std::nullopt},         // "com.google.keystone" has no dot
        {u"com.microsoft.autoupdate2.plist"_s, u".plist"_s, std::nullopt},
        {u"io.sentry.cache"_s, u""_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LeftoverFinder::bundleID(c.name, c.suffix), c.id) << c.name.toStdString() << " / " << c.suffix.toStdString();
}

TEST(LeftoverFinder, VendorsAndHelpers)
{
    // The vendor is the first two labels, lowercased; a one-label name is its own vendor.
    EXPECT_EQ(LeftoverFinder::vendor(u"Com.Example.App"_s), u"com.example"_s);
    EXPECT_EQ(LeftoverFinder::vendor(u"single"_s), u"single"_s);

    // An identifier that extends another found one by a dot, at any depth, is a helper, and its
    // paths join the main app's. With no main app found, a helper stays its own entry.
    const QMap<QString, QStringList> found = {
        {u"com.example.app"_s, {u"/a"_s}},
        {u"com.example.app.helper"_s, {u"/b"_s}},
        {u"com.example.app.helper.agent"_s, {u"/c"_s}},
        {u"com.example.application"_s, {u"/d"_s}},  // not a helper: no dot after the main app's name
        {u"org.alone.tool.helper"_s, {u"/e"_s}},
    };
    const QMap<QString, QStringList> merged = LeftoverFinder::mergingHelpers(found);
    EXPECT_EQ(merged.keys(), (QStringList{u"com.example.app"_s, u"com.example.application"_s, u"org.alone.tool.helper"_s}));
    QStringList app = merged.value(u"com.example.app"_s);
    // Sorted first, because the test does not rely on the order of the merged paths.
    std::sort(app.begin(), app.end());
    EXPECT_EQ(app, (QStringList{u"/a"_s, u"/b"_s, u"/c"_s}));
}

TEST(LeftoverFinder, FindsExactlyTheLeftoversOfRemovedApps)
{
    AppsHome mac;
    // live uses the system tools, answered here by the FakeTools that AppsHome set up.
    const QList<Leftover> found = LeftoverFinder::live(mac.home.root()).find();

    struct Expected
    {
        QString bundleID;
        AppNames::Name name;
    };
    // The results expected in the order find returns them, each with the AppNames source its name
    // should come from.
    const Expected expected[] = {
        {u"com.gone.writer"_s, {u"Writer"_s, AppNames::Source::guessed}},
        {u"com.tinyspeck.slackmacgap"_s, {u"Slack"_s, AppNames::Source::known}},
        {u"net.faded.viewer"_s, {u"Faded Viewer"_s, AppNames::Source::downloadLog}},
        {u"io.lost.tool.agent"_s, {u"Agent"_s, AppNames::Source::guessed}},
    };
    ASSERT_EQ(found.size(), std::size(expected));
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Leftover &leftover = found.at(i);
        EXPECT_EQ(leftover.bundleID, expected[i].bundleID);
        EXPECT_EQ(leftover.appName, expected[i].name) << leftover.bundleID.toStdString();
        // The kit lists the same apps in the same order, so index i pairs them.
        EXPECT_EQ(paths(leftover.locations), mac.apps.leftovers.at(i).locations) << leftover.bundleID.toStdString();
        // Bytes must equal the sum of Cleaner::size over the kit's locations for that app.
        qint64 bytes = 0;
        for (const QString &path : mac.apps.leftovers.at(i).locations)
            bytes += Cleaner::size(path);
        EXPECT_EQ(leftover.bytes, bytes);
        // Results come largest first.
        if (i > 0) {
            EXPECT_GE(found.at(i - 1).bytes, leftover.bytes);
        }
    }
    // The link to a folder outside the home is not followed for the size.
    EXPECT_LT(found.first().bytes, Cleaner::size(mac.apps.outside));
}

TEST(LeftoverFinder, AsksTheSystemOnceAboutCandidatesOfVendorsWithNothingInstalled)
{
    TempHome home;
    // The example vendor has an installed app, so its old tool is not a candidate. Both org
    // entries are candidates, and the gone one has a cache folder and a preference file.
    for (const char *entry : {"Caches/com.example.oldtool", "Caches/org.known.app", "Caches/org.gone.app",
                              "Preferences/org.gone.app.plist"})
        Fixture::writeFile(home.path(u"Library/"_s + QString::fromLatin1(entry) + u"/x"_s), "data");
    QList<QStringList> asked;
    // Built from a home, the installed identifiers, and a lookup that reports which candidates the
    // system still knows; the lookup records each call.
    const LeftoverFinder finder{
        home.root(),
        [] { return QSet<QString>{u"com.example.editor"_s}; },
        [&asked](const QStringList &ids) {
            asked.append(ids);
            return QSet<QString>{u"org.known.app"_s};
        },
    };
    const QList<Leftover> found = finder.find();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().bundleID, u"org.gone.app"_s);
    EXPECT_EQ(found.first().locations.size(), 2);
    // Both candidates reach the lookup in a single call, in no fixed order, hence the sort.
    ASSERT_EQ(asked.size(), 1);
    QStringList ids = asked.first();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QStringList{u"org.gone.app"_s, u"org.known.app"_s}));

    // A home with no Library and no lookups yields nothing.
    const LeftoverFinder empty{home.path(u"empty"_s), {}, {}};
    EXPECT_TRUE(empty.find().isEmpty());
}

TEST(LeftoverFinder, TheRegistryDecidesAndSpotlightCanOnlyAdd)
{
    QTemporaryDir root;
    FakeTools tools;
    // Spotlight reports this bundle under the mixed-case Org.Spotted.App, and it still matches the
    // lowercase ask. The gone.app path it also prints has no bundle behind it, so it adds nothing.
    const QString spotted = MacHome::appBundle(root.filePath(u"Elsewhere/Spotted.app"_s), u"Org.Spotted.App"_s, u"Spotted"_s);
    tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s, u"Org.Registered.App"_s, u"net.old.Layout"_s}));
    tools.fake(Tool::Mdfind, spotted + u"\n"_s + root.filePath(u"gone.app"_s) + u"\n"_s);
    QStringList ids{u"org.registered.app"_s, u"net.old.layout"_s, u"org.spotted.app"_s, u"bad\" || true"_s};
    // 150 more unknown identifiers push the Spotlight asks past a single query.
    for (int i = 0; i < 150; ++i)
        ids.append(u"org.many.app%1"_s.arg(i));

    // The registry settles two of the 154 identifiers, ignoring case. Of the 152 left, the quoted
    // one is not a plain identifier and is dropped, and the other 151 take two Spotlight calls.
    EXPECT_EQ(AppBundle::known(ids),
              (QSet<QString>{u"org.registered.app"_s, u"net.old.layout"_s, u"org.spotted.app"_s}));
    ASSERT_EQ(tools.calls(Tool::Lsregister), (QList<QStringList>{{u"-dump"_s}}));
    // Spotlight is asked only about what the registry does not list.
    const QList<QStringList> calls = tools.calls(Tool::Mdfind);
    ASSERT_EQ(calls.size(), 2);  // 151 plain identifiers, 100 a query
    // Each condition compares the bundle identifier field, with c asking Spotlight to ignore case,
    // and the conditions are joined by ||.
    EXPECT_TRUE(calls.first().first().startsWith(u"kMDItemCFBundleIdentifier == \"org.spotted.app\"c || "_s));
    for (const QStringList &call : calls) {
        EXPECT_FALSE(call.first().contains(u"bad"_s));
        EXPECT_FALSE(call.first().contains(u"registered"_s));
    }

    // Spotlight silent or missing: the registry alone.
    tools.fake(Tool::Mdfind);
    // With Spotlight printing nothing, only the registry's two matches remain; a missing Spotlight
    // gives the same.
    EXPECT_EQ(AppBundle::known(ids), (QSet<QString>{u"org.registered.app"_s, u"net.old.layout"_s}));
    tools.missing(Tool::Mdfind);
    EXPECT_EQ(AppBundle::known(ids), (QSet<QString>{u"org.registered.app"_s, u"net.old.layout"_s}));
}

// A query cut short may have missed the very app it was asked about: the lookup can't tell, so
// the search offers nothing rather than count that app as deleted.
TEST(LeftoverFinder, ASpotlightQueryCutShortLeavesTheLookupUnableToTell)
{
    struct Case
    {
        const char *name;
        QString spotlight;  // the stand-in's body; it prints the Spotlight-only app first
    };
    const Case cases[] = {
        {"never ends", u"exec sleep 100000"_s},
        {"crashes", u"kill -KILL $$"_s},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir root;
        FakeTools tools;
        const QString spotted = MacHome::appBundle(root.filePath(u"Elsewhere/Spotted.app"_s), u"org.spotted.app"_s, u"Spotted"_s);
        tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s, u"org.registered.app"_s}));
        // The script prints the Spotlight-only app's path before hanging or killing itself, so
        // whatever is read is partial.
        tools.fakeScript(Tool::Mdfind, u"printf '%s\\n' '"_s + spotted + u"'\n"_s + test.spotlight);
        // Spotlight's bound lasts two seconds.
        const ScaledToolLimits scaled{ToolUse::Mdfind, std::chrono::seconds(2)};
        // With the query cut short, known returns nullopt rather than a set missing the spotted
        // app, and Spotlight is not asked again.
        EXPECT_EQ(AppBundle::known({u"org.registered.app"_s, u"org.spotted.app"_s}), std::nullopt);
        EXPECT_EQ(tools.calls(Tool::Mdfind).size(), 1);
    }
}

// An app the registry knows, outside every walked folder, while Spotlight says nothing: not a
// leftover. A registry that can't be asked: nothing is offered.
TEST(LeftoverFinder, OnlyTheRegistryTellsADeletedAppFromAnInstalledOne)
{
    struct Case
    {
        const char *name;
        std::function<void(FakeTools &)> registry;
        QStringList found;
    };
    const QStringList everyLeftover{u"com.gone.writer"_s, u"com.tinyspeck.slackmacgap"_s, u"net.faded.viewer"_s,
                                    u"io.lost.tool.agent"_s};
    // The registry matches case-insensitively, so listing Net.Faded.Viewer removes that leftover.
    // A registry that fails, is missing, prints nothing or lists no bundle makes find offer
    // nothing.
    const Case cases[] = {
        {"knows the viewer",
         [](FakeTools &tools) { tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s, u"Net.Faded.Viewer"_s})); },
         {everyLeftover.at(0), everyLeftover.at(1), everyLeftover.at(3)}},
        {"knows none of them", [](FakeTools &tools) { tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s})); },
         everyLeftover},
        {"fails", [](FakeTools &tools) { tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s}), 1); }, {}},
        {"is missing", [](FakeTools &tools) { tools.missing(Tool::Lsregister); }, {}},
        {"answers nothing", [](FakeTools &tools) { tools.fake(Tool::Lsregister); }, {}},
        {"lists no bundle",
         [](FakeTools &tools) { tools.fake(Tool::Lsregister, u"Checking data integrity......done.\n"_s); }, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        AppsHome mac;
        // Spotlight answers nothing, so each case rests on the registry alone.
        mac.tools.fake(Tool::Mdfind);
        test.registry(mac.tools);
        QStringList found;
        for (const Leftover &leftover : LeftoverFinder::live(mac.home.root()).find())
            found.append(leftover.bundleID);
        // printable turns both lists into readable text for the failure message.
        EXPECT_EQ(printable(found), printable(test.found));
    }
}

TEST(LeftoverFinder, PlanMovesEveryLocationToTheTrash)
{
    const Leftover slack{u"com.tinyspeck.slackmacgap"_s,
                         {QUrl::fromLocalFile(u"/h/Library/Caches/com.tinyspeck.slackmacgap"_s),
                          QUrl::fromLocalFile(u"/h/Library/Containers/com.tinyspeck.slackmacgap"_s)},
                         4096,
                         {u"Slack"_s, AppNames::Source::known}};
    const CleanupPlan plan = LeftoverFinder::plan(slack);
    EXPECT_EQ(plan.title, u"Slack (com.tinyspeck.slackmacgap)"_s);
    // The detail names each location's parent folder, in order.
    EXPECT_EQ(plan.detail, u"Data left by an app that is no longer installed: Caches, Containers. It goes to the Trash."_s);
    EXPECT_EQ(plan.steps, (QList<CleanupStep>{Step::Trash{u"/h/Library/Caches/com.tinyspeck.slackmacgap"_s},
                                              Step::Trash{u"/h/Library/Containers/com.tinyspeck.slackmacgap"_s}}));
    EXPECT_EQ(plan.bytes, 4096);
    EXPECT_TRUE(plan.quit.isEmpty());
    EXPECT_FALSE(plan.isPermanent);

    Leftover unnamed = slack;
    unnamed.bundleID = u"com.example.SuperApp"_s;
    // With no name, the title comes from the identifier's last label: SuperApp becomes Super App.
    unnamed.appName = {QString(), AppNames::Source::downloadLog};
    EXPECT_EQ(LeftoverFinder::plan(unnamed).title, u"Super App (com.example.SuperApp)"_s);
}
