#pragma once

#include <QString>
#include <QStringList>

// The Mac's remembered Wi-Fi networks: the listing the forget step checks against, and the
// administrator script that forgets them.
namespace WiFiNetworks {

// The networks of a networksetup preferred-network listing: every line after the heading, trimmed.
QStringList parseList(const QString &listing);
// The device's preferred networks, read afresh; empty when networksetup cannot run.
QStringList list(const QString &interface);
// One administrator AppleScript removing each network from the device's preferred list.
QString removalScript(const QString &interface, const QStringList &networks);

} // namespace WiFiNetworks
