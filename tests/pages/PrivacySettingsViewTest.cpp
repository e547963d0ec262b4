/*
 * Builds a privacy settings view over a real audit model whose command-line tools are faked, then
 * checks three things. The view fills its rows only after it is shown. Each row has a fix button
 * exactly when its state is not good. A fix or a "check again" makes the model read the settings
 * anew, which the test sees as one more fdesetup call each time.
 */
#include "pages/PrivacySettingRow.h"
#include "pages/PrivacySettingsView.h"
#include "fakes/FakeTools.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = PrivacySetting::State::Kind;

TEST(PrivacySettingsView, OneCardPerSettingWithItsOneButton)
{
    TempHome home;
    FakeTools tools;
    // Each tool is faked: defaults answers with no output and a status of 1, fdesetup prints that
    // encryption is off, and killall is only recorded.
    tools.fake(Tool::Defaults, {}, 1);
    tools.fake(Tool::Fdesetup, u"FileVault is Off.\n"_s);
    tools.fake(Tool::Killall);
    QTemporaryDir dir;
    Defaults defaults(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat));
    AuditModel model(defaults, Cleaner::forHome(home.root()));
    PrivacySettingsView view(model);
    // Nothing is read before the view is shown, so the row list starts empty.
    EXPECT_TRUE(view.rows().isEmpty());

    view.show();
    ASSERT_TRUE(waitFor([&] { return !view.rows().isEmpty(); }));
    ASSERT_EQ(view.rows().size(), 6);
    // One fdesetup call is made per read; the count is what the later steps wait on to know that a
    // fix or a recheck has read again.
    EXPECT_EQ(tools.calls(Tool::Fdesetup).size(), 1);
    for (const PrivacySettingRow *row : view.rows()) {
        EXPECT_EQ(row->fixButton() != nullptr, row->setting().state.kind != Kind::good);
        EXPECT_EQ(row->state()->text(), row->setting().state.text);
    }

    const PrivacySettingRow *fileVault = view.rows().at(2);
    ASSERT_TRUE(fileVault->fixButton());
    // The label's "&" is a character, not the mark of a shortcut letter.
    EXPECT_EQ(fileVault->fixButton()->text(), u"Open Privacy && Security"_s);
    EXPECT_TRUE(fileVault->fixButton()->shortcut().isEmpty());

    // The Dock's fix writes through the model and reads again; the rows may be replaced then.
    PrivacySettingRow *dock = view.rows().at(1);
    ASSERT_EQ(dock->setting().id, u"dock"_s);
    ASSERT_TRUE(dock->fixButton());
    EXPECT_EQ(dock->fixButton()->text(), u"Turn Off"_s);
    dock->fixButton()->click();
    // A second fdesetup call marks the read after the fix; by then killall has been called once,
    // with Dock as its only argument.
    EXPECT_TRUE(waitFor([&] { return tools.calls(Tool::Fdesetup).size() == 2; }));
    EXPECT_EQ(tools.calls(Tool::Killall), QList<QStringList>{{u"Dock"_s}});

    view.checkAgain()->click();
    EXPECT_TRUE(waitFor([&] { return tools.calls(Tool::Fdesetup).size() == 3; }));
    // Lets background work end before the fakes, settings and temporary home go out of scope.
    waitForWorkers();
}
