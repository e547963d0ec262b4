/*
 * Tests for finding an installed app's data, launch items and size, for refusing apps that must
 * not be removed, for listing removable apps, and for turning a finding into a cleanup plan that
 * Cleaner carries out. The fixture points SystemPaths at a temporary root for the life of each
 * test and builds a sample home and set of apps. find() calls AppRemoval::find with the app's file
 * URL, the fixture home and the root's Library. launchctl and osascript are faked and moves to the
 * Trash are recorded, so the last test can check what moved and what the administrator script
 * received.
 */
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"
#include "fixtures/TempHome.h"
#include "platform/SystemPaths.h"
#include "tools/AppRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Scope = LaunchItem::Scope;

namespace {

class AppRemovalTest : public testing::Test
{
protected:
    AppRemovalTest()
    {
        // The root is set before the sample apps are built; the destructor clears it so later
        // tests do not inherit it.
        SystemPaths::setRootForTesting(root.path());
        apps = MacHome::apps(fixture.home.root(), root.path());
    }
    ~AppRemovalTest() override { SystemPaths::setRootForTesting({}); }

    QString home() const { return fixture.home.root(); }
    QString library() const { return root.filePath(u"Library"_s); }
    std::optional<AppRemoval> find(const QString &app) const
    {
        return AppRemoval::find(QUrl::fromLocalFile(app), home(), library());
    }

    QTemporaryDir root;
    CleanupHome fixture;
    MacHome::Apps apps;
};

// Paths are kept in data order, so the comparisons also check that order.
QStringList paths(const QList<AppRemoval::Data> &data)
{
    QStringList list;
    for (const AppRemoval::Data &item : data)
        list.append(item.url.toLocalFile());
    return list;
}

} // namespace

TEST_F(AppRemovalTest, FindsTheAppsDataAndLaunchItemsMeasured)
{
    const std::optional<AppRemoval> removal = find(apps.notebook);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->bundleID, u"org.sample.notebook"_s);
    EXPECT_EQ(removal->name, u"Notebook"_s);
    EXPECT_EQ(removal->version, u"2.1"_s);
    EXPECT_EQ(paths(removal->data), apps.notebookData);
    for (const AppRemoval::Data &item : removal->data)
        EXPECT_EQ(item.bytes, Cleaner::size(item.url.toLocalFile())) << item.url.toLocalFile().toStdString();
    EXPECT_EQ(removal->appBytes, Cleaner::size(apps.notebook));
    EXPECT_GT(removal->appBytes, 0);
    // Three launch items in three scopes are found, including an agent whose label does not share
    // the app's identifier.
    EXPECT_EQ(removal->launchItems,
              (QList<LaunchItem>{{apps.notebookAgent, u"org.sample.notebook.updater"_s, Scope::User},
                                 {apps.notebookProgramAgent, u"net.helpers.indexer"_s, Scope::Agent},
                                 {apps.notebookDaemon, u"org.sample.notebook.privileged"_s, Scope::Daemon}}));

    // The companion keeps its own data; nothing else of the notebook's is in it.
    const std::optional<AppRemoval> sync = find(apps.sync);
    ASSERT_TRUE(sync);
    EXPECT_EQ(paths(sync->data), apps.syncData);
    EXPECT_TRUE(sync->launchItems.isEmpty());
    // An app with no version string gets nullopt.
    EXPECT_EQ(sync->version, std::nullopt);
}

TEST_F(AppRemovalTest, RefusesAppsThatMustNotBeRemovedHere)
{
    const QString apple = MacHome::appBundle(root.filePath(u"Applications/Notes.app"_s), u"COM.Apple.Notes"_s, u"Notes"_s);
    const QString system = MacHome::appBundle(root.filePath(u"System/Applications/Tool.app"_s), u"org.example.tool"_s, u"Tool"_s);
    const QString own = MacHome::appBundle(root.filePath(u"Applications/Vellumark.app"_s), u"com.pellowin.vellumark"_s, u"Vellumark"_s);
    const QString companion = MacHome::appBundle(root.filePath(u"Applications/Helper.app"_s), u"com.pellowin.vellumark.helper"_s, u"Helper"_s);
    const QString bare = root.filePath(u"Applications/Bare.app"_s);
    Fixture::writeFile(bare + u"/Contents/Info.plist"_s, MacHome::xmlPlist(u"<key>CFBundleName</key><string>Bare</string>"_s));

    const QString noID = u"This doesn't look like an app: it has no bundle identifier."_s;
    const QString apples = u"Apple's own apps are part of macOS and can't be removed here."_s;
    const QString itself = u"Vellumark can't remove itself. Quit it and move it to the Trash, then follow the FAQ's "
                           "steps for its own data."_s;
    struct Case
    {
        QString app;
        std::optional<QString> bundleID;
        std::optional<QString> refusal;
    };
    // The upper-case "COM.Apple" identifier is still refused, so that check ignores case. An app
    // under System is refused by its location alone. The helper identifier, which extends the
    // program's own, is refused like the program itself. find() returns a value exactly when
    // refusal is empty.
    const Case cases[] = {
        {bare, std::nullopt, noID},
        {apple, u"COM.Apple.Notes"_s, apples},
        {system, u"org.example.tool"_s, apples},
        {own, u"com.pellowin.vellumark"_s, itself},
        {companion, u"com.pellowin.vellumark.helper"_s, itself},
        {apps.editor, u"com.example.editor"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AppRemoval::refusal(QUrl::fromLocalFile(c.app), c.bundleID), c.refusal) << c.app.toStdString();
        EXPECT_EQ(find(c.app).has_value(), !c.refusal) << c.app.toStdString();
    }
}

