#pragma once

#include "tools/AppNames.h"

#include <QList>
#include <QString>
#include <QUrl>

// The data one removed app left behind.
struct Leftover
{
    QString bundleID;  // lower case; the main app's, never a helper's
    QList<QUrl> locations;  // ascending by path
    qint64 bytes = 0;
    AppNames::Name appName;

    const QString &id() const { return bundleID; }

    friend bool operator==(const Leftover &, const Leftover &) = default;
};
