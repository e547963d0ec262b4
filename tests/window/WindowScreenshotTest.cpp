// Renders the main window's empty state, overview and a section page in light and dark. Set
// VELLUMARK_SCREENSHOT_DIR to keep the PNGs for a look; otherwise they go to a temporary folder.
#include "fixtures/ScreenshotFixture.h"
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/CleanupReviewView.h"
#include "cleanup_ui/ScheduleView.h"
#include "sheets/AboutView.h"
#include "sheets/FullDiskAccessSetupView.h"
#include "sheets/WelcomeView.h"
#include "window/DetailPane.h"
#include "window/EmptyStateView.h"
#include "widgets/PageHeader.h"
#include "pages/OverviewView.h"
#include "pages/HandOverPage.h"
#include "pages/PhotoLocationsPage.h"
#include "pages/PrivacySettingsView.h"
#include "fakes/FakeLaunchctl.h"
#include "fakes/FakeTools.h"
#include "pages/SectionDetailView.h"
#include "window/Sidebar.h"
#include "widgets/Theme.h"
#include "widgets/ThemeStyle.h"
#include "updater/Updater.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QImage>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// A shell script that prints one JSON object per line: meta first, then each section followed by
// its rows, locations, items, flags, notes and about texts, and done last. $HOME is spliced in
// outside the single quotes, so location paths point into the home the script runs with. The lines
// stretch the layout: an item with no count, a count with a thousands separator, an over-long item
// and section title, a section with no rows, a blocked row, and a done line asking for Full Disk
// Access.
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

// One window size to shoot. The name is appended to each file name after the scheme.
struct Size
{
    const char *name;
    std::optional<QSize> size; // the window's smallest when absent
};
// The small entry has no size, so it takes the window's own minimum at run time instead of a fixed
// figure.
const Size kSizes[] = {{"-small", std::nullopt}, {"-large", QSize(1920, 1200)}};

// The window at the smallest size and at a large screen's, each page of the report among them.
TEST_F(WindowScreenshotTest, LightAndDark)
{
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        // The scheme is applied first, and each pass builds a fresh model and window, so no state
        // carries over between shots.
        Theme::apply(scheme);
        for (const Size &size : kSizes) {
            // For example, the dark scheme at the large size gives the suffix -dark-large.
            const QString suffix = (scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s)
                + QString::fromLatin1(size.name);
            AuditModel fresh(defaults);
            // The large pictures show an option that is on.
            fresh.setIncludeTopSites(size.size.has_value());
            MainWindow window(fresh);
            // value_or falls back to the minimum for the small entry.
            window.resize(size.size.value_or(window.minimumSize()));
            window.show();
            shoot(window, u"empty"_s + suffix);
            // Until an audit has run, the detail pane shows the empty state.
            ASSERT_NE(qobject_cast<EmptyStateView *>(window.detail()->currentPage()), nullptr);

            // Halfway through an audit: the header dimmed, Auditing over the rows so far.
            const qsizetype half = kReport.indexOf(u"Mail and documents"_s);
            // The cut falls at the start of the line with the third section's title. lastIndexOf
            // finds the newline before that line, and the +1 keeps the newline with the first
            // half, so the first half holds exactly two sections.
            const qsizetype cut = kReport.lastIndexOf(u'\n', half) + 1;
            // The script waits at the start gate before printing anything and at the go gate after
            // two sections, so the test can shoot the starting and halfway states.
            script(waitLine(u"start"_s) + kReport.left(cut) + waitLine(u"go"_s) + kReport.mid(cut));
            fresh.setFreeSpaceNow(212'400'000'000);
            fresh.start();
            // Before the first section: Auditing in the sidebar and on the empty page.
            ASSERT_TRUE(waitFor([&] { return fresh.isRunning(); }));
            shoot(window, u"starting"_s + suffix);
            release(u"start"_s);
            // Two sections is where the script stops at the go gate.
            ASSERT_TRUE(waitFor([&] { return fresh.sections().size() == 2; }));
            shoot(window, u"auditing"_s + suffix);
            release(u"go"_s);
            // All three conditions are checked: the task exists, it has finished, and the model no
            // longer reports running. This way the shot shows the final state, not the last moment
            // of the run.
            ASSERT_TRUE(waitFor([&] { return fresh.runTask() && fresh.runTask()->isFinished() && !fresh.isRunning(); }));
            // Removing the gate files lets the next pass's script wait at its gates again.
            for (const QString &gate : {u"start"_s, u"go"_s})
                QFile::remove(work.filePath(gate));
            // Once the run is over, the empty state has given way to the overview.
            shoot(window, u"overview"_s + suffix);
            ASSERT_NE(qobject_cast<OverviewView *>(window.detail()->currentPage()), nullptr);

            // Each section is opened by its title. These titles are all different, so each
            // selection opens its own section; with a repeated title, the first section would
            // open.
            for (qsizetype i = 0; i < fresh.sections().size(); ++i) {
                fresh.setSelection(fresh.sections().at(i).title);
                // Pages are numbered from 1 in the file names, so the first section is saved as
                // section1.
                shoot(window, u"section%1"_s.arg(i + 1) + suffix);
                ASSERT_NE(qobject_cast<SectionDetailView *>(window.detail()->currentPage()), nullptr);
            }
        }
    }
}

} // namespace

