#include "app/AppDelegate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AppDelegateTest, CaptureAndQuitRule)
{
    const struct
    {
        QStringList arguments;
        bool demo;
        AppDelegate::Capture capture;
        bool quitsWithLastWindow;
    } cases[] = {
        {{u"vellumark"_s}, false, AppDelegate::Capture::None, true},
        {{u"vellumark"_s, u"--demo"_s}, true, AppDelegate::Capture::None, true},
        {{u"vellumark"_s, u"--demo"_s, u"--press-shots"_s, u"/tmp/shots"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s},
         true, AppDelegate::Capture::PressShots, false},
        {{u"vellumark"_s, u"--press-shots"_s, u"/tmp/shots"_s}, false, AppDelegate::Capture::None, true},
        {{u"vellumark"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s}, false, AppDelegate::Capture::None, false},
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s}, true, AppDelegate::Capture::DemoVideo, false},
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s}, true, AppDelegate::Capture::None, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(AppDelegate::capture(c.arguments, c.demo), c.capture);
        EXPECT_EQ(AppDelegate::shouldTerminateAfterLastWindowClosed(c.arguments), c.quitsWithLastWindow);
    }
}

} // namespace
