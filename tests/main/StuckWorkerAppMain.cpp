// The window application, quitting while one of its workers is stuck and an audit runs:
// "<sqlite3> <audit script> <started file>...". It reads the remembered addresses through the
// given sqlite3 tool and runs an audit with the given script, closes its window once every
// started file is there, and goes the application's way out.
#include "app/AppExit.h"
#include "app/VellumarkApp.h"
#include "audit/AuditRunner.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "platform/ToolPaths.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: stuck_worker_app <sqlite3> <audit script> <started file>...\n", stderr);
        return 2;
    }
    ToolPaths::setOverride(Tool::Sqlite3, arguments.at(1));
    AuditRunner::setScriptOverride(arguments.at(2));
    const QStringList started = arguments.mid(3);

    // Past the splash and the welcome, so the main window is the only one.
    Defaults defaults(std::make_unique<QSettings>(QDir::home().filePath(u"defaults.ini"_s), QSettings::IniFormat));
    defaults.setValue(u"lastSplashDay"_s, QDateTime::currentDateTime());
    defaults.setValue(u"hasSeenWelcome"_s, true);

    auto vellumark = std::make_unique<VellumarkApp>(defaults, QStringList{u"vellumark"_s}, false);
    vellumark->launch();
    vellumark->model().loadRememberedAddresses();
    vellumark->model().start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &started, window = vellumark->mainWindow()] {
        if (!std::all_of(started.cbegin(), started.cend(), [](const QString &file) { return QFile::exists(file); }))
            return;
        poll.stop();
        window->close();
    });
    poll.start(10);
    return AppExit::leave(QApplication::exec(), std::move(vellumark));
}
