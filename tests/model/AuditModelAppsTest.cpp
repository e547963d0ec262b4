/*
 * Tests AuditModel's search for leftovers of removed apps and its removal of a chosen app, over
 * the apps MacHome::apps lays out in a temporary home and a private system root. The fixture
 * points every tool the model calls at fakes, and the audit script it installs ends at once. Each
 * test starts work on the model, then uses waitFor to run the event loop until the model's busy
 * flag drops before checking results. Members are built in declaration order, so root, dir and
 * tools exist before the constructor body fills apps and the model is built last.
 */
#include "audit/AuditRunner.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "platform/SystemPaths.h"
#include "tools/LeftoverFinder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The model over the home kit's apps: a private system root, ps naming the running player and the
// notebook, no Spotlight, the registry listing the installed apps, a fake launchctl and an
// administrator that moves what it is given.
class AuditModelApps : public testing::Test
{
protected:
    AuditModelApps()
    {
        // Points XDG_DATA_HOME into the temporary home, so the Trash the clean-up uses lies inside
        // the home and the link walk below finds what was moved there.
        qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
        QDir().mkpath(home.path(u".local/share"_s));
        QDir().mkpath(home.path(u".Trash"_s));  // a Mac home always has one
        // Set before the model does any work; the destructor resets it, so later tests use the
        // real root again.
        SystemPaths::setRootForTesting(root.path());
        apps = MacHome::apps(home.root(), root.path());
        // ps lists the kit's processes plus the notebook's executable, so the notebook counts as
        // running until a test fakes ps again.
        tools.fake(Tool::Ps, apps.psOutput + apps.notebook + u"/Contents/MacOS/Notebook\n"_s);
        tools.missing(Tool::Mdfind);
        // Only these five ids are registered. Every leftover the tests expect (com.gone.writer,
        // com.tinyspeck.slackmacgap, net.faded.viewer, io.lost.tool.agent) is absent from this
        // list.
        tools.fake(Tool::Lsregister, registryDump({u"com.apple.Safari"_s, u"com.apple.finder"_s, u"com.example.editor"_s,
                                                   u"org.sample.sync"_s, u"org.sample.notebook"_s}));
        tools.fake(Tool::Launchctl);
        // Whatever osascript is asked to run, this fake deletes only the notebook's program agent
        // and daemon and succeeds.
        tools.fakeScript(Tool::Osascript, u"rm -f '%1' '%2'"_s.arg(apps.notebookProgramAgent, apps.notebookDaemon));
        const QString script = dir.filePath(u"mac-cairn-watch.sh"_s);
        Fixture::writeFile(script, "printf '%s\\n' '{\"t\":\"done\",\"needFullDiskAccess\":false}'\n");
        // The destructor resets this override, so the audit script is never left pointing into a
        // removed temporary folder.
        AuditRunner::setScriptOverride(script);
    }
    ~AuditModelApps() override
    {
        AuditRunner::setScriptOverride({});
        SystemPaths::setRootForTesting({});
    }

    void findLeftovers()
    {
        model.findLeftovers();
        // Blocks the test until the search is over, so the listed results are final.
        ASSERT_TRUE(waitFor([this] { return !model.isFindingLeftovers(); }));
    }
    QStringList listed() const
    {
        QStringList ids;
        for (const Leftover &leftover : model.leftovers().value_or(QList<Leftover>()))
            ids.append(leftover.bundleID);
        return ids;
    }
    QStringList removable() const
    {
        QStringList paths;
        // Converted to local paths so tests can compare them with the kit's file paths.
        for (const QUrl &app : model.removableApps().value_or(QList<QUrl>()))
            paths.append(app.toLocalFile());
        return paths;
    }
    void choose(const QString &app)
    {
        model.chooseAppForRemoval(QUrl::fromLocalFile(app));
        // Waits until the chosen app's search is over, so removal() or removalError() holds its
        // result.
        ASSERT_TRUE(waitFor([this] { return !model.isFindingRemoval(); }));
    }

    TempHome home;
    QTemporaryDir root;
    QTemporaryDir dir;
    FakeTools tools;
    MacHome::Apps apps;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};

} // namespace