TEST_F(WindowScreenshotTest, PhotoLocationsWithResultsAndACopyMessage)
{
    QDir().mkpath(folder);
    // Builds a located photo whose file path lies under the fixture's home.
    const auto photo = [this](const QString &relative, double latitude, double longitude,
                              std::optional<QDateTime> taken) {
        return LocatedPhoto{QUrl::fromLocalFile(home.path(relative)), latitude, longitude, taken};
    };
    // Long folder and file names, a photo south of the equator, and one with zero coordinates and
    // no date stretch the list.
    const QList<LocatedPhoto> photos{
        photo(u"Pictures/Lisbon 2024/IMG_4021.HEIC"_s, 38.7107, -9.1364, QDateTime(QDate(2024, 5, 1), QTime(14, 30))),
        photo(u"Pictures/Lisbon 2024/IMG_4020.HEIC"_s, 38.7139, -9.1334, QDateTime(QDate(2024, 5, 1), QTime(11, 2))),
        photo(u"Downloads/harbour from the ferry at sunset, the long way round.jpg"_s, -33.8568, 151.2153,
              QDateTime(QDate(2023, 12, 30), QTime(19, 45))),
        photo(u"Desktop/garden party.jpg"_s, 51.5007, -0.1246, QDateTime(QDate(2023, 7, 8), QTime(16, 0))),
        photo(u"Documents/Insurance/bike.png"_s, 0, 0, std::nullopt),
    };
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        AuditModel fresh(defaults);
        fresh.setLocatedPhotos(photos);
        // The first and third photos are ticked by id, and the copy message shows alongside them.
        fresh.setPhotoSelection({photos[0].id(), photos[2].id()});
        fresh.setPhotoCopyMessage(u"Made 2 copies without location in Desktop. notes.jpg couldn't be read as an image."_s);
        MainWindow window(fresh);
        window.show();
        // The page id opens the page directly, with no report loaded.
        fresh.setSelection(u"photo-locations"_s);
        shoot(window, u"photo-locations"_s + suffix);
        ASSERT_NE(qobject_cast<PhotoLocationsPage *>(window.detail()->currentPage()), nullptr);
    }
}

// A newer release whose notes are one long paragraph: cut after two wrapped lines.
TEST_F(WindowScreenshotTest, UpdateBannerWithLongNotes)
{
    // The updater is shared. The scope guard clears the release again when the test ends,
    // including after a failed assertion, so later tests don't see it.
    Updater &updater = Updater::shared();
    const auto reset = qScopeGuard([&updater] { updater.setAvailable(std::nullopt); });
    updater.setAvailable(Updater::Release{
        .version = u"2.1"_s,
        .notes = u"Audits read the newest browser profiles and the Schedule page says when the program it starts "
                 u"has moved; the About window opens with its acknowledgements closed, the sidebar's numbers keep "
                 u"their place and the window's smallest size leaves room for its content below the toolbar."_s});
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        AuditModel fresh(defaults);
        // At the opening size, where the paragraph still runs over two lines.
        MainWindow window(fresh);
        window.show();
        shoot(window, u"update-notes"_s + (scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s));
    }
}

