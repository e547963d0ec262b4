#include "CleanupUiFixture.h"

#include "cleanup_ui/QuickCleanView.h"
#include "widgets/SegmentedControl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace {

void type(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
}

void pressReturn(QWidget *field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
}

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
