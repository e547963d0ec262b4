#pragma once

#include "cleanup/CleanupPlan.h"
#include "platform/LaunchItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What removing one app involves: the bundle, the data it keeps in the user's Library and its
// launch items, all measured; and the one plan that moves them to the Trash.
struct AppRemoval
{
    struct Data
    {
        QUrl url;
        qint64 bytes = 0;

        friend bool operator==(const Data &, const Data &) = default;
    };

    QUrl app;
    QString bundleID;  // as the bundle states it
    QString name;
    std::optional<QString> version;
    qint64 appBytes = 0;
    QList<Data> data;  // ascending by path
    QList<LaunchItem> launchItems;  // in the order found

    QString id() const { return app.path(); }

    friend bool operator==(const AppRemoval &, const AppRemoval &) = default;

    // Why the app can't be removed here, or nothing.
    static std::optional<QString> refusal(const QUrl &app, const std::optional<QString> &bundleID);
    // The apps that may be offered: in /Applications and the home folder's Applications, one
    // level down at most, refused ones dropped, sorted by name.
    static QList<QUrl> installedApps(const QString &home);
    // The app with everything it keeps; nothing when it can't be read or is refused.
    // `systemLibrary` is the folder that holds the system-wide launch items.
    static std::optional<AppRemoval> find(const QUrl &app, const QString &home, const QString &systemLibrary);

    CleanupPlan plan() const;
};
