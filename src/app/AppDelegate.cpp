/*
 * Decides what a launch does once the window is up, and turns press-shot and demo-video requests
 * into exit codes. A capture mode is chosen only in demo mode; the updater starts only when no
 * capture is asked for, and each capture returns 0 on success or 1 on failure.
 */
#include "app/AppDelegate.h"

#include "app/PressShots.h"
#include "platform/StandardError.h"
#include "updater/Updater.h"
#include "video/DemoVideo.h"

#include <QWidget>

namespace AppDelegate {

namespace {

// 0, or 1 after the failure's text and a line break went to standard error.
int exitStatus(const std::optional<RavozEzode::Failure> &failure)
{
    if (!failure)
        return 0;
    writeToStandardError(failure->description + u'\n');
    return 1;
}
} // namespace

Capture capture(const QStringList &arguments, bool demo)
{
    if (!demo)
        return Capture::None;
    // Checked before the video, so arguments naming both a folder and a file give press shots.
    if (RavozEzode::requestedFolder(arguments))
        return Capture::PressShots;
    if (DemoVideo::requestedFile(arguments))
        return Capture::DemoVideo;
    return Capture::None;
}

void didFinishLaunching(QWidget *window, const QStringList &arguments, bool demo, Updater &updater)
{
    window->raise();
    window->activateWindow();
    switch (capture(arguments, demo)) {
    case Capture::PressShots:
    case Capture::DemoVideo:
        // The press shots run in place of the launch; the video capture comes with its own work.
        break;
    case Capture::None:
        updater.start(demo);
        break;
    }
}

int takePressShots(const QStringList &arguments, Defaults &defaults)
{
    const std::optional<QString> folder = RavozEzode::requestedFolder(arguments);
    // Gives 1 without writing anything to standard error.
    if (!folder)
        return 1;
    return exitStatus(RavozEzode::render(*folder, defaults));
}

int recordDemoVideo(const QStringList &arguments, Defaults &defaults)
{
    const std::optional<QString> file = DemoVideo::requestedFile(arguments);
    if (!file)
        return 1;
    return exitStatus(DemoVideo::record(*file, defaults));
}

bool shouldTerminateAfterLastWindowClosed(const QStringList &arguments)
{
    // This check ignores demo mode: any requested video file keeps the application running after
    // its last window closes.
    return !DemoVideo::requestedFile(arguments).has_value();
}

} // namespace AppDelegate