TEST_F(AppRemovalTest, ListsRemovableAppsOneLevelDownSortedByName)
{
    MacHome::appBundle(root.filePath(u"Applications/Utilities/Two/Deep.app"_s), u"org.deep.app"_s, u"Deep"_s);
    MacHome::appBundle(apps.editor + u"/Contents/Library/Inner.app"_s, u"org.inner.app"_s, u"Inner"_s);
    MacHome::appBundle(root.filePath(u"Applications/Utilities/archiver.app"_s), u"org.archiver.app"_s, u"archiver"_s);
    MacHome::appBundle(root.filePath(u"Applications/Safari.app"_s), u"com.apple.Safari"_s, u"Safari"_s);
    MacHome::appBundle(fixture.path(u"Applications/editor.app"_s), u"org.other.editor"_s, u"editor"_s);
    // This bundle has no Info.plist, so it is not treated as an app and is not listed.
    Fixture::writeFile(root.filePath(u"Applications/Broken.app/Contents/MacOS/x"_s), "x");  // no Info.plist

    QStringList listed;
    for (const QUrl &app : AppRemoval::installedApps(home()))
        listed.append(app.toLocalFile());
    // Deep.app, two levels into Utilities, and Inner.app, inside another bundle, are not listed.
    // Safari.app is refused. archiver.app, one level down, is listed, and so are the apps in the
    // home's Applications folder. Lower-case archiver sorts before Notebook, so names are not
    // ordered by raw character codes.
    EXPECT_EQ(listed, (QStringList{root.filePath(u"Applications/Utilities/archiver.app"_s), apps.editor,
                                   fixture.path(u"Applications/editor.app"_s), apps.notebook,
                                   root.filePath(u"Applications/Sync.app"_s)}));
}

TEST_F(AppRemovalTest, PlanMovesLaunchItemsDataAndTheAppInThatOrder)
{
    // Fields in order: app URL, identifier, name, version, app bytes, data items with their bytes,
    // and launch items.
    const AppRemoval removal{
        QUrl::fromLocalFile(u"/Applications/Notebook.app"_s), u"org.sample.notebook"_s, u"Notebook"_s, u"2.1"_s, 1000,
        {{QUrl::fromLocalFile(u"/h/Library/Application Support/org.sample.notebook"_s), 300},
         {QUrl::fromLocalFile(u"/h/Library/Caches/a"_s), 20},
         {QUrl::fromLocalFile(u"/h/Library/Caches/b"_s), 4}},
        {{u"/Library/LaunchDaemons/d.plist"_s, u"d"_s, Scope::Daemon}},
    };
    const CleanupPlan plan = removal.plan();
    EXPECT_EQ(plan.title, u"Remove Notebook"_s);
    EXPECT_EQ(plan.steps, (QList<CleanupStep>{Step::RemoveLaunchItems{removal.launchItems},
                                              Step::Trash{u"/h/Library/Application Support/org.sample.notebook"_s},
                                              Step::Trash{u"/h/Library/Caches/a"_s}, Step::Trash{u"/h/Library/Caches/b"_s},
                                              Step::TrashApp{u"/Applications/Notebook.app"_s}}));
    EXPECT_EQ(plan.quit, (QList<QuitRequirement>{{u"Notebook"_s, {u"org.sample.notebook"_s}}}));
    // 1000 for the app plus 300, 20 and 4 for the data gives 1324; launch items add no bytes.
    EXPECT_EQ(plan.bytes, 1324);
    EXPECT_EQ(plan.rows, std::nullopt);

    const QString tail = u" You can put it all back from the Trash until you empty it."_s;
    AppRemoval bare = removal;
    bare.data.clear();
    bare.launchItems.clear();
    AppRemoval itemsOnly = bare;
    itemsOnly.launchItems = removal.launchItems;
    AppRemoval dataOnly = removal;
    dataOnly.launchItems.clear();
    // After the colon each Library folder is named once, so the two Caches items give one
    // "Caches". The startup items are mentioned only when there are some, joined with ", and" or
    // ", and" alone when no folders are listed.
    const std::pair<AppRemoval, QString> details[] = {
        {bare, u"Move Notebook to the Trash with everything it keeps."_s + tail},
        {itemsOnly, u"Move Notebook to the Trash with everything it keeps, and its startup items."_s + tail},
        {dataOnly, u"Move Notebook to the Trash with everything it keeps: Application Support, Caches."_s + tail},
        {removal, u"Move Notebook to the Trash with everything it keeps: Application Support, Caches, and its startup items."_s + tail},
    };
    for (const auto &[value, detail] : details)
        EXPECT_EQ(value.plan().detail, detail);
    // With no data and no launch items, only the app is trashed and the size is the app's alone.
    EXPECT_EQ(bare.plan().steps, (QList<CleanupStep>{Step::TrashApp{u"/Applications/Notebook.app"_s}}));
    EXPECT_EQ(bare.plan().bytes, 1000);
}

