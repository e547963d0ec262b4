/*
 * Drives the window application over a temporary home and an INI defaults file: launching,
 * bringing windows back over one model, the About window's frame and toggle, and the save panels.
 * The fixture marks the splash and the welcome as seen, so launch goes straight to the main
 * window. AppDelegate's static rules for capture modes, quitting with the last window and starting
 * the updater are checked from argument tables, and a demo launch is checked to give the model
 * demo content.
 */
#include "sheets/AboutView.h"
#include "sheets/AcknowledgementsView.h"
#include "app/AppDelegate.h"
#include "window/MainWindow.h"
#include "app/VellumarkApp.h"
#include "model/AuditModel.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"
#include "updater/Updater.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The window application over test defaults, past its splash and welcome.
class EntryTest : public testing::Test
{
protected:
    // The body runs after every member, app included, has been built, so these values are in place
    // before a test calls launch, not before the app's constructor.
    EntryTest() : defaults(std::make_unique<QSettings>(work.filePath(u"defaults.ini"_s), QSettings::IniFormat))
    {
        defaults.setValue(u"lastSplashDay"_s, QDateTime::currentDateTime());
        defaults.setValue(u"hasSeenWelcome"_s, true);
    }

    // Declaration order matters: work must exist before defaults uses its path, and defaults
    // before app, which takes it.
    TempHome home;
    QTemporaryDir work;
    Defaults defaults;
    VellumarkApp app{defaults, {u"vellumark"_s}, false};
};

TEST_F(EntryTest, LaunchShowsTheMainWindow)
{
    // The model is not built with the app; it is created when a window first needs it.
    EXPECT_FALSE(app.hasModel()) << "made when the first window needs it";
    app.launch();
    MainWindow *window = app.mainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"Vellumark"_s);
    EXPECT_EQ(window->size(), QSize(1120, 700));
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(860, 540)) << "the content, below the toolbar";
    // The window's minimum height exceeds the content's 540 because the toolbar sits above it.
    EXPECT_GT(window->minimumSize().height(), 540);
    EXPECT_FALSE(app.aboutWindow()) << "About shows only when asked for";
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

