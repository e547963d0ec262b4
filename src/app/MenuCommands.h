#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class AuditModel;
class QAction;
class QMenuBar;
class Updater;

// The program's two windows, by what the menu commands open.
enum class AppWindow { Main, About };

// The menu bar's commands: About and the update check, the audit commands, the report exports and
// the Help items. A command that shows something in the main window opens that window first.
class MenuCommands : public QObject
{
    Q_OBJECT
public:
    // Opens the window, or brings it to the front when it is open.
    using OpenWindow = std::function<void(AppWindow)>;

    MenuCommands(AuditModel &model, Updater &updater, OpenWindow openWindow, QObject *parent = nullptr);

    // Adds the File and Help menus with the commands; on a Mac the About and update items move
    // to the application menu by their roles.
    void fill(QMenuBar *bar) const;

    QAction *about() const { return m_about; }
    QAction *checkForUpdates() const { return m_checkForUpdates; }
    QAction *runAudit() const { return m_runAudit; }
    QAction *wordSearch() const { return m_wordSearch; }
    QAction *cleanupWizard() const { return m_cleanupWizard; }
    QAction *saveReport() const { return m_saveReport; }
    QAction *savePDF() const { return m_savePDF; }
    QAction *copyReport() const { return m_copyReport; }
    QAction *quit() const { return m_quit; }
    QAction *welcome() const { return m_welcome; }
    QAction *accessSetup() const { return m_accessSetup; }
    // The Help menu's links, in menu order; each holds its address as its data.
    const QList<QAction *> &links() const { return m_links; }

    // The checks page inside the application when it ships one, else the web site's.
    static QUrl checksAddress();

private:
    QAction *command(const QString &title, const QKeySequence &shortcut, std::function<void()> action);
    QAction *opening(const QString &title, const QKeySequence &shortcut, std::function<void()> then);
    QAction *link(const QString &title, const QUrl &url);
    void refresh();

    AuditModel &m_model;
    OpenWindow m_openWindow;
    QAction *m_about;
    QAction *m_checkForUpdates;
    QAction *m_runAudit;
    QAction *m_wordSearch;
    QAction *m_cleanupWizard;
    QAction *m_saveReport;
    QAction *m_savePDF;
    QAction *m_copyReport;
    QAction *m_quit;
    QAction *m_welcome;
    QAction *m_accessSetup;
    QList<QAction *> m_links;
};
