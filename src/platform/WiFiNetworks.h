#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The Mac's remembered Wi-Fi networks: the device, its preferred networks, when each was last
// joined, and the administrator script that forgets them. Nothing here reports an error: what
// cannot be read comes back empty or absent.
namespace WiFiNetworks {

using LastJoined = QHash<QString, QDateTime>;

struct Found
{
    std::optional<QString> interface;
    QStringList networks;
};

// The device of the first Wi-Fi (or AirPort) port of a networksetup hardware-port listing.
std::optional<QString> parseInterface(const QString &listing);
// The Wi-Fi device and its preferred networks; no device and no networks when there is none.
Found find();

// The networks of a networksetup preferred-network listing: every line after the heading, trimmed.
QStringList parseList(const QString &listing);
// The device's preferred networks, read afresh; nothing when networksetup cannot run, which a
// caller checking a removal must tell from an empty list.
std::optional<QStringList> listed(const QString &interface);
// The same, empty when networksetup cannot run.
QStringList list(const QString &interface);

// The known-networks file as XML, read with an administrator's consent; nothing when refused or
// unreadable. Blocks while macOS asks.
std::optional<QByteArray> readKnownNetworks();
// When each network of a known-networks property list was last joined; empty when unparsable.
LastJoined lastJoined(const QByteArray &propertyList);

// One administrator AppleScript removing each network from the device's preferred list.
QString removalScript(const QString &interface, const QStringList &networks);

} // namespace WiFiNetworks