TEST_F(EntryTest, WindowsComeBackWithTheSameModel)
{
    app.launch();
    MainWindow *window = app.mainWindow();
    AuditModel *model = &app.model();

    app.commands()->about()->trigger();
    ASSERT_TRUE(app.aboutWindow());
    EXPECT_TRUE(app.aboutWindow()->isVisible());
    EXPECT_EQ(app.aboutWindow()->windowTitle(), u"About Vellumark"_s);

    // A command that needs the main window brings it back, then acts.
    window->close();
    EXPECT_FALSE(window->isVisible());
    app.commands()->wordSearch()->trigger();
    EXPECT_EQ(app.mainWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(&app.model(), model);
    EXPECT_EQ(model->selection(), u"search"_s);

    // About's welcome button reaches the one model.
    app.aboutWindow()->welcomeButton()->click();
    EXPECT_TRUE(model->showWelcome());
}

// The window is kept when closed; each opening starts with the acknowledgements closed.
TEST_F(EntryTest, AboutOpensAgainWithTheAcknowledgementsClosed)
{
    app.launch();
    app.commands()->about()->trigger();
    AboutView *about = app.aboutWindow();
    ASSERT_TRUE(about);
    about->acknowledgementsToggle()->click();
    ASSERT_TRUE(about->acknowledgements()->isVisible());
    app.commands()->about()->trigger();
    // Triggering About on an open window leaves the acknowledgements as the user left them.
    EXPECT_TRUE(about->acknowledgements()->isVisible()) << "still open: as the user left it";

    about->close();
    app.commands()->about()->trigger();
    ASSERT_EQ(app.aboutWindow(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->acknowledgements()->isVisible());
    EXPECT_EQ(about->acknowledgementsToggle()->arrowType(), Qt::RightArrow);
}

TEST_F(EntryTest, AboutOpensInItsFixedFrameWithTheWholeVersionLine)
{
    app.launch();
    app.commands()->about()->trigger();
    AboutView *about = app.aboutWindow();
    ASSERT_TRUE(about);
    // Lets pending layout and resize events run before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(about->size(), QSize(440, 600));
    const auto *version = about->findChild<QLabel *>(u"version"_s);
    ASSERT_TRUE(version);
    // The version label is at least as wide as its text, so no part of the line is cut.
    EXPECT_GE(version->width(), version->fontMetrics().horizontalAdvance(version->text()));
}

// Answers the next save panel once it shows: with a file name in `folder`, or by cancelling when
// the name is empty. Records the name and folder the panel offered.
struct PanelAnswer
{
    // Left empty, the panel is cancelled.
    QString name{};
    QString offeredName{};
    QString offeredFolder{};
};

void answerNextPanel(PanelAnswer &answer, const QString &folder)
{
    // A zero-delay timer runs once the save command's modal panel is spinning its event loop,
    // since trigger does not return until the panel closes; the reference to answer stays valid
    // for the same reason.
    QTimer::singleShot(0, [&answer, folder] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(panel) << "a save panel shows";
        // The offered name is the last path segment of the panel's first selected file.
        answer.offeredName = panel->selectedFiles().value(0).section(u'/', -1);
        answer.offeredFolder = panel->directory().absolutePath();
        if (answer.name.isEmpty()) {
            panel->reject();
            return;
        }
        panel->selectFile(folder + u'/' + answer.name);
        // Through QDialog, where accepting is public; the panel's own checks still run.
        static_cast<QDialog *>(panel)->accept();
    });
}

TEST_F(EntryTest, SaveCommandsAskThePanelAndWriteWhereTheUserChose)
{
    app.launch();
    // The meta's date, without its time, becomes part of the offered file name.
    app.model().setMeta(ReportMeta{u"2025-03-14 09:26"_s, u"14.4"_s, u"ann"_s});
    app.model().setSections({ReportSection{u"Browser extensions"_s, {}, {}, {}, {}, {}}});
    const QString folder = work.filePath(u"reports"_s);
    ASSERT_TRUE(QDir().mkpath(folder));

    PanelAnswer text{u"audit.txt"_s};
    answerNextPanel(text, folder);
    app.commands()->saveReport()->trigger();
    EXPECT_EQ(text.offeredName, u"Vellumark report 2025-03-14.txt"_s);
    QFile written(folder + u"/audit.txt"_s);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The text report writes section titles in capitals.
    EXPECT_TRUE(written.readAll().contains("BROWSER EXTENSIONS"));

    // The next panel opens in the folder saved into; Cancel writes nothing and says nothing.
    PanelAnswer cancelled;
    answerNextPanel(cancelled, folder);
    app.commands()->savePDF()->trigger();
    EXPECT_EQ(cancelled.offeredName, u"Vellumark report 2025-03-14.pdf"_s);
    EXPECT_EQ(cancelled.offeredFolder, QDir(folder).absolutePath());
    // Only the first save's file exists, so the cancelled PDF wrote nothing.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"audit.txt"_s});
    EXPECT_FALSE(app.model().errorMessage());
}

TEST(AppDelegateTest, CaptureAndQuitRule)
{
    const struct
    {
        QStringList arguments;
        bool demo;
        AppDelegate::Capture capture;
        // The table expects a capture only with --demo and the flag followed by a path, with press
        // shots winning over video, and quitting to stay on unless --demo-video is followed by a
        // path.
        bool quitsWithLastWindow;
    } cases[] = {
        {{u"vellumark"_s}, false, AppDelegate::Capture::None, true},
        {{u"vellumark"_s, u"--demo"_s}, true, AppDelegate::Capture::None, true},
        {{u"vellumark"_s, u"--demo"_s, u"--press-shots"_s, u"/tmp/shots"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s},
         true, AppDelegate::Capture::PressShots, false},
        {{u"vellumark"_s, u"--press-shots"_s, u"/tmp/shots"_s}, false, AppDelegate::Capture::None, true},
        {{u"vellumark"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s}, false, AppDelegate::Capture::None, false},
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s}, true, AppDelegate::Capture::DemoVideo, false},
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s}, true, AppDelegate::Capture::None, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(AppDelegate::capture(c.arguments, c.demo), c.capture);
        EXPECT_EQ(AppDelegate::shouldTerminateAfterLastWindowClosed(c.arguments), c.quitsWithLastWindow);
    }
}

// A launch that captures nothing starts the updater's checks; a capture launch doesn't.
TEST(AppDelegateTest, OrdinaryLaunchStartsTheUpdater)
{
    const struct
    {
        QStringList arguments;
        bool demo;
        bool started;
    } cases[] = {
        {{u"vellumark"_s}, false, true},
        {{u"vellumark"_s, u"--demo"_s}, true, false},
        {{u"vellumark"_s, u"--demo"_s, u"--press-shots"_s, u"/tmp/shots"_s}, true, false},
        {{u"vellumark"_s, u"--demo"_s, u"--demo-video"_s, u"/tmp/v.mp4"_s}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        Updater::Setup setup;
        setup.application = u"/Applications/Vellumark.app"_s;
        // An hour's delay keeps the first check from firing during the test.
        setup.launchDelay = std::chrono::hours(1);
        Updater updater(setup);
        QWidget window;
        AppDelegate::didFinishLaunching(&window, c.arguments, c.demo, updater);
        // The weekly timer is the sign of a start.
        EXPECT_EQ(updater.findChildren<QTimer *>().size(), c.started ? 1 : 0);
    }
}

} // namespace

TEST(EntryDemo, ADemoLaunchGivesTheModelTheDemoContent)
{
    TempHome home;
    QTemporaryDir work;
    Defaults defaults(std::make_unique<QSettings>(work.filePath(u"defaults.ini"_s), QSettings::IniFormat));
    VellumarkApp demo(defaults, {u"vellumark"_s, u"--demo"_s}, true);
    ASSERT_TRUE(demo.model().demo().has_value());
    EXPECT_FALSE(demo.model().demo()->lines.isEmpty());
    // The same defaults serve both apps; only the demo flag and argument differ.
    VellumarkApp plain(defaults, {u"vellumark"_s}, false);
    EXPECT_FALSE(plain.model().demo().has_value());
}
