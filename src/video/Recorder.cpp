/*
 * Records frames on a worker thread while a main-thread timer keeps pictures of the window fresh.
 * On each timer tick, `keep` refreshes the stage's window list, brings the app back to the front
 * and stores a grab in `m_latest` under `m_latestLock`. `run` ticks every 1/30 s; each `frame`
 * takes that latest picture, eases the camera, composes through `VideoFrame` and appends to the
 * encoder. `start` launches both; `finish` stops the timer, then sets `m_stopping`, wakes and
 * joins the thread, and only then completes the encoder.
 */
#include "video/Recorder.h"

#include "video/Pointer.h"
#include "video/Shadow.h"
#include "video/VideoEncoder.h"
#include "video/VideoFrame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono_literals;

constexpr auto kFrameInterval = std::chrono::duration<double>(1.0 / 30);
// Slightly shorter than the frame interval, so a newer picture is usually waiting for each frame.
constexpr std::chrono::milliseconds kKeeperInterval(33);
// Pictures are rendered at twice the widget size; setting the device pixel ratio to the same value
// lets `render` keep working in widget coordinates.
constexpr double kGrabScale = 2;
constexpr double kWindowWidth = 1120;
constexpr double kCloseButton = 26;

// A sheet as the system draws it over its window: rounded corners, a hairline edge and a soft
// shadow on the window below, so it stands apart from the page it covers.
constexpr qreal kSheetRadius = 10;
constexpr QPointF kSheetShadowOffset{0, 8};
constexpr qreal kSheetShadowBlur = 28;

void drawSheet(QPainter &painter, QWidget *sheet, QPoint at)
{
    // The sheet is rendered at double resolution, then placed in logical coordinates of the main
    // picture, after its shadow so the shadow lies underneath.
    QImage picture(sheet->size() * kGrabScale, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(kGrabScale);
    picture.fill(Qt::transparent);
    sheet->render(&picture);
    const QRectF box(at, sheet->size());
    QPainterPath outline;
    outline.addRoundedRect(box, kSheetRadius, kSheetRadius);
    drawShadow(painter, outline, kSheetShadowOffset, kSheetShadowBlur, QColor::fromRgbF(0, 0, 0, 0.35f));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(outline);
    painter.drawImage(box, picture);
    // Clipping is dropped before the hairline is stroked, since the clip path is the outline
    // itself and would cut away the outer half of the line.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 1));
    painter.drawPath(outline);
    painter.restore();
}

RavozEzode::Failure writeFailure(const QString &reason)
{
    return RavozEzode::Failure{QStringLiteral("Can't write the video: ") + reason};
}

} // namespace

// The constructor is private, so the result is built with `new` instead of `std::make_unique`. An
// encoder that fails to open turns its error text into the failure.
std::variant<std::unique_ptr<Recorder>, RavozEzode::Failure> Recorder::open(const QString &file,
                                                                            std::shared_ptr<Stage> stage, Grab grab)
{
    QString error;
    std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(file, &error);
    if (!encoder)
        return writeFailure(error);
    return std::unique_ptr<Recorder>(new Recorder(std::move(stage), std::move(grab), std::move(encoder)));
}

Recorder::Recorder(std::shared_ptr<Stage> stage, Grab grab, std::unique_ptr<VideoEncoder> encoder)
    : m_stage(std::move(stage)), m_grab(std::move(grab)), m_encoder(std::move(encoder)), m_pointer(Pointer::picture())
{ }

// A second `finish` finds no timer, no joinable thread and no encoder, so it does nothing; an
// error reported here is dropped.
Recorder::~Recorder() { finish(); }

void Recorder::start()
{
    // Calling `start` while the timer or the thread is running does nothing.
    if (m_keeper || m_thread.joinable())
        return;
    m_keeper = std::make_unique<QTimer>();
    m_keeper->setTimerType(Qt::PreciseTimer);
    m_keeper->setInterval(kKeeperInterval);
    // The timer is the connection's context, so the lambda runs on the main thread and the
    // connection ends when the timer is destroyed.
    QObject::connect(m_keeper.get(), &QTimer::timeout, m_keeper.get(), [this] { keep(); });
    // One grab before the thread starts gives the first frame a picture.
    keep();
    m_keeper->start();
    m_thread = std::thread([this] { run(); });
}

std::optional<RavozEzode::Failure> Recorder::finish()
{
    // Setting `m_stopping` under the lock and then notifying means the waiting thread either sees
    // the flag in its predicate or receives the wake; it cannot miss both.
    m_keeper.reset();
    {
        std::lock_guard lock(m_runLock);
        m_stopping = true;
    }
    m_wake.notify_all();
    // A frame being made is appended before the file is completed.
    if (m_thread.joinable())
        m_thread.join();
    if (!m_encoder)
        return std::nullopt;
    std::optional<QString> error = m_encoder->finish();
    // Clearing the encoder makes any later `finish` return nothing.
    m_encoder.reset();
    if (error)
        return writeFailure(*error);
    return std::nullopt;
}

