/*
 * Finds the Wi-Fi interface and its preferred networks through networksetup, reads when each known
 * network was last joined, and builds the script that removes networks. find runs networksetup
 * twice: first to list the hardware ports, then to list the preferred networks of the device
 * parseInterface picked. readKnownNetworks gets the known-networks list as XML text with
 * administrator rights, and lastJoined turns it into names and dates. The parse functions take
 * plain text, so they work without the tools.
 */
#include "platform/WiFiNetworks.h"

#include "platform/AppleScript.h"
#include "platform/ProcessRunner.h"
#include "platform/PropertyList.h"
#include "platform/TextLines.h"
#include "platform/ToolPaths.h"

#include <QStringDecoder>
#include <QVariantMap>

namespace WiFiNetworks {

namespace {

using namespace Qt::StringLiterals;

const QString kKnownNetworks = u"/Library/Preferences/com.apple.wifi.known-networks.plist"_s;
const QString kKeyPrefix = u"wifi.network.ssid."_s;
const QString kDevicePrefix = u"Device: "_s;

// Standard error is not read; the exit status neither: only the output says what networksetup knows.
std::optional<QString> networksetup(const QStringList &arguments)
{
    const ProcessResult result = ProcessRunner::run(
        ToolPaths::path(Tool::Networksetup), arguments,
        {.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true, .limit = ToolUse::Networksetup});
    return result.ran() ? std::optional(result.out) : std::nullopt;
}

std::optional<QString> utf8(const QByteArray &bytes)
{
    // Decoding stops at nothing, but hasError reports any invalid UTF-8; bad bytes then give no
    // name instead of replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> networkName(const QString &key, const QVariantMap &network)
{
    const QVariant ssid = network.value(u"SSID"_s);
    // The SSID data wins when it decodes. Otherwise the key supplies the name, so
    // "wifi.network.ssid.Home" gives "Home". A key without that prefix gives no name, and the
    // entry is skipped.
    if (ssid.typeId() == QMetaType::QByteArray) {
        if (std::optional<QString> name = utf8(ssid.toByteArray()))
            return name;
    }
    if (key.startsWith(kKeyPrefix))
        return key.mid(kKeyPrefix.size());
    return std::nullopt;
}

std::optional<QDateTime> lastJoinedDate(const QVariantMap &network)
{
    std::optional<QDateTime> latest;
    for (auto it = network.cbegin(); it != network.cend(); ++it) {
        // Every key containing "Joined" that holds a date counts, and the latest one wins; AddedAt
        // is used only when no such key exists.
        if (!it.key().contains(u"Joined") || it.value().typeId() != QMetaType::QDateTime)
            continue;
        const QDateTime date = it.value().toDateTime();
        if (!latest || date > *latest)
            latest = date;
    }
    if (latest)
        return latest;
    const QVariant added = network.value(u"AddedAt"_s);
    if (added.typeId() == QMetaType::QDateTime)
        return added.toDateTime();
    return std::nullopt;
}

} // namespace

std::optional<QString> parseInterface(const QString &listing)
{
    const QStringList lines = TextLines::split(listing);
    // Each line naming Wi-Fi or AirPort is checked against the line right after it, so "Hardware
    // Port: Wi-Fi" followed by "Device: en0" gives "en0". The first match wins, and a matching
    // last line has no next line to check.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].contains(u"Wi-Fi") && !lines[i].contains(u"AirPort"))
            continue;
        if (lines[i + 1].startsWith(kDevicePrefix))
            return lines[i + 1].mid(kDevicePrefix.size());
    }
    return std::nullopt;
}

Found find()
{
    // No output or no Wi-Fi device gives an empty Found.
    const std::optional<QString> ports = networksetup({u"-listallhardwareports"_s});
    if (!ports)
        return {};
    const std::optional<QString> interface = parseInterface(*ports);
    if (!interface)
        return {};
    return {interface, list(*interface)};
}

QStringList parseList(const QString &listing)
{
    QStringList lines = TextLines::split(listing);
    QStringList networks;
    // The first line is dropped as a header, so a listing of fewer than two lines has no networks;
    // each name is trimmed of its indentation.
    if (lines.size() < 2)
        return networks;
    lines.removeFirst();
    for (const QString &line : std::as_const(lines)) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            networks.append(name);
    }
    return networks;
}

std::optional<QStringList> listed(const QString &interface)
{
    const std::optional<QString> listing = networksetup({u"-listpreferredwirelessnetworks"_s, interface});
    return listing ? std::optional(parseList(*listing)) : std::nullopt;
}

QStringList list(const QString &interface)
{
    return listed(interface).value_or(QStringList());
}

std::optional<QByteArray> readKnownNetworks()
{
    const QString source = u"do shell script \"/usr/bin/plutil -convert xml1 -o - "_s + kKnownNetworks
                           + u"\" with administrator privileges"_s;
    // AdministratorRead bounds the wait at the password prompt and lets quitting end it.
    const AppleScript::Outcome outcome = AppleScript::run(source, {}, ToolUse::AdministratorRead);
    if (outcome.error)
        return std::nullopt;
    return outcome.output.toUtf8();
}

LastJoined lastJoined(const QByteArray &propertyList)
{
    LastJoined table;
    const std::optional<QVariant> root = PropertyList::parse(propertyList);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return table;
    const QVariantMap networks = root->toMap();
    for (auto it = networks.cbegin(); it != networks.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap network = it.value().toMap();
        const std::optional<QString> name = networkName(it.key(), network);
        if (!name)
            continue;
        if (const std::optional<QDateTime> date = lastJoinedDate(network))
            table.insert(*name, *date);
    }
    return table;
}

QString removalScript(const QString &interface, const QStringList &networks)
{
    QStringList commands;
    // Each network gets one networksetup command, with the interface and the network passed
    // through quotedForm. The commands are joined with "; ", so each runs whatever the one before
    // it did. All of them go into a single do shell script, so one administrator prompt covers
    // them all.
    for (const QString &network : networks) {
        commands.append(u"\"/usr/sbin/networksetup -removepreferredwirelessnetwork \" & "_s
                        + AppleScript::quotedForm(interface) + u" & \" \" & "_s + AppleScript::quotedForm(network));
    }
    return u"do shell script "_s + commands.join(u" & \"; \" & "_s) + u" with administrator privileges"_s;
}

} // namespace WiFiNetworks
