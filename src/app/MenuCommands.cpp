/*
 * Builds the menu bar's actions once and places them into the File and Help menus on request. Each
 * action is tied to a call on the audit model, the updater or the window opener. Every action goes
 * through command, which clears its menu role and wires its trigger; opening first opens the main
 * window, and link opens an address. The report items and Run Audit follow the model, because
 * refresh runs at construction and again whenever the running state or the sections change.
 */
#include "app/MenuCommands.h"

#include "model/AuditModel.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "updater/Updater.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// Puts the product name in place of the format's %@ marker, as the menu titles use it.
QString withProduct(const QString &format)
{
    return Text::fill(format, {AppInfo::productName.toString()});
}

} // namespace

MenuCommands::MenuCommands(AuditModel &model, Updater &updater, OpenWindow openWindow, QObject *parent)
    : QObject(parent), m_model(model), m_openWindow(std::move(openWindow))
{
    m_about = command(withProduct(Text::tr("About %@", "Menu item; %@ is the product name")), {},
                      [this] { m_openWindow(AppWindow::About); });
    // The role is set after command cleared it, so About still lands in a Mac's application menu.
    m_about->setMenuRole(QAction::AboutRole);
    // The answer shows in the main window's update banner.
    m_checkForUpdates = opening(Text::tr("Check for Updates…", "Menu item"), {}, [&updater] { updater.check(true); });
    m_checkForUpdates->setMenuRole(QAction::ApplicationSpecificRole);

    // Starts only when no audit is running; refresh also disables the item while one runs.
    m_runAudit = command(Text::tr("Run Audit", "Menu item"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
        if (!m_model.isRunning())
            m_model.start();
    });
    m_wordSearch = opening(Text::tr("Word Search…", "Menu item"), QKeySequence(Qt::CTRL | Qt::Key_F),
                           [this] { m_model.setSelection(u"search"_s); });
    m_cleanupWizard = opening(Text::tr("Clean Up Wizard…", "Menu item"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
                              [this] { m_model.setShowWizard(true); });

    m_saveReport = command(Text::tr("Save Report…", "Menu item: saves the report as a text file"),
                           QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_model.saveReport(); });
    m_savePDF = command(Text::tr("Save as PDF…", "Menu item"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                        [this] { m_model.savePDF(); });
    m_copyReport = command(Text::tr("Copy Report", "Menu item: copies the report as text"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { m_model.copyReport(); });

    // A Mac moves it to the application menu; elsewhere it ends the File menu. The keys are spelled
    // out: QKeySequence::Quit is empty where the platform names no Quit keys.
    m_quit = command(withProduct(Text::tr("Quit %@", "Menu item; %@ is the product name")),
                     QKeySequence(Qt::CTRL | Qt::Key_Q),
                     [] { QCoreApplication::quit(); });
    // This overrides the NoRole that command gave, so a Mac places this item as the application
    // menu's Quit.
    m_quit->setMenuRole(QAction::QuitRole);

    m_welcome = opening(withProduct(Text::tr("Welcome to %@", "Menu item; %@ is the product name")), {},
                        [this] { m_model.setShowWelcome(true); });
    m_accessSetup = opening(Text::tr("Set Up Full Disk Access…", "Menu item"), {},
                            [this] { m_model.setShowAccessSetup(true); });

    m_links = {
        link(withProduct(Text::tr("What %@ Checks", "Help menu link; %@ is the product name")), checksAddress()),
        link(withProduct(Text::tr("%@ FAQ", "Help menu link; %@ is the product name")), AppInfo::faq()),
        link(Text::tr("Ask in the Discord", "Help menu link"), AppInfo::discord()),
        link(withProduct(Text::tr("%@ Support", "Help menu link; %@ is the product name")), AppInfo::support()),
        link(Text::tr("Keep Me Posted…", "Help menu link"), AppInfo::news()),
    };

    // Each signal changes one input of refresh, either whether an audit runs or whether sections
    // exist; the call after them sets the starting state.
    connect(&m_model, &AuditModel::isRunningChanged, this, &MenuCommands::refresh);
    connect(&m_model, &AuditModel::sectionsChanged, this, &MenuCommands::refresh);
    refresh();
}

QUrl MenuCommands::checksAddress()
{
    return AppInfo::checksPageInApp().value_or(AppInfo::checksPage());
}

// The same action objects go into the bar, so a second bar filled this way shares their enabled
// state and triggers.
void MenuCommands::fill(QMenuBar *bar) const
{
    QMenu *file = bar->addMenu(Text::tr("File", "Menu title"));
    file->addActions({m_runAudit, m_wordSearch, m_cleanupWizard});
    file->addSeparator();
    file->addActions({m_saveReport, m_savePDF, m_copyReport});
    file->addSeparator();
    file->addAction(m_quit);

    QMenu *help = bar->addMenu(Text::tr("Help", "Menu title"));
    help->addActions({m_about, m_checkForUpdates});
    help->addSeparator();
    help->addActions({m_welcome, m_accessSetup});
    help->addSeparator();
    // All links but the last come first, then a separator, then the last alone; with the five
    // links the constructor builds, this sets Keep Me Posted apart.
    help->addActions(m_links.mid(0, m_links.size() - 1));
    help->addSeparator();
    help->addAction(m_links.last());
}

QAction *MenuCommands::command(const QString &title, const QKeySequence &shortcut, std::function<void()> action)
{
    // The action is owned by this object. QAction's default role lets Qt guess a Mac menu
    // placement from the title, and that role is cleared below.
    auto *item = new QAction(title, this);
    item->setShortcut(shortcut);
    // Only About and the update check belong in a Mac's application menu.
    item->setMenuRole(QAction::NoRole);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

QAction *MenuCommands::opening(const QString &title, const QKeySequence &shortcut, std::function<void()> then)
{
    return command(title, shortcut, [this, then = std::move(then)] {
        // The window opens before the follow-up runs, so whatever the follow-up shows appears in a
        // visible main window.
        m_openWindow(AppWindow::Main);
        then();
    });
}

QAction *MenuCommands::link(const QString &title, const QUrl &url)
{
    QAction *item = command(title, {}, [url] { QDesktopServices::openUrl(url); });
    // The address is kept as the action's data, where users of links() read it back.
    item->setData(url);
    return item;
}

void MenuCommands::refresh()
{
    const bool running = m_model.isRunning();
    // The export items are off while an audit runs and before any sections exist. For example, a
    // finished audit with sections turns them on, and a new run turns them off again.
    const bool noReport = running || m_model.sections().isEmpty();
    m_runAudit->setEnabled(!running);
    for (QAction *item : {m_saveReport, m_savePDF, m_copyReport})
        item->setEnabled(!noReport);
}
