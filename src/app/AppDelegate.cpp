#include "app/AppDelegate.h"

#include "updater/Updater.h"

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
        // The captures arrive with the demo work; until then a capture launch runs as a demo.
        break;
    case Capture::None:
        updater.start(demo);
        break;
    }
}

bool shouldTerminateAfterLastWindowClosed(const QStringList &arguments)
{
    return !argumentAfter(arguments, demoVideoOption).has_value();
}

} // namespace AppDelegate
