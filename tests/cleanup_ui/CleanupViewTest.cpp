#include "CleanupUiFixture.h"

#include "cleanup_ui/ByHandView.h"
#include "cleanup_ui/CleanupView.h"
#include "widgets/CheckRow.h"
#include "widgets/Spinner.h"
#include "widgets/StatTile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

class CleanupViewTest : public CleanupUiFixture
{
protected:
    static QStringList texts(QWidget *root)
    {
        QStringList shown;
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisibleTo(root))
                shown.append(label->text());
        }
        return shown;
    }
};

} // namespace

TEST_F(CleanupViewTest, WithoutAReportOnlyOneLineShows)
{
    for (const bool running : {false, true}) {
        model.setIsRunning(running);
        CleanupView cleanUp(model);
        ByHandView byHand(model);
        cleanUp.show();
        byHand.show();
        EXPECT_FALSE(cleanUp.freedTile()->isVisibleTo(&cleanUp));
        EXPECT_FALSE(cleanUp.reviewButton()->isVisibleTo(&cleanUp));
        EXPECT_EQ(texts(&cleanUp).contains(u"Run an audit first, to see what can be cleaned."_s), !running);
        EXPECT_EQ(texts(&byHand).contains(u"Run an audit first, to see what's here."_s), !running);
        EXPECT_FALSE(texts(&byHand).contains(u"Nothing to do by hand."_s));
    }
}

TEST_F(CleanupViewTest, AReportWithoutPlansShowsTheFiguresAndItsSentence)
{
    ReportSection empty;
    empty.title = u"Trash"_s;
    model.setSections({empty});
    CleanupView view(model);
    ByHandView byHand(model);
    view.show();
    byHand.show();
    EXPECT_EQ(view.freedTile()->value(), u"None"_s);
    EXPECT_EQ(view.chosenTile()->value(), u"0 of 0"_s);
    EXPECT_FALSE(view.freeTile()->isVisible()) << "free space not read yet";
    EXPECT_TRUE(texts(&view).contains(u"Nothing here that Vellumark can clear."_s));
    EXPECT_FALSE(view.reviewButton()->isVisible());
    EXPECT_FALSE(view.selectAllButton()->isVisible());
    EXPECT_TRUE(texts(&byHand).contains(u"Nothing to do by hand."_s));

    model.setFreeSpaceNow(212'400'000'000);
    EXPECT_TRUE(view.freeTile()->isVisible());
    EXPECT_EQ(view.freeTile()->value(), u"212.4 GB"_s);
}

TEST_F(CleanupViewTest, TicksFiguresAndReviewFollowTheSelection)
{
    model.setSections(firefoxReport());
    CleanupView view(model);
    view.show();
    ASSERT_EQ(model.cleanupPlans().size(), 2);
    CheckRow *cache = view.row(u"Firefox cache"_s);
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(view.reviewButton()->isEnabled());

    cache->box()->click();
    EXPECT_EQ(model.cleanupSelection(), QSet<QString>{u"Firefox cache"_s});
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
    EXPECT_TRUE(view.reviewButton()->isEnabled());

    // Busy: review and rows locked, the selection buttons not.
    for (auto busy : {&AuditModel::setIsCleaning, &AuditModel::setIsRunning}) {
        (model.*busy)(true);
        EXPECT_FALSE(view.reviewButton()->isEnabled());
        EXPECT_TRUE(view.selectAllButton()->isEnabled());
        EXPECT_EQ(cache->isEnabled(), !model.isCleaning());
        EXPECT_EQ(view.spinner()->isVisible(), model.isCleaning());
        (model.*busy)(false);
    }

    // A stale title counts, and Select All drops it.
    model.setCleanupSelection({u"Gone from this audit"_s});
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
    EXPECT_TRUE(view.reviewButton()->isEnabled());
    view.selectAllButton()->click();
    EXPECT_EQ(model.cleanupSelection(), (QSet<QString>{u"Firefox cache"_s, u"Firefox (default) secure-site list"_s}));
    EXPECT_EQ(view.chosenTile()->value(), u"2 of 2"_s);
    EXPECT_TRUE(cache->isChecked());
    view.selectNoneButton()->click();
    EXPECT_EQ(view.chosenTile()->value(), u"0 of 2"_s);
    EXPECT_FALSE(view.reviewButton()->isEnabled());
    EXPECT_FALSE(cache->isChecked());
}

TEST_F(CleanupViewTest, TheEditorsDeletedProjectsShowOnceTheReportsWorkspacesAreReadAndATickReadsNone)
{
    // VS Code keeps state for three projects, two of them deleted.
    const QString storage = home.path(u"Code/User/workspaceStorage"_s);
    for (const char *project : {"kept", "deleted", "removed"}) {
        const QString folder = home.path(u"Projects/"_s + QString::fromUtf8(project));
        Fixture::writeFile(storage + u"/"_s + QString::fromUtf8(project) + u"/workspace.json"_s,
                           "{\"folder\":\"" + QUrl::fromLocalFile(folder).toEncoded() + "\"}");
    }
    QDir().mkpath(home.path(u"Projects/kept"_s));
    ReportSection editors;
    editors.title = u"Code editors and IDEs"_s;
    editors.findings = {finding(u"VS Code: projects it keeps state for"_s, storage)};
    QList<ReportSection> report = firefoxReport();
    report.append(editors);
    const QString title = u"VS Code: state of deleted projects"_s;
    const auto trashed = [&] {
        const QList<CleanupPlan> plans = model.cleanupPlans();
        const auto plan = std::find_if(plans.cbegin(), plans.cend(), [&](const CleanupPlan &one) { return one.title == title; });
        return plan == plans.cend() ? -1 : int(plan->steps.size());
    };

    CleanupView view(model);
    view.show();
    model.setSections(report);
    // The report changed without a workspace read on this thread: the row comes with the reading.
    EXPECT_EQ(view.row(title), nullptr);
    EXPECT_NE(view.row(u"Firefox cache"_s), nullptr);
    ASSERT_TRUE(waitFor([&] { return view.row(title) != nullptr; }));
    EXPECT_EQ(trashed(), 2);

    // A tick reads no workspace either: a project back on disk shows with the next report.
    QDir().mkpath(home.path(u"Projects/deleted"_s));
    view.row(u"Firefox cache"_s)->box()->click();
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 3"_s);
    EXPECT_EQ(trashed(), 2);
    model.setSections(report);
    ASSERT_TRUE(waitFor([&] { return trashed() == 1; }));
    ASSERT_NE(view.row(title), nullptr);
    EXPECT_TRUE(view.row(title)->detail().startsWith(u"Move the saved state VS Code kept for a project whose"_s));

    QDir().mkpath(home.path(u"Projects/removed"_s));
    model.setSections(report);
    ASSERT_TRUE(waitFor([&] { return model.editorWorkspaces().gone.contains(storage); }));
    EXPECT_EQ(view.row(title), nullptr);
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
}

TEST_F(CleanupViewTest, ByHandListsOneCardPerGuideWithItsButton)
{
    model.setSections(firefoxReport());
    ByHandView view(model);
    view.show();
    ASSERT_EQ(view.guides().size(), 1);
    const CleanupGuide &guide = view.guides().first();
    EXPECT_TRUE(texts(&view).contains(guide.title));
    EXPECT_TRUE(texts(&view).contains(guide.steps));
    EXPECT_EQ(guide.open.has_value(), button(&view, guide.openLabel) != nullptr);
}
