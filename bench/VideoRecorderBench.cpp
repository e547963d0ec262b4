// The demo video's frames: how many the frame thread composes and encodes per second (at least 30 to
// keep real time), and how long the main thread takes to draw the window for one.
#include "video/Camera.h"
#include "video/VideoCard.h"
#include "video/Pointer.h"
#include "video/Recorder.h"
#include "video/Stage.h"
#include "video/VideoEncoder.h"
#include "video/VideoFrame.h"
#include "window/ActiveLookingWindow.h"
#include "window/MainWindow.h"
#include "model/AuditModel.h"
#include "demo/DemoData.h"
#include "platform/Defaults.h"

#include "RunWidgetBenchmarks.h"

#include <QApplication>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The main window on a demo page, in the capture window, as the recording shows it.
struct DemoWindow
{
    QTemporaryDir work;
    Defaults defaults{std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)};
    AuditModel model{defaults};
    ActiveLookingWindow window;

    DemoWindow()
    {
        model.setDemo(DemoData::load());
        window.setContent(new MainWindow(model));
        window.setGeometry(0, 0, 1120, 700);
        window.show();
        model.setSelection(QStringLiteral("wifi"));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    QImage grab() { return Recorder::grabWindows({&window}, window.geometry()); }
};

// Every frame moves: the camera pans over the zoomed window and the cursor travels, with a ripple
// and a caption on top, so the encoder never gets a still picture.
void VideoComposeAndEncode(benchmark::State &state)
{
    DemoWindow demo;
    const QImage window = demo.grab();
    QTemporaryDir folder;
    QString error;
    std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(folder.filePath(QStringLiteral("bench.mp4")), &error);
    if (!encoder) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QImage caption = Stage::captionStrip(QStringLiteral("Everything a Mac remembers, in one place"));
    long long slot = 0;
    for (auto _ : state) {
        const double t = static_cast<double>(slot) / 30;
        Stage::Snapshot snapshot;
        snapshot.cursor = QPointF(560 + 300 * std::sin(t), 350 + 200 * std::cos(t * 0.7));
        snapshot.clicks = {t - std::fmod(t, 0.5)};
        snapshot.captions = {Stage::Shown{caption, 1}};
        const Camera camera{1.3 + 0.2 * std::sin(t * 0.5), *snapshot.cursor};
        {
            QPainter painter(&encoder->canvas());
            VideoFrame::compose(painter, snapshot, t, camera, window, Pointer::picture());
        }
        if (encoder->append(slot++) == VideoEncoder::Append::Failed) {
            state.SkipWithError("the encoder failed");
            break;
        }
    }
    if (std::optional<QString> failure = encoder->finish())
        state.SkipWithError(failure->toStdString().c_str());
    state.SetItemsProcessed(static_cast<int64_t>(slot));
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(slot), benchmark::Counter::kIsRate);
}
BENCHMARK(VideoComposeAndEncode)->Unit(benchmark::kMillisecond)->MinTime(5)->UseRealTime();

// The main thread's share of a frame: the window drawn at twice its size.
void VideoWindowGrab(benchmark::State &state)
{
    DemoWindow demo;
    for (auto _ : state)
        benchmark::DoNotOptimize(demo.grab());
}
BENCHMARK(VideoWindowGrab)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
