/*
 * Owns the application's parts and creates each on first need. The model and the menu commands
 * come with the first model() call, the main window and its life cycle with the first openMain,
 * and the About view with the first openAbout. launch either schedules a capture that ends the
 * event loop with the capture's exit status, or opens the main window and runs the launch duties.
 */
#include "app/VellumarkApp.h"

#include "sheets/AboutView.h"
#include "app/AppDelegate.h"
#include "app/SavePanel.h"
#include "window/MainWindow.h"
#include "model/AuditModel.h"
#include "updater/Updater.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

VellumarkApp::VellumarkApp(Defaults &defaults, QStringList arguments, bool demo,
                           MainWindowLifeCycle::Options options, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_arguments(std::move(arguments)), m_demo(demo),
      m_options(std::move(options))
{
    // Decided once, from the arguments, at construction.
    QApplication::setQuitOnLastWindowClosed(AppDelegate::shouldTerminateAfterLastWindowClosed(m_arguments));
}

VellumarkApp::~VellumarkApp() = default;

AuditModel &VellumarkApp::model()
{
    if (!m_model) {
        m_model = std::make_unique<AuditModel>(m_defaults);
        // The parent is read at each save, so a save made before the main window exists gets a
        // dialog with no parent.
        m_model->setSavePanel(SavePanel::make(m_defaults, [this] { return static_cast<QWidget *>(m_main.get()); }));
        if (m_demo)
            m_model->setDemo(DemoData::load());
        // Parented to this object; its window opener routes back into openWindow.
        m_commands = new MenuCommands(*m_model, Updater::shared(), [this](AppWindow window) { openWindow(window); }, this);
    }
    return *m_model;
}

bool VellumarkApp::waitForModelWork(int msecs)
{
    // With no model there is nothing to wait for, so the wait counts as done.
    return !m_model || m_model->waitForHistory(msecs);
}

void VellumarkApp::launch()
{
    // The captures show only their own window: no main window, no launch sheets.
    switch (AppDelegate::capture(m_arguments, m_demo)) {
    case AppDelegate::Capture::PressShots:
        // Deferred to the first pass of the event loop, because exit only ends a running loop; the
        // capture's status becomes the loop's return value.
        QTimer::singleShot(0, this, [this] { QCoreApplication::exit(AppDelegate::takePressShots(m_arguments, m_defaults)); });
        return;
    case AppDelegate::Capture::DemoVideo:
        QTimer::singleShot(0, this, [this] { QCoreApplication::exit(AppDelegate::recordDemoVideo(m_arguments, m_defaults)); });
        return;
    case AppDelegate::Capture::None:
        break;
    }
    openMain();
    AppDelegate::didFinishLaunching(m_main.get(), m_arguments, m_demo, Updater::shared());
}

void VellumarkApp::openWindow(AppWindow window)
{
    switch (window) {
    case AppWindow::Main:
        openMain();
        break;
    case AppWindow::About:
        openAbout();
        break;
    }
}

void VellumarkApp::openMain()
{
    if (!m_main) {
        AuditModel &audit = model();
        m_main = std::make_unique<MainWindow>(audit);
        m_lifeCycle = new MainWindowLifeCycle(m_main.get(), audit, m_defaults, m_options);
#ifdef Q_OS_MACOS
        // A menu bar without a parent serves every window of the application.
        m_sharedMenuBar = std::make_unique<QMenuBar>();
        m_commands->fill(m_sharedMenuBar.get());
#else
        m_commands->fill(m_main->menuBar());
#endif
    }
    // Closing only hides the window; each new showing runs the appearance action again.
    const bool appearing = !m_main->isVisible();
    bringToFront(m_main.get());
    if (appearing)
        m_lifeCycle->windowShown();
}

void VellumarkApp::openAbout()
{
    if (!m_about) {
        AuditModel &audit = model();
        // The view holds its own fixed frame; its content scrolls inside it.
        m_about = std::make_unique<AboutView>();
        connect(m_about.get(), &AboutView::showWelcomeRequested, &audit, [&audit] { audit.setShowWelcome(true); });
    }
    // A second call only shows and raises the existing view.
    bringToFront(m_about.get());
}

void VellumarkApp::bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
