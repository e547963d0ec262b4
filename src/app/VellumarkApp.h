#pragma once

#include "window/MainWindowLifeCycle.h"
#include "app/MenuCommands.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class AboutView;
class AuditModel;
class Defaults;
class MainWindow;
class QMenuBar;

// The window application: the main window and the About window, each made once and brought back
// when opened again, sharing one model made when the first window needs it.
class VellumarkApp : public QObject
{
    Q_OBJECT
public:
    VellumarkApp(Defaults &defaults, QStringList arguments, bool demo,
                 MainWindowLifeCycle::Options options = {}, QObject *parent = nullptr);
    ~VellumarkApp() override;

    // Shows the main window and runs the launch duties.
    void launch();
    void openWindow(AppWindow window);

    AuditModel &model();
    // Waits up to `msecs` for the work the model does off the pool (its history); false when some still runs.
    bool waitForModelWork(int msecs);
    bool hasModel() const { return m_model != nullptr; }
    // Null until first opened.
    MainWindow *mainWindow() const { return m_main.get(); }
    AboutView *aboutWindow() const { return m_about.get(); }
    MenuCommands *commands() const { return m_commands; }
    MainWindowLifeCycle *lifeCycle() const { return m_lifeCycle; }

private:
    void openMain();
    void openAbout();
    static void bringToFront(QWidget *window);

    Defaults &m_defaults;
    QStringList m_arguments;
    bool m_demo;
    MainWindowLifeCycle::Options m_options;
    // Declared before the windows, so the windows go first.
    std::unique_ptr<AuditModel> m_model;
    MenuCommands *m_commands = nullptr;
    std::unique_ptr<MainWindow> m_main;
    MainWindowLifeCycle *m_lifeCycle = nullptr;
    std::unique_ptr<AboutView> m_about;
    std::unique_ptr<QMenuBar> m_sharedMenuBar;
};