TEST_F(AuditModelApps, FindingLeftoversKeepsTicksOfWhatIsStillFoundAndIgnoresASecondSearch)
{
    model.setLeftoverSelection({u"com.gone.writer"_s, u"org.not.found"_s});
    int published = 0;
    // A connection that counts publishes of the leftover list, to prove the second request is not
    // run.
    QObject::connect(&model, &AuditModel::leftoversChanged, &model, [&published] { ++published; });

    model.findLeftovers();
    EXPECT_TRUE(model.isFindingLeftovers());
    // A second request while searching starts nothing, so leftoversChanged fires once.
    model.findLeftovers();  // ignored while the first runs
    ASSERT_TRUE(waitFor([this] { return !model.isFindingLeftovers(); }));

    EXPECT_EQ(published, 1);
    EXPECT_EQ(printable(listed()), "com.gone.writer\ncom.tinyspeck.slackmacgap\nnet.faded.viewer\nio.lost.tool.agent");
    // com.gone.writer is found again and keeps its tick; org.not.found is never found and loses
    // its tick.
    EXPECT_EQ(model.leftoverSelection(), QSet<QString>{u"com.gone.writer"_s});
}

TEST_F(AuditModelApps, ReviewingLeftoversTakesTheTickedOnesLargestFirst)
{
    model.setLeftoverSelection({u"io.lost.tool.agent"_s});
    // With nothing listed, a review opens nothing even though a tick is set.
    model.reviewLeftovers();  // nothing listed yet
    EXPECT_FALSE(model.cleanupReview());

    findLeftovers();
    model.setLeftoverSelection({u"io.lost.tool.agent"_s, u"com.gone.writer"_s});
    model.setAppsToQuitForReview({u"Earlier"_s});
    model.reviewLeftovers();
    ASSERT_TRUE(model.cleanupReview());
    const CleanupReview first = *model.cleanupReview();
    ASSERT_EQ(first.plans.size(), 2);
    // Largest first: com.gone.writer's plan comes before that of io.lost.tool.agent, the last
    // leftover listed.
    EXPECT_EQ(first.plans.at(0).title, u"Writer (com.gone.writer)"_s);
    EXPECT_EQ(first.plans.at(1).steps, LeftoverFinder::plan(model.leftovers()->last()).steps);
    EXPECT_TRUE(first.guides.isEmpty());
    // A leftover review clears the apps to quit that were set before it.
    EXPECT_TRUE(model.appsToQuitForReview().isEmpty());
    EXPECT_FALSE(model.isCleaning());

    model.reviewLeftovers();
    // Each review gets a new id, even with the same ticks.
    EXPECT_NE(model.cleanupReview()->id, first.id);

    model.setCleanupReview(std::nullopt);
    model.setIsCleaning(true);
    // While cleaning, a review is refused and none appears.
    model.reviewLeftovers();
    EXPECT_FALSE(model.cleanupReview());
}

TEST_F(AuditModelApps, ConfirmingALeftoverReviewMovesExactlyItsLocationsAndSearchesAgain)
{
    findLeftovers();
    model.setLeftoverSelection({u"com.gone.writer"_s, u"net.faded.viewer"_s});
    model.reviewLeftovers();
    ASSERT_TRUE(model.cleanupReview());
    // Entries 0 and 2 of the kit's leftovers are taken as the two ticked ones; the locations of
    // entries 1 and 3 must survive.
    const QStringList moved = apps.leftovers.at(0).locations + apps.leftovers.at(2).locations;
    const QString link = home.path(u"Library/Caches/com.gone.writer/linked"_s);
    ASSERT_TRUE(QFileInfo(link).isSymLink());

    model.performCleanup(model.cleanupReview()->plans);
    // Waits for all three things: the outcome is published, the search that follows has ended and
    // cleaning is off.
    ASSERT_TRUE(waitFor([this] { return model.cleanupOutcome() && !model.isFindingLeftovers() && !model.isCleaning(); }));

    EXPECT_EQ(model.cleanupOutcome()->failed, QStringList());
    for (const QString &path : moved)
        EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink()) << path.toStdString();
    for (const QString &path : apps.leftovers.at(1).locations + apps.leftovers.at(3).locations + apps.hidden)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The link went to the Trash as a link; what it pointed at is untouched.
    QStringList links;
    // Walks the whole home, hidden entries included, because the Trash lies inside it under a
    // hidden folder.
    QDirIterator trash(home.root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (trash.hasNext()) {
        if (const QFileInfo item(trash.next()); item.isSymLink())
            links.append(item.fileName() + u" -> "_s + item.symLinkTarget());
    }
    // Exactly one link remains in the home: the trashed one, still pointing at apps.outside.
    EXPECT_EQ(printable(links), printable(QStringList{u"linked -> "_s + apps.outside}));
    EXPECT_TRUE(QFileInfo::exists(apps.outside + u"/big"_s));
    // Searched again after the clean-up: the cleared ones are gone, and so are their ticks.
    EXPECT_EQ(printable(listed()), "com.tinyspeck.slackmacgap\nio.lost.tool.agent");
    EXPECT_TRUE(model.leftoverSelection().isEmpty());
}

