#include "platform/WiFiNetworks.h"

#include "platform/AppleScript.h"
#include "platform/TextLines.h"
#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"

namespace WiFiNetworks {

QStringList parseList(const QString &listing)
{
    QStringList lines = TextLines::split(listing);
    QStringList networks;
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

QStringList list(const QString &interface)
{
    const ProcessResult result = ProcessRunner::run(ToolPaths::path(Tool::Networksetup),
                                                    {QStringLiteral("-listpreferredwirelessnetworks"), interface},
                                                    {.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = true});
    return result.started ? parseList(result.out) : QStringList();
}

QString removalScript(const QString &interface, const QStringList &networks)
{
    QStringList commands;
    for (const QString &network : networks) {
        commands.append(QStringLiteral("\"/usr/sbin/networksetup -removepreferredwirelessnetwork \" & ")
                        + AppleScript::quotedForm(interface) + QStringLiteral(" & \" \" & ")
                        + AppleScript::quotedForm(network));
    }
    return QStringLiteral("do shell script ") + commands.join(QStringLiteral(" & \"; \" & "))
           + QStringLiteral(" with administrator privileges");
}

} // namespace WiFiNetworks
