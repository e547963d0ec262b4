#include "CleanupUiFixture.h"

#include "cleanup_ui/OutcomeView.h"
#include "cleanup_ui/QuickCleanView.h"
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/KeyTyping.h"
#include "widgets/StatTile.h"
#include "widgets/SegmentedControl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

using KeyTyping::type;

void pressReturn(QWidget *field)
{
    KeyTyping::press(field, Qt::Key_Return);
}

// A model whose clean-ups run the live engine on the private home: its Trash is the home's own
// and no app counts as running.
class QuickCleanWithEngine : public CleanupUiFixture
{
protected:
    QuickCleanWithEngine()
    {
        tools.fake(Tool::Ps);
        QDir().mkpath(home.path(u".local/share"_s));
        qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
    }
    ~QuickCleanWithEngine() override { qunsetenv("XDG_DATA_HOME"); }

    FakeTools tools;
};

} // namespace

TEST_F(CleanupUiFixture, QuickCleanSiteFieldHintAndButtons)
{
    QuickCleanView page(model);
    page.show();
    TargetedCleanupView *card = page.card();
    const struct
    {
        QString typed;
        bool valid;
    } cases[] = {
        {u""_s, false},
        {u"   "_s, false},
        {u"example.com"_s, true},
        {u"https://www.Example.com:8443/path?q=1"_s, true},
        {u"nodot"_s, false},
        {u"café.com"_s, false},
        {u"under_score.com"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        card->siteField()->clear();
        type(card->siteField(), c.typed);
        EXPECT_EQ(model.forgetSiteText(), c.typed);
        EXPECT_EQ(card->forgetButton()->isEnabled(), c.valid);
        EXPECT_EQ(card->siteHint()->isVisible(), !c.typed.isEmpty() && !c.valid);
    }

    // The stretch lives in the model, so it is still chosen on the next visit.
    card->rangePicker()->setCurrentIndex(3);
    EXPECT_EQ(model.recentRange(), RecentRange::month);
    QuickCleanView again(model);
    EXPECT_EQ(again.card()->rangePicker()->currentIndex(), 3);
    EXPECT_EQ(again.card()->siteField()->text(), cases[std::size(cases) - 1].typed);

    // An audit disables both reviews until it ends.
    card->siteField()->setText(u"example.com"_s);
    model.setForgetSiteText(u"example.com"_s);
    model.setIsRunning(true);
    EXPECT_FALSE(card->forgetButton()->isEnabled());
    EXPECT_FALSE(card->recentButton()->isEnabled());
    model.setIsRunning(false);
    EXPECT_TRUE(card->forgetButton()->isEnabled());
    EXPECT_TRUE(card->recentButton()->isEnabled());
}

TEST_F(CleanupUiFixture, QuickCleanShowsASiteWithNothingToClearOnItsOwnPage)
{
    model.setSelection(u"quick-clean"_s);
    QuickCleanView page(model);
    page.show();
    type(page.card()->siteField(), u"nowhere.test"_s);
    pressReturn(page.card()->siteField());
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(model.cleanupReview());
    // The panel comes in on the frame's next turn of the event loop.
    ASSERT_TRUE(waitFor([&page] {
        return page.outcomeView()
            && shows(page.outcomeView(), u"Nothing from nowhere.test for Vellumark to clear."_s);
    }));
}

// A site with nothing to clear after a Quick Clean whose result is still on the page: the panel
// answers for this review alone, without the earlier clean-up's free-space figures.
TEST_F(QuickCleanWithEngine, NothingFoundShowsNoEarlierFigures)
{
    CleanupFixtures::chromiumHistory(home.path(u"Library/Application Support/Google/Chrome/Default/History"_s), 30);
    model.setSelection(u"quick-clean"_s);
    QuickCleanView page(model);
    page.show();

    type(page.card()->siteField(), u"example.com"_s);
    pressReturn(page.card()->siteField());
    ASSERT_TRUE(waitFor([this] { return model.cleanupReview().has_value(); }));
    model.performCleanup(model.cleanupReview()->plans);
    model.setCleanupReview(std::nullopt);
    ASSERT_TRUE(waitFor([this, &page] {
        return model.lastCleanup() && !model.isRunning() && page.outcomeView()
            && page.outcomeView()->tiles().at(0)->isVisibleTo(&page);
    }));
    ASSERT_TRUE(model.cleanupSpace());

    page.card()->siteField()->clear();
    type(page.card()->siteField(), u"nowhere.test"_s);
    pressReturn(page.card()->siteField());
    const QString nothing = u"Nothing from nowhere.test for Vellumark to clear."_s;
    ASSERT_TRUE(waitFor([&] {
        return !model.isCleaning() && page.outcomeView() && shows(page.outcomeView(), nothing);
    }));
    EXPECT_FALSE(model.cleanupReview());
    EXPECT_EQ(model.cleanupOutcome(), (Cleaner::Outcome{{nothing}, {}}));
    EXPECT_EQ(model.cleanupSpace(), std::nullopt);
    for (StatTile *tile : page.outcomeView()->tiles())
        EXPECT_FALSE(tile->isVisibleTo(&page)) << tile->caption().toStdString();
    EXPECT_FALSE(shows(page.outcomeView(), u"free before"_s));
    EXPECT_FALSE(page.outcomeView()->emptyTrashButton()->isVisibleTo(&page));
}