TEST_F(AuditModelApps, DemoModeFindsNothingAndChoosesNothing)
{
    // With demo data set, each call below returns at once with empty or no results and starts no
    // background work.
    model.setDemo(DemoData{});
    model.findLeftovers();
    EXPECT_EQ(model.leftovers(), QList<Leftover>());
    EXPECT_FALSE(model.isFindingLeftovers());
    model.loadRemovableApps();
    EXPECT_EQ(model.removableApps(), QList<QUrl>());
    model.chooseAppForRemoval(QUrl::fromLocalFile(apps.notebook));
    EXPECT_FALSE(model.isFindingRemoval());
    EXPECT_FALSE(model.removal());
    EXPECT_FALSE(model.removalError());
}

TEST_F(AuditModelApps, ChoosingAnAppShowsTheLatestChoiceOrWhyItIsRefused)
{
    const QString apple = MacHome::appBundle(root.filePath(u"Applications/Notes.app"_s), u"com.apple.Notes"_s, u"Notes"_s);
    choose(apps.notebook);
    ASSERT_TRUE(model.removal());
    EXPECT_EQ(model.removal()->bundleID, u"org.sample.notebook"_s);

    model.chooseAppForRemoval(QUrl::fromLocalFile(apple));
    // An Apple bundle is refused at once: no search starts, no removal is shown, and the error
    // says why.
    EXPECT_FALSE(model.removal());
    EXPECT_FALSE(model.isFindingRemoval());
    EXPECT_EQ(model.removalError(), u"Apple's own apps are part of macOS and can't be removed here."_s);

    // Two choices in a row: only the later one's result shows.
    model.chooseAppForRemoval(QUrl::fromLocalFile(apps.notebook));
    // A new choice clears the previous refusal at once.
    EXPECT_FALSE(model.removalError());
    model.chooseAppForRemoval(QUrl::fromLocalFile(apps.sync));
    ASSERT_TRUE(waitFor([this] { return !model.isFindingRemoval(); }));
    // Lets any late result of the first choice arrive, so the check below shows that only the
    // later choice is kept.
    QCoreApplication::processEvents();
    ASSERT_TRUE(model.removal());
    EXPECT_EQ(model.removal()->bundleID, u"org.sample.sync"_s);
}

TEST_F(AuditModelApps, ConfirmedRemovalClearsTheCardAndReadsTheAppsAgain)
{
    // With no app chosen, no review opens.
    model.reviewRemoval();  // nothing chosen
    EXPECT_FALSE(model.cleanupReview());
    model.loadRemovableApps();
    ASSERT_TRUE(waitFor([this] { return model.removableApps().has_value(); }));
    EXPECT_TRUE(removable().contains(apps.notebook));

    choose(apps.notebook);
    model.reviewRemoval();
    ASSERT_TRUE(model.cleanupReview());
    ASSERT_EQ(model.cleanupReview()->plans.size(), 1);
    EXPECT_EQ(model.cleanupReview()->plans.first().steps, model.removal()->plan().steps);
    // The notebook's executable is in ps's output, so the review asks for it to be quit.
    EXPECT_EQ(model.appsToQuitForReview(), QStringList{u"Notebook"_s});  // it runs

    // The notebook quits; the removal goes ahead.
    tools.fake(Tool::Ps, apps.psOutput);
    // The plans come straight from the review, so the clean-up runs exactly the steps that were
    // shown.
    model.performCleanup(model.cleanupReview()->plans);
    ASSERT_TRUE(waitFor([this] { return model.cleanupOutcome().has_value(); }));
    EXPECT_EQ(printable(model.cleanupOutcome()->failed), "");
    EXPECT_EQ(model.cleanupOutcome()->done, QStringList{u"Remove Notebook"_s});
    // The removable apps are read again after the removal; waits until the list no longer holds
    // the notebook.
    ASSERT_TRUE(waitFor([this] { return !removable().contains(apps.notebook); }));
    EXPECT_FALSE(model.removal());
    EXPECT_FALSE(QFileInfo::exists(apps.notebook));
    // The sync app's data is not part of the notebook's plan and must survive the removal.
    for (const QString &kept : apps.syncData)
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    // Only the notebook left the list: the sync app is still removable.
    EXPECT_TRUE(removable().contains(apps.sync));
}
