/*
 * Checks the privacy rows of AuditModel against faked system tools, with system paths pointed at
 * an empty temporary root, so a refresh sees only the faked answers. One test counts the published
 * rows and the FileVault row's state. The other shows that a fix writes through the defaults tool
 * and restarts the Dock through killall, but only outside demo mode.
 */
#include "model/AuditModel.h"
#include "fakes/FakeTools.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"
#include "platform/SystemPaths.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AuditModelPrivacy : public testing::Test
{
protected:
    AuditModelPrivacy()
    {
        SystemPaths::setRootForTesting(system.path());
        tools.fake(Tool::Defaults, {}, 1);
        tools.fake(Tool::Fdesetup, u"FileVault is On.\n"_s);
        tools.fake(Tool::Killall);
    }
    ~AuditModelPrivacy() override
    {
        // Background work is awaited before the test root is cleared, so none of it runs against
        // the cleared root.
        waitForWorkers();
        SystemPaths::setRootForTesting({});
    }

    TempHome home;
    QTemporaryDir system;
    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};

} // namespace

TEST_F(AuditModelPrivacy, ARefreshPublishesThisMacsRows)
{
    model.refreshPrivacySettings();
    ASSERT_TRUE(waitFor([&] { return !model.privacySettings().isEmpty(); }));
    ASSERT_EQ(model.privacySettings().size(), 6);
    EXPECT_EQ(model.privacySettings().at(2).id, u"filevault"_s);
    EXPECT_EQ(model.privacySettings().at(2).state.kind, PrivacySetting::State::Kind::good);
}

TEST_F(AuditModelPrivacy, AFixWritesThenReadsAgainButNotInDemoMode)
{
    const PrivacySetting::Write fix{u"com.apple.dock"_s, u"show-recents"_s, false, u"Turn Off"_s, true};
    model.setDemo(DemoData{});
    model.applyPrivacyFix(fix);
    // Queued events are allowed to run here, so the empty call lists show that demo mode kept the
    // fix from reaching either tool.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tools.calls(Tool::Defaults).isEmpty());
    EXPECT_TRUE(tools.calls(Tool::Killall).isEmpty());

    model.setDemo(std::nullopt);
    model.applyPrivacyFix(fix);
    // After a real fix the model reads the settings again, so rows appearing again show that the
    // write and the restart have both been issued.
    ASSERT_TRUE(waitFor([&] { return !model.privacySettings().isEmpty(); }));
    EXPECT_EQ(tools.calls(Tool::Defaults).first(),
              (QStringList{u"write"_s, u"com.apple.dock"_s, u"show-recents"_s, u"-bool"_s, u"false"_s}));
    EXPECT_EQ(tools.calls(Tool::Killall), QList<QStringList>{{u"Dock"_s}});
}
