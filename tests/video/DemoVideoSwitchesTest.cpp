#include "video/DemoVideo.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DemoVideoSwitchesTest, RequestedFileAndRecording)
{
    const QString here = QDir::currentPath();
    const struct
    {
        QStringList arguments;
        bool demo;
        std::optional<QString> file;
        bool recording;
    } cases[] = {
        {{u"vellumark"_s}, false, std::nullopt, false},
        {{u"vellumark"_s, u"--demo"_s}, true, std::nullopt, false},
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s, u"/tmp/tour.mp4"_s}, true, u"/tmp/tour.mp4"_s, true},
        // Last: nothing to write to, yet the views still report.
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s}, true, std::nullopt, true},
        // Without demo mode the file is still named, but nothing records.
        {{u"vellumark"_s, u"--demo-video"_s, u"/tmp/tour.mp4"_s}, false, u"/tmp/tour.mp4"_s, false},
        // Twice: the first one's path.
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s, u"/tmp/a.mp4"_s, u"--demo-video"_s, u"/tmp/b.mp4"_s},
         true, u"/tmp/a.mp4"_s, true},
        // Relative to the working folder.
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s, u"out/tour.mp4"_s}, true, here + u"/out/tour.mp4"_s, true},
        // Only the exact option counts.
        {{u"vellumark"_s, u"--demo"_s, u"--demo-videos"_s, u"/tmp/tour.mp4"_s}, true, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(DemoVideo::requestedFile(c.arguments), c.file);
        EXPECT_EQ(DemoVideo::isRecording(c.arguments, c.demo), c.recording);
    }
}

} // namespace
