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
[[maybe_unused]] bool revealOverDBus([[maybe_unused]] const QString &path)
{
#ifdef VELLUMARK_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
#else
    return false;
#endif
}

} // namespace

namespace Finder {

bool revealWithOpen(const QString &path)
{
    // An absolute path can never be taken for one of the tool's options.
    if (!QDir::isAbsolutePath(path))
        return false;
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Open), {u"-R"_s, QDir::cleanPath(path)});
    return result.started && result.status == 0;
}

bool reveal(const QString &path)
{
#ifdef Q_OS_MACOS
    return revealWithOpen(path);
#else
    return revealOverDBus(path);
#endif
}

} // namespace Finder
