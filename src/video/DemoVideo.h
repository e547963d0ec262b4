#pragma once

#include "video/CaptureFailure.h"
#include "video/Recorder.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Defaults;
class Tour;

// The demo video: with "--demo" and "--demo-video" followed by a file path, the application
// records a scripted tour of its own main window to that MP4 file and exits.
namespace DemoVideo {

// The file after the first "--demo-video", made absolute against the working folder; nothing when
// the option is absent or last. Demo mode is not asked.
std::optional<QString> requestedFile(const QStringList &arguments);

// Whether a process with these arguments records: demo mode, and "--demo-video" anywhere, with or
// without a path after it.
bool isRecording(const QStringList &arguments, bool demo);
// This process's answer, decided on the first call from its arguments and demo mode.
bool isRecording();

// The frames of the named views the tour aims at, in window points. Main thread only.
const QHash<QString, QRectF> &targets();

// The recording window's content rectangle: 1120 x 700 points centred on the screen's visible
// area, or on 1440 x 900 points at the origin without a screen.
QRect windowRect(const std::optional<QRect> &screen);

// The verdict on a finished recording with `badFrames` sampled frames that lacked the window or
// showed it inactive: 16 or more spoil it.
std::optional<RavozEzode::Failure> judge(int badFrames);

// What a test changes in a recording.
struct Setup
{
    std::function<void(Tour &)> script; // empty: the whole tour
    Recorder::Grab grab;                // empty: the window as it draws
    Stage::Clock clock;                 // empty: the steady clock
};

// Records the tour of a fresh demo model's main window to `file`, on the main thread, and hands
// back why it failed, if it did. The welcome sheet and the splash are kept away through the
// volatile layer of `defaults`; nothing is stored.
std::optional<RavozEzode::Failure> record(const QString &file, Defaults &defaults, const Setup &setup = {});

} // namespace DemoVideo
