/*
 * Creates the one shared updater and the settings it uses in the running application. The settings
 * combine host names and the size limit fixed at build time with the process's paths, pid and
 * defaults.
 */
#include "updater/Updater.h"

#include "platform/AppInfo.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>

Updater &Updater::shared()
{
    // Built on first call and never deleted, so it lives until the process exits.
    static Updater *const updater = new Updater(standardSetup());
    return *updater;
}

QUrl Updater::downloadPage() const
{
    // The download path is resolved against the site address from the settings.
    return AppInfo::sitePage(u"download/", m_setup.website);
}

Updater::Setup Updater::standardSetup()
{
    // The launch delay here is the same 45 seconds as the Setup default.
    return {
        .feed = QUrl(QStringLiteral("https://" VELLUMARK_UPDATE_HOST "/release.json")),
        .mirrorHost = QStringLiteral(VELLUMARK_UPDATE_MIRROR_HOST),
        .website = AppInfo::website(),
        .currentVersion = AppInfo::version(),
        .application = AppInfo::applicationPath(),
        .defaults = &Defaults::standard(),
        .temporaryFolder = QDir::tempPath(),
        .home = QDir::homePath(),
        .pid = QCoreApplication::applicationPid(),
        .downloadLimit = VELLUMARK_UPDATE_SIZE_LIMIT,
        .launchDelay = std::chrono::seconds(45),
        // The ordinary way out: windows close and the event loop ends.
        .terminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); },
    };
}
