#pragma once

#include "report/Report.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The fixed content demo mode shows in place of this Mac's.
struct DemoData
{
    QList<ReportLine> lines;  // the recorded audit, in file order
    // What simulated clean-ups removed: a finding's label, "wifi:" + a network, "address:" + an address.
    QSet<QString> cleared;
    qint64 freeSpace = 212'400'000'000;

    // The recorded audit from the resource "demo-report.jsonl"; never fails (a missing or
    // unreadable file gives no lines).
    static DemoData load();
    // The same from the given file.
    static DemoData load(const QString &file);

    // When each demo Wi-Fi network was last joined.
    static const QHash<QString, QDateTime> &wifiLastJoined();

    // Noon of that day in this Mac's time zone; now when there is no such day.
    static QDateTime day(int year, int month, int day);

    // The key of a cleared Wi-Fi network or remembered address.
    static QString wifiKey(const QString &network) { return QStringLiteral("wifi:") + network; }
    static QString addressKey(const QString &address) { return QStringLiteral("address:") + address; }
};
