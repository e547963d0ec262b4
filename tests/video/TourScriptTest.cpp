#include "video/Tour.h"

#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "video/Stage.h"
#include "widgets/DemoTarget.h"
#include "window/ActiveLookingWindow.h"
#include "window/MainWindow.h"
#include "window/MainWindowLifeCycle.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The main window on a demo model in the recording window, with a tour on a clock of its own:
// each wait moves the clock on and lets the window and the model's work run briefly.
class TourScriptTest : public testing::Test
{
protected:
    explicit TourScriptTest()
        : defaults(std::make_unique<QSettings>(work.filePath(u"defaults.ini"_s), QSettings::IniFormat)),
          model(defaults)
    {
        DemoTargets::setRecording(true);
        DemoTargets::table().clear();
        defaults.setVolatileValue(u"hasSeenWelcome"_s, true);
        defaults.setVolatileValue(u"lastSplashDay"_s, QDateTime::currentDateTime());
    }
    ~TourScriptTest() override
    {
        DemoTargets::setRecording(false);
        DemoTargets::table().clear();
    }

    void play(const DemoData &demo)
    {
        model.setDemo(demo);
        auto *main = new MainWindow(model);
        window.setContent(main);
        new MainWindowLifeCycle(main, model, defaults);
        window.resize(1120, 700);
        window.show();
        QCoreApplication::processEvents();
        Stage stage(&window, [this] { return time; });
        Tour(model, window, stage, [this](double seconds) {
            time += seconds;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }).play();
        end = stage.snapshot(time);
    }

    QTemporaryDir work;
    Defaults defaults;
    AuditModel model;
    ActiveLookingWindow window;
    double time = 0;
    Stage::Snapshot end;
};

TEST_F(TourScriptTest, AuditsClearsThePicksAndEndsOnTheToolPages)
{
    testing::internal::CaptureStderr();
    play(DemoData::load());
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(errors.find("left out"), std::string::npos) << errors;
    ASSERT_TRUE(model.demo());
    // The picked plans were cleared and audited again.
    EXPECT_FALSE(model.demo()->cleared.isEmpty());
    EXPECT_FALSE(model.isRunning());
    EXPECT_FALSE(model.sections().isEmpty());
    EXPECT_FALSE(model.cleanupReview());
    EXPECT_EQ(model.selection(), u"hand-over"_s);
    EXPECT_TRUE(model.locatedPhotos());
    EXPECT_TRUE(model.rememberedAddresses());
    // The end card covers the last frames, the captions gone.
    ASSERT_TRUE(end.card);
    EXPECT_DOUBLE_EQ(end.card->opacity, 1);
    EXPECT_TRUE(end.captions.empty());
}

// A report without one clean-up plan: the review never opens, and the tour does not wait for it
// for ever.
TEST_F(TourScriptTest, NoReviewSkipsTheReviewAndTheClearing)
{
    DemoData empty = DemoData::load();
    empty.lines.clear();
    testing::internal::CaptureStderr();
    play(empty);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_NE(errors.find("Demo video: the clean-up review did not open, so the review and the clearing are left out\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("Demo video: no plan:"), std::string::npos) << errors;
    EXPECT_TRUE(model.demo()->cleared.isEmpty());
    EXPECT_EQ(model.selection(), u"hand-over"_s);
    ASSERT_TRUE(end.card);
    EXPECT_DOUBLE_EQ(end.card->opacity, 1);
}

} // namespace
