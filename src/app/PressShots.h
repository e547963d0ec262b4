#pragma once

#include "video/CaptureFailure.h"

#include <QString>
#include <QStringList>

#include <optional>

class Defaults;
class QWidget;

// The press screenshots: six pages of the main window on demo content, in the light and the dark
// appearance, as 2880 x 1800 PNG files.
namespace RavozEzode {

struct Page
{
    const char *name; // the file name without extension
    const char *page; // the page id the model selects
};

inline constexpr Page pages[] = {
    {"1-overview", "overview"},
    {"2-clean-up", "cleanup"},
    {"3-photo-locations", "photo-locations"},
    {"4-remembered-addresses", "addresses"},
    {"5-wifi-networks", "wifi"},
    {"6-hand-over", "hand-over"},
};

// The folder after the first "--press-shots", made absolute; nothing when no argument follows.
std::optional<QString> requestedFolder(const QStringList &arguments);

// Writes the twelve pictures into `folder`; the first failure ends the run. The two values that keep
// the welcome sheet and the splash away go into the volatile layer of `defaults` only.
std::optional<Failure> render(const QString &folder, Defaults &defaults);

// Writes one PNG of the window at twice its size.
std::optional<Failure> capture(QWidget *window, const QString &file);

// Whether the capture shows the red close button of an active window; an unreadable picture counts
// as active.
bool looksActive(const QString &file);

} // namespace RavozEzode
