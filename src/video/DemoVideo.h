#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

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

} // namespace DemoVideo
