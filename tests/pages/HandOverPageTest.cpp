/*
 * Exercises HandOverPage over an AuditModel with faked Defaults, SystemProfiler and Tmutil tools.
 * It checks which step cards the checks decide and which stay for the user to tick, how ticks are
 * counted and stored, the erase confirmation, and demo mode. The page is built by the fixture and
 * its checks run when it is shown. Tests wait for model.handOverStatus() to reach three entries
 * before reading the decided cards. The destructor waits for workers before the members, model and
 * page included, are destroyed.
 */
#include "pages/HandOverPage.h"
#include "pages/HandOverStepCard.h"
#include "fakes/FakeTools.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "tools/DemoTables.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class HandOverPageTest : public testing::Test
{
protected:
    HandOverPageTest()
    {
        // With this fake account output, the icloud step reports "Signed in".
        tools.fake(Tool::Defaults, u"AccountID = \"ann@example.com\";"_s);
        // With one empty Bluetooth entry, the bluetooth step is decided as done.
        tools.fake(Tool::SystemProfiler, uR"({"SPBluetoothDataType":[{}]})"_s);
        // With a backup named Backup listed, the backup step shows a status but still waits for a
        // tick.
        tools.fake(Tool::Tmutil, u"Name          : Backup\n"_s);
        page.resize(900, 800);
    }
    ~HandOverPageTest() override { waitForWorkers(); }

    // A linear search by step id that returns null when no card has that id.
    HandOverStepCard *card(const QString &id) const
    {
        for (HandOverStepCard *card : page.cards()) {
            if (card->step().id == id)
                return card;
        }
        return nullptr;
    }

    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults};
    HandOverPage page{model};
};

} // namespace

TEST_F(HandOverPageTest, ChecksDecideSomeStepsAndTicksTheOthers)
{
    // The tick is set before show, so the first count includes it.
    model.setHandOverTicked({u"icloud"_s});
    ASSERT_EQ(page.cards().size(), 7);
    page.show();
    // Before the first answer every step waits for its tick, and the ticked one counts.
    EXPECT_EQ(page.progressText()->text(), u"1 of 7 done"_s);
    for (HandOverStepCard *c : page.cards()) {
        EXPECT_FALSE(c->status()->isVisible()) << c->step().id.toStdString();
        EXPECT_TRUE(c->doneBox()->isVisible()) << c->step().id.toStdString();
    }
    // Three steps receive statuses from the checks: icloud, bluetooth and backup.
    ASSERT_TRUE(waitFor([&] { return model.handOverStatus().size() == 3; }));

    // Signed in: not done despite the tick, and no box to tick.
    EXPECT_EQ(card(u"icloud"_s)->status()->text(), u"Signed in"_s);
    EXPECT_FALSE(card(u"icloud"_s)->doneBox()->isVisible());
    // The check overrides the user's tick on icloud. The count stays at 1 because bluetooth, now
    // done by its check, takes its place.
    EXPECT_FALSE(card(u"icloud"_s)->isDone());
    EXPECT_TRUE(card(u"bluetooth"_s)->isDone());
    EXPECT_FALSE(card(u"bluetooth"_s)->doneBox()->isVisible());
    EXPECT_TRUE(card(u"backup"_s)->status()->isVisible());
    EXPECT_TRUE(card(u"backup"_s)->doneBox()->isVisible());
    EXPECT_EQ(page.progressText()->text(), u"1 of 7 done"_s);

    card(u"backup"_s)->doneBox()->click();
    card(u"cleanup"_s)->doneBox()->click();
    // The backup and cleanup ticks plus the bluetooth check make 3.
    EXPECT_EQ(page.progressText()->text(), u"3 of 7 done"_s);
    // The bar moves to three of seven steps.
    EXPECT_TRUE(waitFor([&] { return page.progressBar()->value() * 7 == page.progressBar()->maximum() * 3; }));
    // The stored list keeps icloud although its check overrides it.
    EXPECT_EQ(defaults.value(u"handOverTicked"_s).toStringList(),
              (QStringList{u"backup"_s, u"cleanup"_s, u"icloud"_s}));

    // Coming back checks again.
    page.hide();
    page.show();
    // A second Tmutil call shows that hiding and showing the page runs the checks again.
    EXPECT_TRUE(waitFor([&] { return tools.calls(Tool::Tmutil).size() == 2; }));
}

TEST_F(HandOverPageTest, TheWizardOpensAndEraseAsksFirst)
{
    page.show();
    // The cleanup step's action only asks the model for the wizard and ticks nothing.
    card(u"cleanup"_s)->action()->click();
    EXPECT_TRUE(model.showWizard());
    EXPECT_TRUE(model.handOverTicked().isEmpty());

    card(u"erase"_s)->action()->click();
    ASSERT_NE(page.eraseConfirmation(), nullptr);
    // A Mac shows no title on an alert: the question is its headline, the warning the text below.
    EXPECT_EQ(page.eraseConfirmation()->text(), u"Open Erase Assistant?"_s);
    EXPECT_EQ(page.eraseConfirmation()->informativeText(),
              u"Erase Assistant erases everything on this Mac, your account, files and apps included. It asks for "
              u"your password and confirms again before it starts. Make sure your backup has finished."_s);
    QAbstractButton *cancel = nullptr;
    // The Cancel button is found by its text among the dialog's buttons.
    for (QAbstractButton *button : page.eraseConfirmation()->buttons()) {
        if (button->text() == u"Cancel"_s)
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(waitFor([&] { return page.eraseConfirmation() == nullptr; }));
    // After a cancel the erase step still offers its box to tick.
    EXPECT_TRUE(card(u"erase"_s)->doneBox()->isVisible());
}

TEST_F(HandOverPageTest, DemoModeShowsTheDemoStatusesAndKeepsTheTicksToItself)
{
    model.setDemo(DemoData{});
    page.show();
    ASSERT_TRUE(waitFor([&] { return model.handOverStatus().size() == 3; }));

    // In demo mode the statuses are exactly DemoTables::handOver().
    EXPECT_EQ(model.handOverStatus(), DemoTables::handOver());
    EXPECT_EQ(card(u"bluetooth"_s)->status()->text(), u"2 paired"_s);
    card(u"cleanup"_s)->doneBox()->click();
    EXPECT_TRUE(model.handOverTicked().contains(u"cleanup"_s));
    // The tick lives only in the model: no handOverTicked key is written to the defaults.
    EXPECT_FALSE(defaults.contains(u"handOverTicked"_s)) << "a demo stores no ticks";
    // Waiting for the workers first means no check can still call a tool after the loop below.
    waitForWorkers();
    for (Tool tool : {Tool::Defaults, Tool::SystemProfiler, Tool::Tmutil, Tool::Fdesetup})
        EXPECT_TRUE(tools.calls(tool).isEmpty()) << "this Mac is never checked";
}