TEST_F(AppRemovalTest, DataPlacesNeverLeadOutOfTheLibrary)
{
    // A display name that climbs out of the folder, and a Library folder that is a link elsewhere.
    Fixture::writeFile(fixture.path(u"Documents/secret.txt"_s), "keep");
    Fixture::writeFile(fixture.path(u".hidden/x"_s), "keep");
    struct Case
    {
        QString displayName;
    };
    // Each display name tries to reach out of the Library through .. segments or toward a hidden
    // home folder. find() still succeeds and keeps the name as given, but no data place is taken
    // from it.
    for (const QString &name : {u"../../Documents"_s, u"../.."_s, u".hidden"_s, u"Sub/../../../Documents"_s}) {
        const QString app = root.filePath(u"Applications/Climber.app"_s);
        Fixture::writeFile(app + u"/Contents/Info.plist"_s,
                           MacHome::xmlPlist(u"<key>CFBundleIdentifier</key><string>org.climber.app</string>"
                                             "<key>CFBundleDisplayName</key><string>%1</string>"_s.arg(name)));
        const std::optional<AppRemoval> removal = find(app);
        ASSERT_TRUE(removal);
        EXPECT_EQ(removal->name, name);
        EXPECT_TRUE(removal->data.isEmpty()) << name.toStdString() << ": " << paths(removal->data).join(u", "_s).toStdString();
    }

    const QString elsewhere = root.filePath(u"elsewhere"_s);
    Fixture::writeFile(elsewhere + u"/org.sample.notebook/log"_s, "outside");
    QDir(fixture.path(u"Library/Logs"_s)).removeRecursively();
    // Library/Logs becomes a link to a folder outside the home that holds a folder named after the
    // identifier, and no path through it may be listed.
    ASSERT_TRUE(QFile::link(elsewhere, fixture.path(u"Library/Logs"_s)));
    const std::optional<AppRemoval> removal = find(apps.notebook);
    ASSERT_TRUE(removal);
    for (const QString &path : paths(removal->data))
        EXPECT_FALSE(path.contains(u"/Logs/"_s)) << path.toStdString();
}

TEST_F(AppRemovalTest, ConfirmedRemovalMovesAppDataAndAgentsAndHandsDaemonsToTheAdministrator)
{
    FakeTools tools;
    tools.fake(Tool::Launchctl);
    // The administrator moves the system items, as the real script would.
    tools.fakeScript(Tool::Osascript, u"rm -f '%1' '%2'"_s.arg(apps.notebookProgramAgent, apps.notebookDaemon));
    const std::optional<AppRemoval> removal = find(apps.notebook);
    ASSERT_TRUE(removal);

    const Cleaner::Outcome outcome = fixture.cleaner().perform({removal->plan()}, u"2025-03-14T09:26:00Z"_s);

    EXPECT_EQ(printable(outcome.done), "Remove Notebook");
    EXPECT_EQ(printable(outcome.failed), "");
    QStringList expected{apps.notebookAgent};
    expected += apps.notebookData;
    expected.append(apps.notebook);
    // Expected Trash order is the user agent, then the data, then the app; the agent and daemon
    // handed to the administrator are not among them.
    EXPECT_EQ(printable(fixture.trashed), printable(expected));
    ASSERT_EQ(tools.calls(Tool::Osascript).size(), 1);
    const QString script = tools.calls(Tool::Osascript).first().last();
    EXPECT_TRUE(script.contains(apps.notebookDaemon));
    EXPECT_TRUE(script.contains(apps.notebookProgramAgent));
    // Only the system-scope items reach the administrator script; the user-scope agent is trashed
    // directly.
    EXPECT_FALSE(script.contains(apps.notebookAgent));
    // The companion's data and bundle still exist, so removing the notebook did not touch them.
    for (const QString &kept : apps.syncData)
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo::exists(apps.sync));
}
