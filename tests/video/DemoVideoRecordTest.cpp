#include "video/DemoVideo.h"
#include "fixtures/WaitFor.h"

#include "FrameClock.h"
#include "Program.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString badFramesText =
    u" frames without the window, or with it inactive: keep Vellumark in front and the screen awake"_s;

TEST(DemoVideoRecordTest, SixteenBadFramesSpoilTheVideo)
{
    EXPECT_FALSE(DemoVideo::judge(0));
    EXPECT_FALSE(DemoVideo::judge(15));
    ASSERT_TRUE(DemoVideo::judge(16));
    EXPECT_EQ(DemoVideo::judge(16)->description, u"16"_s + badFramesText);
    ASSERT_TRUE(DemoVideo::judge(120));
    EXPECT_EQ(DemoVideo::judge(120)->description, u"120"_s + badFramesText);
}

TEST(DemoVideoRecordTest, TheWindowIsCentredOnTheScreen)
{
    EXPECT_EQ(DemoVideo::windowRect(std::nullopt), QRect(160, 100, 1120, 700));
    EXPECT_EQ(DemoVideo::windowRect(QRect(0, 25, 1920, 1055)), QRect(400, 203, 1120, 700));
    EXPECT_EQ(DemoVideo::windowRect(QRect(0, 0, 800, 600)), QRect(-160, -50, 1120, 700));
}

// A short recording of the real window through the recorder, with a script of a few seconds.
class ShortRecordingTest : public testing::Test
{
protected:
    ShortRecordingTest()
        : defaults(std::make_unique<QSettings>(home.path(u"defaults.ini"_s), QSettings::IniFormat))
    {
        setup.clock = frames.clock();
        setup.script = [this](Tour &) { ASSERT_TRUE(frames.play(4)); };
    }

    FrameClock frames;
    TempHome home;
    Defaults defaults;
    DemoVideo::Setup setup;
};

TEST_F(ShortRecordingTest, TheActiveWindowMakesAGoodVideo)
{
    const QString file = home.path(u"good.mp4"_s);
    EXPECT_EQ(DemoVideo::record(file, defaults, setup), std::nullopt);
    EXPECT_GT(QFileInfo(file).size(), 0);
    // The two values that keep the welcome sheet and the splash away were never stored.
    QSettings stored(home.path(u"defaults.ini"_s), QSettings::IniFormat);
    EXPECT_FALSE(stored.contains(u"hasSeenWelcome"_s));
    EXPECT_FALSE(stored.contains(u"lastSplashDay"_s));
}

TEST_F(ShortRecordingTest, FramesWithoutTheWindowFailIt)
{
    const QString file = home.path(u"missing.mp4"_s);
    // Every picture of the window comes back empty: one frame in five is sampled, so the 120 frames
    // of four seconds give some twenty-four bad frames.
    setup.grab = [](const Stage::Windows &, const QRect &) { return QImage(); };
    const std::optional<RavozEzode::Failure> failure = DemoVideo::record(file, defaults, setup);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description.endsWith(badFramesText)) << failure->description.toStdString();
    EXPECT_GE(failure->description.section(u' ', 0, 0).toInt(), 16);
    // The finished file stays.
    EXPECT_GT(QFileInfo(file).size(), 0);
}

TEST_F(ShortRecordingTest, AnInactiveWindowFailsIt)
{
    // The window drawn grey: no red close button where the active look has it.
    setup.grab = [](const Stage::Windows &, const QRect &) {
        QImage grey(2240, 1400, QImage::Format_ARGB32_Premultiplied);
        grey.fill(QColor(0xc8, 0xc8, 0xc8));
        return grey;
    };
    const std::optional<RavozEzode::Failure> failure = DemoVideo::record(home.path(u"grey.mp4"_s), defaults, setup);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description.endsWith(badFramesText)) << failure->description.toStdString();
}

TEST(DemoVideoRecordTest, AnUnwritableFileEndsWithStatusOne)
{
    TempHome home;
    QProcess vellumark;
    startVellumark(vellumark, home, {u"--demo"_s, u"--demo-video"_s, home.path(u"no such folder/tour.mp4"_s)});
    ASSERT_TRUE(vellumark.waitForFinished(waitCapMs));
    const QString errors = QString::fromUtf8(vellumark.readAllStandardError());
    EXPECT_EQ(vellumark.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vellumark.exitCode(), 1);
    EXPECT_TRUE(errors.contains(QRegularExpression(u"(^|\\n)Can't write the video: [^\\n]+\\n$"_s)))
        << errors.toStdString();
}

} // namespace