TEST_F(WindowScreenshotTest, HandOverAndPrivacySettings)
{
    QDir().mkpath(folder);
    // FakeTools supplies canned output for the system tools the pages call, for as long as this
    // object lives.
    FakeTools tools;
    tools.fake(Tool::Defaults, {}, 1);
    // Bluetooth reports one connected and one not-connected device.
    tools.fake(Tool::SystemProfiler, uR"({"SPBluetoothDataType":[{"device_connected":[{"Magic Keyboard":{}}],"device_not_connected":[{"AirPods":{}}]}]})"_s);
    tools.fake(Tool::Tmutil, u"Name          : Backup\n"_s);
    tools.fake(Tool::Fdesetup, u"FileVault is Off.\n"_s);
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        AuditModel fresh(defaults);
        // One hand-over item is ticked before the window is built.
        fresh.setHandOverTicked({u"music"_s});
        MainWindow window(fresh);
        window.resize(1100, 900);
        window.show();
        fresh.setSelection(u"hand-over"_s);
        window.detail()->refreshNow();
        // The hand-over page reads its status in the background, so the shot waits until all three
        // entries have arrived.
        ASSERT_TRUE(waitFor([&] { return fresh.handOverStatus().size() == 3; }));
        shoot(window, u"hand-over"_s + suffix);
        ASSERT_NE(qobject_cast<HandOverPage *>(window.detail()->currentPage()), nullptr);

        fresh.setSelection(u"privacy-settings"_s);
        window.detail()->refreshNow();
        // Privacy settings arrive in the background too, so the shot waits until they are not
        // empty.
        ASSERT_TRUE(waitFor([&] { return !fresh.privacySettings().isEmpty(); }));
        shoot(window, u"privacy-settings"_s + suffix);
        ASSERT_NE(qobject_cast<PrivacySettingsView *>(window.detail()->currentPage()), nullptr);
        // Background readers are awaited before the tools and the window go out of scope at the
        // end of the pass.
        waitForWorkers();
    }
}

namespace {

// A smaller report whose rows mostly carry locations, enough for the clean-up pages to offer
// plans. The Firefox history row has no location.
const QString kCleanupReport = uR"sh(
printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Chrome-family browsers"}'
printf '%s\n' '{"t":"row","label":"Chrome (Default) history","value":"112K, 1,204 visits","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Application Support/Google/Chrome/Default/History"}'
printf '%s\n' '{"t":"row","label":"Chrome (Default) cache","value":"48M","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Caches/Google/Chrome/Default"}'
printf '%s\n' '{"t":"section","title":"Safari"}'
printf '%s\n' '{"t":"row","label":"Safari history","value":"2,310 visits","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Safari/History.db"}'
printf '%s\n' '{"t":"row","label":"Secure-site list (HSTS)","value":"4K","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Cookies/HSTS.plist"}'
printf '%s\n' '{"t":"section","title":"Firefox"}'
printf '%s\n' '{"t":"row","label":"Firefox (default) history","value":"800 visits","status":"found"}'
printf '%s\n' '{"t":"row","label":"Firefox cache","value":"12M","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Caches/Firefox"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":false}'
)sh"_s;

} // namespace

