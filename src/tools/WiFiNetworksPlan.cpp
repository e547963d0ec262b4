/*
 * Builds the single-step plan that forgets networks on one interface. It is titled by the
 * network's name or by the count, and all the names, joined by commas, fill the detail's
 * placeholder.
 */
#include "tools/WiFiNetworksPlan.h"

#include "platform/Text.h"

namespace WiFiNetworks {

using namespace Qt::StringLiterals;

CleanupPlan plan(const QString &interface, const QStringList &networks)
{
    return CleanupPlan{
        .title = networks.size() == 1 ? u"Forget "_s + networks.first()
                                      : u"Forget %1 Wi-Fi networks"_s.arg(networks.size()),
        .detail = Text::fill(Text::tr("Remove %@ from the networks this Mac remembers. It won't join them again without "
                                      "the password, and iCloud Keychain removes them from your other devices too. "
                                      "macOS asks for an administrator's name and password."),
                             {networks.join(u", "_s)}),
        .steps = {Step::ForgetWiFi{interface, networks}},
    };
}

} // namespace WiFiNetworks
