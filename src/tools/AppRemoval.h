#pragma once

#include "platform/LaunchItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What removing one app involves: the bundle, the data it keeps and its launch items.
struct AppRemoval
{
    struct Data
    {
        QUrl url;
        qint64 bytes = 0;
    };

    QUrl app;
    QString bundleID;
    QString name;
    std::optional<QString> version;
    qint64 appBytes = 0;
    QList<Data> data;  // ascending by path
    QList<LaunchItem> launchItems;

    QString id() const { return app.path(); }
};
