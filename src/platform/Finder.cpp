#include "platform/Finder.h"

#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

#include <QDir>
#include <QUrl>

#ifdef VELLUMARK_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

using namespace Qt::StringLiterals;

// A file manager that does not answer by then is taken as none.
[[maybe_unused]] constexpr int kFileManagerTimeoutMs = 2000;

// Asks the desktop's file manager to select the item; false where there is none to ask.
[[maybe_unused]] bool revealOverDBus([[maybe_unused]] const QStringList &paths)
{
#ifdef VELLUMARK_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    QStringList items;
    for (const QString &path : paths)
        items.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    call << items << QString();
    return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
#else
    return false;
#endif
}

} // namespace

namespace Finder {

bool revealWithOpen(const QStringList &paths)
{
    QStringList arguments = {u"-R"_s};
    for (const QString &path : paths) {
        // An absolute path can never be taken for one of the tool's options.
        if (!QDir::isAbsolutePath(path))
            return false;
        arguments.append(QDir::cleanPath(path));
    }
    if (paths.isEmpty())
        return false;
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Open), arguments, ToolUse::Open);
    return result.started && result.status == 0;
}

bool reveal(const QStringList &paths)
{
#ifdef Q_OS_MACOS
    return revealWithOpen(paths);
#else
    // A stand-in for the Mac's tool runs the Mac's way, so that way is tried on every system.
    if (ToolPaths::isOverridden(Tool::Open))
        return revealWithOpen(paths);
    return revealOverDBus(paths);
#endif
}

} // namespace Finder
