/*
 * Drives the menu-bar commands of a main window over a real audit model, by pressing shortcuts as
 * key events and by triggering actions directly. The fixture fills the window's menu bar from
 * MenuCommands and makes that window active. Each window-opening callback is logged in opens,
 * along with whether the model had already switched to the search page or shown one of its three
 * sheets at that moment. The audit tests script the shell run and hold it on a file until release,
 * so enabled states can be read mid-run. Other tests check shortcuts, menu roles, Quit through a
 * real event loop, and the Help menu layout.
 */
#include "fixtures/WindowFixture.h"
#include "app/MenuCommands.h"
#include "fixtures/WaitFor.h"
#include "platform/AppInfo.h"
#include "updater/Updater.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Each script line prints one JSON record. kSection adds a section and kDone ends the audit, so a
// script of kDone alone finishes with no sections.
const QString kSection = uR"(printf '%s\n' '{"t":"section","title":"Browser extensions"}'
)"_s;
const QString kDone = uR"(printf '%s\n' '{"t":"done"}'
)"_s;
// Counts the audits that really ran.
const QString kCountRun = uR"(echo run >> "$WORK/runs"
)"_s;

// The commands in the menu bar of a main window; the windows they open are recorded, together
// with whether the model had already changed at that moment.
class MenuCommandsTest : public WindowFixture
{
protected:
    // The callback stores the opened window and, at that same moment, whether the model already
    // shows the search page or any sheet. CommandsOpenTheirWindowFirst clears all four first, so a
    // true here means the model changed before the window was opened.
    MenuCommandsTest()
        : window(model), commands(model, updater, [this](AppWindow opened) {
              opens.append(opened);
              modelChangedBeforeOpen.append(model.selection() == u"search"_s || model.showWizard()
                                            || model.showWelcome() || model.showAccessSetup());
          })
    {
        // The menu bar is filled before the window is shown, so its actions and shortcuts are
        // present from the start. The activation calls make this the active window for the Ctrl
        // shortcuts that press() sends.
        commands.fill(window.menuBar());
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    // A key press as the keyboard would give it, shortcuts first.
    void press(QKeyCombination keys)
    {
        // The combination is split into key and modifiers: Ctrl+R gives Key_R with
        // ControlModifier.
        QKeyEvent event(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
        QApplication::sendEvent(&window, &event);
    }

    int runs() const
    {
        QFile file(work.filePath(u"runs"_s));
        // Counts newline-ended lines. A missing file, as before any audit has started, counts as
        // zero runs.
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // window, updater and commands are built in declaration order. commands receives updater,
    // which is declared before it and so already exists.
    MainWindow window;
    // Its feed is a local port where nothing listens: a manual check fails at once.
    Updater updater{[] {
        Updater::Setup setup;
        setup.feed = QUrl(u"https://127.0.0.1:1/release.json"_s);
        // The mirror host is the same address, which is the host named in the failure text that
        // CommandsOpenTheirWindowFirst waits for.
        setup.mirrorHost = u"127.0.0.1"_s;
        return setup;
    }()};
    MenuCommands commands;
    // opens and modelChangedBeforeOpen grow together, one entry per callback.
    QList<AppWindow> opens;
    QList<bool> modelChangedBeforeOpen;
};

TEST_F(MenuCommandsTest, ControlRStartsOneAuditAndIsDisabledWhileItRuns)
{
    // The script logs its run and then blocks until the go file exists, so the audit stays running
    // until release.
    script(kCountRun + waitLine(u"go"_s) + kSection + kDone);
    ASSERT_TRUE(commands.runAudit()->isEnabled());

    // A second press before the audit has taken its first step, and more while it runs.
    press(Qt::CTRL | Qt::Key_R);
    press(Qt::CTRL | Qt::Key_R);
    // The second press lands before isRunning turns true. The later check that runs() is 1 shows
    // it did not start or queue another audit.
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));
    EXPECT_FALSE(commands.runAudit()->isEnabled());
    press(Qt::CTRL | Qt::Key_R);
    commands.runAudit()->trigger();

    release(u"go"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    // After one scripted start, four presses and one trigger, only one run was logged. opens stays
    // empty because starting an audit opens no window.
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(opens.isEmpty());
    EXPECT_TRUE(commands.runAudit()->isEnabled());

    // Enabled again, the shortcut starts the next audit.
    press(Qt::CTRL | Qt::Key_R);
    // The script is unchanged and the go file already exists, so this run passes its wait at once.
    // runs() reaching 2 shows that the re-enabled shortcut launched it.
    ASSERT_TRUE(waitFor([this] { return runs() == 2 && !model.isRunning(); }));
}

// Save, PDF and copy must stay off until an audit has both finished and produced at least one
// section.
TEST_F(MenuCommandsTest, ExportCommandsWaitForAFinishedAuditWithSections)
{
    const QList<QAction *> exports{commands.saveReport(), commands.savePDF(), commands.copyReport()};
    const auto enabled = [&] {
        QList<bool> states;
        for (QAction *item : exports)
            states.append(item->isEnabled());
        return states;
    };
    const QList<bool> allOff{false, false, false};
    const QList<bool> allOn{true, true, true};

    EXPECT_EQ(enabled(), allOff);

    script(kDone);
    // audit() runs the kDone-only script to its end, which leaves the model with no sections.
    audit();
    EXPECT_EQ(enabled(), allOff) << "an audit without sections";

    script(kSection + waitLine(u"go"_s) + kDone);
    model.start();
    // The section arrives before the script blocks on go, so the model holds sections while still
    // running.
    ASSERT_TRUE(waitFor([this] { return !model.sections().isEmpty(); }));
    EXPECT_EQ(enabled(), allOff) << "sections, but the audit still runs";
    release(u"go"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    EXPECT_EQ(enabled(), allOn);

    // The next audit takes them away again while it runs.
    script(waitLine(u"again"_s) + kSection + kDone);
    model.start();
    // This run is held before it prints any section, so enabled() is read while isRunning is true.
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));
    EXPECT_EQ(enabled(), allOff);
    release(u"again"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
}

// Empty sequences mean no shortcut. About carries AboutRole so a Mac menu bar can move it, while
// runAudit keeps NoRole and stays where the menu puts it.
TEST_F(MenuCommandsTest, ShortcutsAndRoles)
{
    const struct
    {
        QAction *item;
        QKeySequence keys;
    } cases[] = {
        {commands.runAudit(), QKeySequence(Qt::CTRL | Qt::Key_R)},
        {commands.wordSearch(), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {commands.cleanupWizard(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
        {commands.saveReport(), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {commands.savePDF(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {commands.copyReport(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {commands.about(), {}},
        {commands.checkForUpdates(), {}},
        {commands.welcome(), {}},
        {commands.accessSetup(), {}},
    };
    // The streamed text names the action whose shortcut differs.
    for (const auto &c : cases)
        EXPECT_EQ(c.item->shortcut(), c.keys) << c.item->text().toStdString();
    EXPECT_EQ(commands.about()->text(), u"About Vellumark"_s);
    EXPECT_EQ(commands.welcome()->text(), u"Welcome to Vellumark"_s);
    EXPECT_EQ(commands.about()->menuRole(), QAction::AboutRole);
    EXPECT_EQ(commands.runAudit()->menuRole(), QAction::NoRole);
}

TEST_F(MenuCommandsTest, ControlQQuitsFromTheFileMenu)
{
    // Without a Mac's application menu, Quit ends the File menu; a Mac moves it by its role.
    QMenu *file = window.menuBar()->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().last(), commands.quit());
    EXPECT_EQ(commands.quit()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(commands.quit()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(commands.quit()->text(), u"Quit Vellumark"_s);

    // The press is queued on a zero timer, so it runs only after exec below has started the loop
    // that Quit can end.
    QTimer::singleShot(0, &window, [this] { press(Qt::CTRL | Qt::Key_Q); });
    // Should the shortcut do nothing, the loop ends with another code.
    QTimer::singleShot(5000, &window, [] { QCoreApplication::exit(1); });
    // 0 means the Quit command ended the loop; 1 can only come from the fallback timer.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// Each command must report exactly one opened window while the model is still unchanged, and its
// effect on the model must show afterwards.
TEST_F(MenuCommandsTest, CommandsOpenTheirWindowFirst)
{
    const struct
    {
        QAction *item;
        AppWindow window;
        std::function<bool()> changed;
    } cases[] = {
        {commands.wordSearch(), AppWindow::Main, [this] { return model.selection() == u"search"_s; }},
        {commands.cleanupWizard(), AppWindow::Main, [this] { return model.showWizard(); }},
        {commands.welcome(), AppWindow::Main, [this] { return model.showWelcome(); }},
        {commands.accessSetup(), AppWindow::Main, [this] { return model.showAccessSetup(); }},
        {commands.checkForUpdates(), AppWindow::Main,
         [this] {
             // This case polls through waitFor, so the failure text may arrive after the trigger
             // returns. The other cases check at once.
             return waitFor([this] { return updater.failed() == u"Couldn't reach 127.0.0.1 to check for updates."_s; });
         }},
        {commands.about(), AppWindow::About, [] { return true; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        // Resetting the page to overview and clearing all three sheets makes every changed()
        // condition start false, and the flag the callback records as well.
        model.setSelection(u"overview"_s);
        model.setShowWizard(false);
        model.setShowWelcome(false);
        model.setShowAccessSetup(false);
        opens.clear();
        modelChangedBeforeOpen.clear();

        c.item->trigger();
        EXPECT_EQ(opens, QList<AppWindow>{c.window});
        // false means the window was opened before the page or sheet changed.
        EXPECT_EQ(modelChangedBeforeOpen, QList<bool>{false});
        EXPECT_TRUE(c.changed());
    }
}

// Link actions carry their URL in data(). The checks page uses its in-app form when
// checksPageInApp returns one, and the web page otherwise.
TEST_F(MenuCommandsTest, HelpLinks)
{
    const QList<QPair<QString, QUrl>> expected{
        {u"What Vellumark Checks"_s, AppInfo::checksPageInApp().value_or(AppInfo::checksPage())},
        {u"Vellumark FAQ"_s, AppInfo::faq()},
        {u"Ask in the Discord"_s, AppInfo::discord()},
        {u"Vellumark Support"_s, AppInfo::support()},
        {u"Keep Me Posted…"_s, AppInfo::news()},
    };
    QList<QPair<QString, QUrl>> links;
    for (QAction *item : commands.links())
        links.append({item->text(), item->data().toUrl()});
    EXPECT_EQ(links, expected);

    // The Help menu: two commands, a divider, the four links, a divider, the last link.
    QMenu *help = window.menuBar()->actions().last()->menu();
    ASSERT_TRUE(help);
    QStringList items;
    for (QAction *item : help->actions())
        items.append(item->isSeparator() ? u"-"_s : item->text());
    EXPECT_EQ(items, (QStringList{u"About Vellumark"_s, u"Check for Updates…"_s, u"-"_s, u"Welcome to Vellumark"_s,
                                  u"Set Up Full Disk Access…"_s, u"-"_s, u"What Vellumark Checks"_s,
                                  u"Vellumark FAQ"_s, u"Ask in the Discord"_s, u"Vellumark Support"_s, u"-"_s,
                                  u"Keep Me Posted…"_s}));
}

} // namespace
