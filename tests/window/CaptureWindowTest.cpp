// The window of the captures draws as the active window all along: a sheet that comes and goes over
// it leaves its sidebar's selection in the accent colour, in either appearance.
#include "fixtures/WindowFixture.h"
#include "widgets/Theme.h"
#include "window/ActiveLookingWindow.h"
#include "window/MainWindowLifeCycle.h"
#include "window/Sidebar.h"

#include <QApplication>
#include <QImage>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Every channel's distance between two colours.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

class CaptureWindowTest : public WindowFixture, public testing::WithParamInterface<Theme::Scheme>
{
protected:
    CaptureWindowTest() : before(Theme::scheme())
    {
        Theme::apply(GetParam());
        main = new MainWindow(model);
        window.setContent(main);
        MainWindowLifeCycle::Options options;
        options.accessProbe = [] { return false; };
        lifeCycle = new MainWindowLifeCycle(main, model, defaults, options);
        window.resize(1120, 752);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    ~CaptureWindowTest() override { Theme::apply(before); }

    // The colour in the middle of the selected row's highlight, left of its icon.
    QColor highlight()
    {
        Sidebar *sidebar = main->sidebar();
        QCoreApplication::processEvents();
        const QRect row = sidebar->visualItemRect(sidebar->currentItem());
        QImage image = sidebar->viewport()->grab().toImage();
        image.setDevicePixelRatio(1);
        image = image.scaled(sidebar->viewport()->size());
        return image.pixelColor(row.left() + 12, row.center().y());
    }

    Theme::Scheme before;
    ActiveLookingWindow window;
    MainWindow *main = nullptr;
    MainWindowLifeCycle *lifeCycle = nullptr;  // owned by the main window
};

TEST_P(CaptureWindowTest, TheSidebarKeepsTheAccentSelectionAfterASheet)
{
    model.setSelection(u"overview"_s);
    main->sidebar()->setFocus();
    const QColor accent = Theme::color(Theme::Color::Accent);
    ASSERT_TRUE(waitFor([&] { return main->sidebar()->isEmphasized(); }));
    ASSERT_LE(distance(highlight(), accent), 8);

    model.setShowAccessSetup(true);
    ASSERT_TRUE(waitFor([&] { return lifeCycle->accessSheet() && lifeCycle->accessSheet()->isVisible(); }));
    // The sheet takes the keyboard, as it does on screen.
    QApplication::setActiveWindow(lifeCycle->accessSheet());
    model.setShowAccessSetup(false);
    ASSERT_TRUE(waitFor([&] { return !lifeCycle->accessSheet(); }));

    EXPECT_TRUE(main->sidebar()->isEmphasized());
    EXPECT_LE(distance(highlight(), accent), 8) << highlight().name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, CaptureWindowTest, testing::Values(Theme::Scheme::Light, Theme::Scheme::Dark),
                         [](const testing::TestParamInfo<Theme::Scheme> &param) {
                             return param.param == Theme::Scheme::Light ? "Light" : "Dark";
                         });

} // namespace
