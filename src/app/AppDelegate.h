#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Defaults;
class QWidget;
class Updater;

// The application's launch duties and its quit rule.
namespace AppDelegate {

// What a demo launch captures instead of running normally; the press shots win over the video.
enum class Capture { None, PressShots, DemoVideo };

Capture capture(const QStringList &arguments, bool demo);

// Brings `window` to the front, then starts what the launch starts: a capture, else the updater.
void didFinishLaunching(QWidget *window, const QStringList &arguments, bool demo, Updater &updater);

// The press screenshots into the requested folder; the process's exit status: 0, or 1 after the
// failure's text and a line break went to standard error.
int takePressShots(const QStringList &arguments, Defaults &defaults);

// The demo video into the requested file; the exit status as for the press shots.
int recordDemoVideo(const QStringList &arguments, Defaults &defaults);

// False while a demo video is named: its recorder closes our windows and must not end the process.
bool shouldTerminateAfterLastWindowClosed(const QStringList &arguments);

} // namespace AppDelegate