TEST_F(WindowScreenshotTest, CleanupScreensLightAndDark)
{
    QDir().mkpath(folder);
    // This script has no gates, so one script serves both schemes.
    script(kCleanupReport);
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        AuditModel fresh(defaults);
        MainWindow window(fresh);
        window.resize(window.minimumSize());
        window.show();
        fresh.start();
        // The same three-part check as above makes sure the run and the model's state are both
        // finished.
        ASSERT_TRUE(waitFor([&] { return fresh.runTask() && fresh.runTask()->isFinished() && !fresh.isRunning(); }));
        fresh.setFreeSpaceNow(212'400'000'000);
        // The clean-up pages need at least one plan, or the selection below has nothing to tick.
        ASSERT_FALSE(fresh.cleanupPlans().isEmpty());
        // The first plan is ticked by its title.
        fresh.setCleanupSelection({fresh.cleanupPlans().first().title});

        // Each clean-up page is shot in turn, and each one must come up as a CleanupPage.
        for (const QString &page : {u"cleanup"_s, u"quick-clean"_s, u"by-hand"_s, u"schedule"_s}) {
            fresh.setSelection(page);
            // Quick clean gets text in its forget-site field, so it is shot filled in.
            if (page == u"quick-clean"_s)
                fresh.setForgetSiteText(u"example"_s);
            window.detail()->refreshNow();
            // Schedule editors read their status in the background. Each one is awaited so no shot
            // catches it in the middle of a read.
            for (const ScheduledCleanupView *editor : window.findChildren<ScheduledCleanupView *>())
                ASSERT_TRUE(waitFor([editor] { return !editor->isReadingStatus(); }));
            shoot(window, page + suffix);
            ASSERT_NE(qobject_cast<CleanupPage *>(window.detail()->currentPage()), nullptr) << page.toStdString();
        }
        {
            // The schedule waiting for the user's approval in Login Items.
            FakeTools tools;
            // The faked launchctl reports the job as disabled, which the page shows as waiting for
            // approval in Login Items.
            fakeLaunchctl(tools,
                          {disabledEntry(u"com.pellowin.vellumark.cleanup"_s, u"disabled"_s), false, false, true});
            // Turning the schedule on must return no error against the faked tools.
            ASSERT_EQ(ScheduledCleanup::turnOn(ScheduledCleanup::Session::Real), std::nullopt);
            // The test leaves the schedule page and comes back, refreshing each time, so the
            // schedule page is rebuilt with the new status.
            fresh.setSelection(u"cleanup"_s);
            window.detail()->refreshNow();
            fresh.setSelection(u"schedule"_s);
            window.detail()->refreshNow();
            for (const ScheduledCleanupView *editor : window.findChildren<ScheduledCleanupView *>())
                ASSERT_TRUE(waitFor([editor] { return !editor->isReadingStatus(); }));
            shoot(window, u"schedule-waiting"_s + suffix);
            // The schedule is turned off before the fakes go away, so the next pass starts with it
            // off.
            ScheduledCleanup::turnOff(ScheduledCleanup::Session::Real);
        }

        // The sheet with a permanent plan, an open app and a guide.
        fresh.setAppsToQuitForReview({u"Google Chrome"_s, u"Safari"_s});
        // A review built by hand: a table-clearing plan with a byte and row count, and a permanent
        // plan with neither.
        CleanupReview review;
        review.plans = {
            CleanupPlan{.title = u"Chrome (Default) history"_s,
                        .detail = u"Visited pages and searches. Bookmarks and passwords stay."_s,
                        .steps = {Step::ClearTables{QDir::homePath() + u"/Library/Application Support/Google/Chrome/"
                                                                       u"Default/History"_s, {u"urls"_s}}},
                        .bytes = 1'240'000,
                        .rows = 1204},
            CleanupPlan{.title = u"Empty the Trash"_s,
                        .detail = u"Permanently delete everything in the Trash, through Finder."_s,
                        .steps = {Step::EmptyTrash{}},
                        .isPermanent = true},
        };
        review.guides = {CleanupGuide{.title = u"Safari"_s, .steps = u"Safari > Settings > Privacy."_s}};
        // The sheet is parented to the window but grabbed on its own and saved straight into the
        // folder.
        CleanupReviewView sheet(fresh, review, &window);
        sheet.show();
        // Processing events lets the sheet lay itself out before the grab.
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet.grab().toImage().save(QDir(folder).filePath(u"sheet"_s + suffix + u".png"_s)));
        sheet.close();

        // The result panel on the page where the clean-up started.
        fresh.setSelection(u"cleanup"_s);
        // Naming cleanup as the outcome page puts the result panel on the page that is selected.
        fresh.setCleanupOutcomePage(u"cleanup"_s);
        fresh.setCleanupSpace(CleanupSpace{212'400'000'000, 213'700'000'000, 48'000'000});
        // The outcome lists two cleared plans and four failures, each written as a name, a colon
        // and a reason.
        fresh.setCleanupOutcome(Cleaner::Outcome{
            {u"Chrome (Default) history"_s, u"Chrome (Default) cache"_s},
            {u"Safari's secure-site list: Operation not permitted"_s, u"Firefox cache: Firefox is open"_s,
             u"Download log: the database is locked"_s, u"Tor cache: could not be moved to the Trash"_s}});
        fresh.setLastCleanup(CleanupRecord{});
        QCoreApplication::processEvents();
        shoot(window, u"result"_s + suffix);
        auto *page = qobject_cast<CleanupPage *>(window.detail()->currentPage());
        ASSERT_NE(page, nullptr);
        // The page must hold its outcome view once the outcome and record are set.
        ASSERT_NE(page->outcomeView(), nullptr);
    }
}

