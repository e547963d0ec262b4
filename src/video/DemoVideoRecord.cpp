#include "video/DemoVideo.h"

#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "platform/LoopWait.h"
#include "video/Recorder.h"
#include "video/Stage.h"
#include "video/Tour.h"
#include "widgets/Theme.h"
#include "window/ActiveLookingWindow.h"
#include "window/MainWindow.h"
#include "window/MainWindowLifeCycle.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

namespace DemoVideo {

namespace {

using namespace Qt::StringLiterals;

constexpr QSize kWindowSize(1120, 700);
constexpr QRect kNoScreen(0, 0, 1440, 900);
// About every fifth frame is sampled: sixteen bad samples are nearly three seconds of video.
constexpr int kMostBadFrames = 15;

} // namespace

QRect windowRect(const std::optional<QRect> &screen)
{
    const QPointF centre = QRectF(screen.value_or(kNoScreen)).center();
    return QRect((centre - QPointF(kWindowSize.width(), kWindowSize.height()) / 2).toPoint(), kWindowSize);
}

std::optional<RavozEzode::Failure> judge(int badFrames)
{
    if (badFrames <= kMostBadFrames)
        return std::nullopt;
    return RavozEzode::Failure{
        QString::number(badFrames)
        + u" frames without the window, or with it inactive: keep Vellumark in front and the screen awake"_s};
}

std::optional<RavozEzode::Failure> record(const QString &file, Defaults &defaults, const Setup &setup)
{
    // Neither the welcome sheet nor the daily splash may cover the tour; nothing is stored.
    defaults.setVolatileValue(u"hasSeenWelcome"_s, true);
    defaults.setVolatileValue(u"lastSplashDay"_s, QDateTime::currentDateTime());

    AuditModel model(defaults);
    model.setDemo(DemoData::load());

    // The light appearance, whatever the system's.
    const Theme::Scheme before = Theme::scheme();
    Theme::apply(Theme::Scheme::Light);
    std::optional<QRect> screen;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    ActiveLookingWindow window;
    auto *main = new MainWindow(model);
    window.setContent(main);
    // The sheets the model's fields present, as in the main window.
    auto *lifeCycle = new MainWindowLifeCycle(main, model, defaults);
    window.setGeometry(windowRect(screen));
    window.show();
    window.resize(kWindowSize);
    window.raise();
    window.activateWindow();
    lifeCycle->windowShown();
    waitInEventLoop(std::chrono::milliseconds(1500));

    auto stage = std::make_shared<Stage>(&window, setup.clock);
    auto opened = Recorder::open(file, stage, setup.grab ? setup.grab : Recorder::grabWindows);
    if (auto *failure = std::get_if<RavozEzode::Failure>(&opened)) {
        Theme::apply(before);
        return *failure;
    }
    Recorder &recorder = *std::get<std::unique_ptr<Recorder>>(opened);
    recorder.start();
    Tour tour(model, window, *stage);
    if (setup.script)
        setup.script(tour);
    else
        tour.play();
    const std::optional<RavozEzode::Failure> unwritten = recorder.finish();
    window.hide();
    Theme::apply(before);
    // A file that could not be completed is no video, however good its frames.
    if (unwritten)
        return unwritten;
    return judge(recorder.badFrames());
}

} // namespace DemoVideo
