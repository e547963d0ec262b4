#pragma once

#include "video/CaptureFailure.h"
#include "video/Camera.h"
#include "video/Stage.h"

#include <QImage>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

class QTimer;
class VideoEncoder;

// Turns the stage into an H.264 MP4 file of 1920 x 1080 frames at 30 per second while the tour plays.
// A frame thread composes and encodes one frame every 1/30 s; a keeper on the main thread keeps the
// stage's window list current and takes the pictures of the window, since a widget draws only there.
// It also counts sampled frames without the window or with the window drawn inactive.
class Recorder
{
public:
    // Draws the windows to capture (a sheet first, then the main window) as one picture of the main
    // window; null when there is none. Runs on the main thread.
    using Grab = std::function<QImage(const Stage::Windows &windows, const QRect &bounds)>;

    // Prepares `file` (an old file there goes) and the encoder; fails with "Can't write the video: "
    // and the reason.
    static std::variant<std::unique_ptr<Recorder>, RavozEzode::Failure>
    open(const QString &file, std::shared_ptr<Stage> stage, Grab grab = grabWindows);
    // Finishes the file when `finish()` has not.
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // Starts the frame clock and the keeper; on the main thread.
    void start();
    // Stops the clock, lets a frame being made end, and completes the file; on the main thread. Fails
    // with "Can't write the video: " and the reason when any part of the file could not be written.
    std::optional<RavozEzode::Failure> finish();
    // Sampled frames without the window or with it inactive, so far.
    int badFrames() const { return m_bad; }

    // The main window drawn as a capture sees it, at twice its size, with a visible sheet in its place.
    static QImage grabWindows(const Stage::Windows &windows, const QRect &bounds);
    // Whether a window picture shows the red close button of an active window: the pixel 26 window
    // points from the left and the top edge.
    static bool looksActive(const QImage &window);

private:
    Recorder(std::shared_ptr<Stage> stage, Grab grab, std::unique_ptr<VideoEncoder> encoder);
    void run();
    void frame();
    void keep();
    // The latest picture of the window; null when there is none.
    QImage capture() const;

    std::shared_ptr<Stage> m_stage;
    Grab m_grab;
    std::unique_ptr<VideoEncoder> m_encoder;
    QImage m_pointer;

    // Main thread.
    std::unique_ptr<QTimer> m_keeper;
    std::thread m_thread;

    mutable std::mutex m_latestLock;
    QImage m_latest;

    std::mutex m_runLock;
    std::condition_variable m_wake;
    bool m_stopping = false;

    // Frame thread only, or after it ended.
    long long m_lastFrame = -1;
    double m_lastTime = 0;
    Camera m_camera;
    std::atomic<int> m_bad = 0;
};
