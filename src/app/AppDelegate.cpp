#include "app/AppDelegate.h"

#include "app/PressShots.h"
#include "updater/Updater.h"

#include <cstdio>

#include <QWidget>

namespace AppDelegate {

namespace {
constexpr QStringView pressShotsOption = u"--press-shots";
constexpr QStringView demoVideoOption = u"--demo-video";
} // namespace

std::optional<QString> argumentAfter(const QStringList &arguments, QStringView option)
{
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

Capture capture(const QStringList &arguments, bool demo)
{
    if (!demo)
        return Capture::None;
    if (argumentAfter(arguments, pressShotsOption))
        return Capture::PressShots;
    if (argumentAfter(arguments, demoVideoOption))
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
    if (!folder)
        return 1;
    if (const std::optional<RavozEzode::Failure> failure = RavozEzode::render(*folder, defaults)) {
        const QByteArray line = (failure->description + u'\n').toUtf8();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return 1;
    }
    return 0;
}

bool shouldTerminateAfterLastWindowClosed(const QStringList &arguments)
{
    return !argumentAfter(arguments, demoVideoOption).has_value();
}

} // namespace AppDelegate
