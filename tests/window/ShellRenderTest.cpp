/*
 * Renders each sheet view in the light and then the dark scheme and saves both as PNG files,
 * checking that the two pictures differ. A table pairs each view's name with a factory, and some
 * factories first bring their view into a set state. render() shows the widget, lets its layout
 * settle and paints it at a pixel ratio of two. The files go to a temporary folder unless
 * VELLUMARK_RENDER_DIR names one, and the light scheme is applied again at the end so later tests
 * start from it.
 */
#include "fixtures/WaitFor.h"
#include "sheets/AboutView.h"
#include "sheets/FullDiskAccessSetupView.h"
#include "sheets/SplashView.h"
#include "sheets/WelcomeView.h"
#include "widgets/Theme.h"

#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

struct View
{
    const char *name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Waits for the entrance to finish so the picture shows the splash at rest; a timeout is recorded
// as a failure but the view is still returned and rendered.
std::unique_ptr<QWidget> settledSplash()
{
    auto splash = std::make_unique<SplashView>();
    splash->resize(1120, 700);
    splash->show();
    EXPECT_TRUE(waitFor([&] { return !splash->isEntering(); }));
    return splash;
}

// Opens the acknowledgements so the picture includes that part of the view.
std::unique_ptr<QWidget> openAbout()
{
    auto about = std::make_unique<AboutView>();
    about->acknowledgementsToggle()->click();
    return about;
}

// The two access entries differ only in the answer of the access check; the granted one sets both
// timings to an hour, far longer than the test runs.
const View views[] = {
    {"splash", settledSplash},
    {"welcome", [] { return std::make_unique<WelcomeView>(); }},
    {"access-waiting", [] { return std::make_unique<FullDiskAccessSetupView>([] { return false; }, AccessSetupTiming{}); }},
    {"access-granted", [] { return std::make_unique<FullDiskAccessSetupView>([] { return true; }, AccessSetupTiming{.poll = 1h, .closeDelay = 1h}); }},
    {"about", openAbout},
};

// The image is twice the widget's size with a ratio of 2, so painting stays in widget coordinates:
// a 1120 by 700 splash gives a 2240 by 1400 image.
QImage render(QWidget &widget)
{
    // Shown as the user sees it, its layout settled.
    widget.show();
    waitFor([&] { return widget.isVisible(); });
    QCoreApplication::processEvents();
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    widget.render(&image);
    return image;
}

// Every view draws in both schemes; set VELLUMARK_RENDER_DIR to keep the pictures and look at them.
TEST(ShellRender, LightAndDark)
{
    // The temporary folder is deleted when the test ends, so pictures persist only in a folder
    // named by the variable.
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsSet("VELLUMARK_RENDER_DIR")
        ? qEnvironmentVariable("VELLUMARK_RENDER_DIR")
        : scratch.path();
    for (const View &view : views) {
        // Holds the light picture; Light comes first in the loop, so it is set before the dark one
        // is compared with it.
        QImage light;
        for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
            Theme::apply(scheme);
            std::unique_ptr<QWidget> widget = view.make();
            const QImage image = render(*widget);
            const bool dark = scheme == Theme::Scheme::Dark;
            EXPECT_TRUE(image.save(QStringLiteral("%1/%2-%3.png")
                                       .arg(folder, QString::fromUtf8(view.name),
                                            dark ? QStringLiteral("dark") : QStringLiteral("light"))));
            if (dark)
                EXPECT_NE(image, light) << view.name;
            else
                light = image;
        }
    }
    Theme::apply(Theme::Scheme::Light);
}

} // namespace
