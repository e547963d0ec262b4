/*
 * Lists apps that can be removed, checks a chosen app and finds what removing it involves on a
 * worker thread, then turns that removal into a review. Each choice is numbered so only the latest
 * find's answer lands, and a refusal ends a choice at once. Demo mode lists no apps and ignores
 * choices.
 */
#include "model/AuditModel.h"

#include "platform/AppBundle.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

void AuditModel::loadRemovableApps()
{
    if (m_demo) {
        setRemovableApps(QList<QUrl>());
        return;
    }
    whenFinished(QtConcurrent::run([home = QDir::homePath()] { return AppRemoval::installedApps(home); })
        , [this](const QList<QUrl> &apps) { setRemovableApps(apps); });
}

void AuditModel::chooseAppForRemoval(const QUrl &app)
{
    if (m_demo)
        return;
    // Every choice bumps this counter, so the find's callback can drop its answer once a later
    // choice has begun.
    const quint64 choice = ++m_removalChoice;
    const std::optional<QString> refusal = AppRemoval::refusal(app, AppBundle::identifier(app.toLocalFile()));
    setRemovalError(refusal);
    // Clearing the last removal first keeps it from being reviewed while this choice is checked or
    // found.
    setRemoval(std::nullopt);
    if (refusal) {
        setIsFindingRemoval(false);
        return;
    }
    setIsFindingRemoval(true);
    whenFinished(QtConcurrent::run([app, home = QDir::homePath(), library = SystemPaths::path(QStringLiteral("/Library"))] {
        return AppRemoval::find(app, home, library);
    }), [this, choice](const std::optional<AppRemoval> &found) {
        // A later choice has replaced this one.
        if (choice != m_removalChoice)
            return;
        setRemoval(found);
        if (!found)
            setRemovalError(Text::tr("Vellumark couldn't read that app."));
        setIsFindingRemoval(false);
    });
}

void AuditModel::reviewRemoval()
{
    if (!m_removal || m_isCleaning)
        return;
    const CleanupPlan plan = m_removal->plan();
    // Unlike other reviews, the plan is not measured and the apps to quit are worked out on this
    // thread.
    setAppsToQuitForReview(m_cleaner.appsToQuit({plan}));
    publishReview({plan});
}