// At the minimum size: the Word Search page, then scrolled, with a tick box reached by Tab: the
// overlay bar and the ring.
TEST_F(WindowScreenshotTest, FocusAndScrollBarAtTheMinimumSize)
{
    QDir().mkpath(folder);
    script(kCleanupReport);
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        AuditModel fresh(defaults);
        MainWindow window(fresh);
        window.resize(window.minimumSize());
        window.show();
        // The status text gives way to the toolbar's buttons.
        fresh.setSelection(u"search"_s);
        shoot(window, u"word-search-small"_s + (scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s));
        fresh.start();
        ASSERT_TRUE(waitFor([&] { return fresh.runTask() && fresh.runTask()->isFinished() && !fresh.isRunning(); }));
        fresh.setSelection(u"cleanup"_s);
        // Both the sidebar and the detail pane are refreshed, so the finished report and the
        // clean-up page are in place before focus moves.
        window.sidebar()->refreshNow();
        window.detail()->refreshNow();
        QCoreApplication::processEvents();
        auto *page = qobject_cast<CleanupPage *>(window.detail()->currentPage());
        ASSERT_NE(page, nullptr);
        QCheckBox *box = page->findChild<QCheckBox *>();
        ASSERT_NE(box, nullptr);
        // The box can take focus only once its window is active, so the test waits for activation
        // first.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
        // TabFocusReason marks the focus as reached by keyboard, which is what the ring below is
        // checked against.
        box->setFocus(Qt::TabFocusReason);
        // The page is scrolled 60 pixels down so its scroll bar shows in the shot.
        page->verticalScrollBar()->setValue(60);
        QCoreApplication::processEvents();
        // The app's style must be ThemeStyle, and its ring must be on the ticked box.
        ASSERT_EQ(qobject_cast<ThemeStyle *>(QApplication::style())->focusRingTarget(), box);
        const QString name = scheme == Theme::Scheme::Light ? u"focus-scrolled-light"_s : u"focus-scrolled-dark"_s;
        EXPECT_TRUE(window.grab().toImage().save(QDir(folder).filePath(name + u".png"_s)));
    }
}

TEST_F(WindowScreenshotTest, SheetsAndAboutLightAndDark)
{
    QDir().mkpath(folder);
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        WelcomeView welcome;
        // The access check passed in always answers false, so the sheet shows access as missing.
        FullDiskAccessSetupView access([] { return false; }, {}, nullptr);
        AboutView about;
        const QList<std::pair<QWidget *, QString>> shots = {
            {&welcome, u"welcome"_s}, {&access, u"access"_s}, {&about, u"about"_s}};
        // Each widget is shown, laid out, grabbed and closed in turn, so only one is on screen at
        // a time.
        for (const auto &[widget, name] : shots) {
            widget->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(widget->grab().toImage().save(QDir(folder).filePath(name + suffix + u".png"_s)));
            widget->close();
        }
    }
}
