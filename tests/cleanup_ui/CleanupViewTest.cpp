#include "CleanupUiFixture.h"

#include "cleanup_ui/ByHandView.h"
#include "cleanup_ui/CleanupView.h"
#include "widgets/CheckRow.h"
#include "widgets/Spinner.h"
#include "widgets/StatTile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class CleanupViewTest : public CleanupUiFixture
{
protected:
    Finding finding(const QString &label, const std::optional<QString> &path = std::nullopt)
    {
        Finding one;
        one.id = QUuid::createUuid();
        one.label = label;
        one.value = u"1 item"_s;
        one.path = path;
        return one;
    }
    // Two plans (a cache and a secure-site list) and one guide (Firefox history).
    QList<ReportSection> report()
    {
        ReportSection firefox;
        firefox.title = u"Firefox"_s;
        firefox.findings = {finding(u"Firefox cache"_s, home.path(u"Library/Caches/Firefox"_s)),
                            finding(u"Firefox (default) secure-site list"_s, home.path(u"ff/SiteSecurityServiceState.txt"_s)),
                            finding(u"Firefox (default) history"_s)};
        return {firefox};
    }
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
    model.setSections(report());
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

TEST_F(CleanupViewTest, ByHandListsOneCardPerGuideWithItsButton)
{
    model.setSections(report());
    ByHandView view(model);
    view.show();
    ASSERT_EQ(view.guides().size(), 1);
    const CleanupGuide &guide = view.guides().first();
    EXPECT_TRUE(texts(&view).contains(guide.title));
    EXPECT_TRUE(texts(&view).contains(guide.steps));
    EXPECT_EQ(guide.open.has_value(), button(&view, guide.openLabel) != nullptr);
}
