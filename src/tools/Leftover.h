#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The data one removed app left behind.
struct Leftover
{
    QString bundleID;  // lower case
    QList<QUrl> locations;
    qint64 bytes = 0;

    const QString &id() const { return bundleID; }

    friend bool operator==(const Leftover &, const Leftover &) = default;
};
