// Renders the main window's empty state, overview and a section page in light and dark. Set
// VELLUMARK_SCREENSHOT_DIR to keep the PNGs for a look; otherwise they go to a temporary folder.
#include "fixtures/ScreenshotFixture.h"
#include "window/DetailPane.h"
#include "window/EmptyStateView.h"
#include "widgets/PageHeader.h"
#include "pages/OverviewView.h"
#include "pages/SectionDetailView.h"
#include "window/Sidebar.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

const QString kReport = uR"sh(
printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Browser extensions"}'
printf '%s\n' '{"t":"about","text":"Extensions can see the pages you visit. Some can read and change every page, including the ones where you sign in.","url":"https://help.example.com/extensions"}'
printf '%s\n' '{"t":"flag","text":"Two extensions can read every site you visit."}'
printf '%s\n' '{"t":"row","label":"Chrome extensions","value":"3 extensions","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Application Support/Google/Chrome/Default/Extensions"}'
printf '%s\n' '{"t":"item","count":"","text":"Grammar Helper (every site)"}'
printf '%s\n' '{"t":"item","count":"12","text":"Coupon Finder","path":"/tmp/coupon"}'
printf '%s\n' '{"t":"item","count":"1,204","text":"A very long extension description that goes on and on about what the extension does, where it was installed from, which permissions it asked for and why it wants them, far longer than three lines of the card could ever hold on a window of ordinary size"}'
printf '%s\n' '{"t":"about","text":"Remove extensions you no longer use.","url":"https://help.example.com/remove"}'
printf '%s\n' '{"t":"row","label":"Safari extensions","value":"1 extension","status":"found"}'
printf '%s\n' '{"t":"row","label":"Firefox extensions","value":"none","status":"missing"}'
printf '%s\n' '{"t":"row","label":"Orion extensions","value":"locked","status":"blocked"}'
printf '%s\n' '{"t":"note","text":"Extensions installed by your company are not listed."}'
printf '%s\n' '{"t":"section","title":"Download history"}'
printf '%s\n' '{"t":"row","label":"Download log","value":"1,920 entries","status":"found"}'
printf '%s\n' '{"t":"section","title":"Mail and documents"}'
printf '%s\n' '{"t":"row","label":"Mail recents","value":"locked","status":"blocked"}'
printf '%s\n' '{"t":"row","label":"Recent documents","value":"40 items","status":"found"}'
printf '%s\n' '{"t":"section","title":"Remembered Wi-Fi networks and other places with a very long title"}'
printf '%s\n' '{"t":"row","label":"Networks","value":"14 networks","status":"found"}'
printf '%s\n' '{"t":"section","title":"Thumbnails"}'
printf '%s\n' '{"t":"section","title":"Trash"}'
printf '%s\n' '{"t":"row","label":"Trash","value":"empty","status":"missing"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":true}'
)sh"_s;

using WindowScreenshotTest = ScreenshotFixture;

TEST_F(WindowScreenshotTest, LightAndDark)
{
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        AuditModel fresh(defaults);
        MainWindow window(fresh);
        window.show();
        shoot(window, u"empty"_s + suffix);
        ASSERT_NE(qobject_cast<EmptyStateView *>(window.detail()->currentPage()), nullptr);

        script(kReport);
        fresh.start();
        ASSERT_TRUE(waitFor([&] { return fresh.runTask() && fresh.runTask()->isFinished() && !fresh.isRunning(); },
                            std::chrono::seconds(60)));
        fresh.setFreeSpaceNow(212'400'000'000);
        shoot(window, u"overview"_s + suffix);
        ASSERT_NE(qobject_cast<OverviewView *>(window.detail()->currentPage()), nullptr);

        fresh.setSelection(u"Browser extensions"_s);
        shoot(window, u"section"_s + suffix);
        ASSERT_NE(qobject_cast<SectionDetailView *>(window.detail()->currentPage()), nullptr);
    }
}

} // namespace