// One tick every 1/30 s from the start; a late tick does not make up for the slots it missed.
void Recorder::run()
{
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(m_runLock);
    while (!m_stopping) {
        lock.unlock();
        frame();
        lock.lock();
        // If a frame took 100 ms, `next` lags `now` and is reset to it, so the wait returns at
        // once and the missed slots are not replayed in a burst.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(kFrameInterval);
        const auto now = std::chrono::steady_clock::now();
        if (next < now)
            next = now;
        m_wake.wait_until(lock, next, [this] { return m_stopping; });
    }
}

void Recorder::frame()
{
    const double t = m_stage->now();
    // The slot is t × 30 truncated: t = 1.02 gives slot 30. A second tick within the same slot
    // emits nothing.
    const auto slot = static_cast<long long>(t * 30);
    if (slot <= m_lastFrame)
        return;
    const Stage::Snapshot snapshot = m_stage->snapshot(t);
    // The first frame uses dt = 1, so the camera jumps about 96% of the way from its defaults to
    // the stage's target.
    const double dt = m_lastFrame >= 0 ? t - m_lastTime : 1;
    m_camera = m_camera.following(snapshot.zoom, snapshot.focus, dt);

    const VideoFrame::Steps steps = VideoFrame::steps(snapshot, m_lastFrame);
    QImage window;
    if (steps.capture) {
        window = capture();
        // Only frames marked for sampling count toward `m_bad`; a missing picture counts as well
        // as an inactive one.
        if (steps.sample && (window.isNull() || !looksActive(window)))
            ++m_bad;
    }
    {
        // The painter's scope closes before `append`, so drawing on the canvas is finished before
        // the encoder takes it.
        QPainter painter(&m_encoder->canvas());
        VideoFrame::compose(painter, snapshot, t, m_camera, window, m_pointer);
    }
    // The slot and time advance only when the frame was written; otherwise the same slot is tried
    // again on the next tick.
    if (m_encoder->append(slot) == VideoEncoder::Append::Written) {
        m_lastFrame = slot;
        m_lastTime = t;
    }
}

void Recorder::keep()
{
    m_stage->refreshWindows();
    const Stage::Snapshot snapshot = m_stage->snapshot(m_stage->now());
    // Back to the front, through the sheet when one is up.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive && !snapshot.windows.isEmpty()) {
        // The first entry is the sheet when one is attached, because `refreshWindows` prepends it,
        // and otherwise the main window.
        if (QWidget *window = snapshot.windows.constFirst())
            window->activateWindow();
    }
    // Under a fully opaque card nothing of the window is shown.
    QImage image;
    if (VideoFrame::steps(snapshot, -1).capture)
        image = m_grab(snapshot.windows, snapshot.bounds);
    // The grab runs outside the lock; the lock covers only the swap, so the frame thread never
    // waits on rendering.
    std::lock_guard lock(m_latestLock);
    m_latest = std::move(image);
}

QImage Recorder::capture() const
{
    std::lock_guard lock(m_latestLock);
    // Returning the `QImage` shares its data implicitly, so holding the lock costs only a
    // reference-count change.
    return m_latest;
}

QImage Recorder::grabWindows(const Stage::Windows &windows, const QRect &)
{
    // The last entry is the main window; a destroyed main window reads as null, and no picture is
    // made.
    if (windows.isEmpty() || !windows.constLast())
        return {};
    QWidget *main = windows.constLast();
    QImage image(main->size() * kGrabScale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(kGrabScale);
    image.fill(Qt::transparent);
    main->render(&image);
    QPainter painter(&image);
    // Every entry but the last is a sheet, placed at the offset between its geometry and the main
    // window's.
    for (qsizetype i = 0; i + 1 < windows.size(); ++i) {
        QWidget *sheet = windows.at(i);
        if (sheet && sheet->isVisible())
            drawSheet(painter, sheet, sheet->geometry().topLeft() - main->geometry().topLeft());
    }
    painter.end();
    return image;
}

bool Recorder::looksActive(const QImage &window)
{
    // Rejects a null picture (width 0) along with any too narrow to sample.
    if (window.width() <= 100)
        return false;
    // Scales 26 window points to picture pixels: a 2240-pixel-wide grab gives d = 26 × 2240 / 1120
    // = 52.
    const int d = static_cast<int>(kCloseButton * window.width() / kWindowWidth);
    if (!window.valid(d, d))
        return false;
    const QRgb pixel = window.pixel(d, d);
    return qRed(pixel) >= 191 && qGreen(pixel) < 140;
}
