/*
 * Checks for Full Disk Access by trying to open the privacy database for reading. It also offers
 * two ways to grant access: the System Settings pane opened by URL, and the application shown in
 * the file manager.
 */
#include "platform/FullDiskAccess.h"

#include "platform/AppInfo.h"
#include "platform/FileKind.h"
#include "platform/Finder.h"
#include "platform/SystemPaths.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace FullDiskAccess {

QString probeFile()
{
    return SystemPaths::path(QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db"));
}

bool isGranted()
{
    const QString file = probeFile();
    // Only a folder that is plainly not there counts; any other failure (a refusal) is not "absent".
    if (FileKind::isAbsent(QFileInfo(file).path()))
        return true;
    QFile probe(file);
    // A refused open means access is missing.
    return probe.open(QIODevice::ReadOnly);
}

void openSettings()
{
    const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void revealApp()
{
    const QString app = AppInfo::applicationPath();
    // When no file manager selects the app, the folder holding it opens instead.
    if (!Finder::reveal({app}))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(app).path()));
}

} // namespace FullDiskAccess
