#pragma once

#include "cleanup/CleanupPlan.h"
#include "platform/WiFiNetworks.h"

#include <QString>
#include <QStringList>

namespace WiFiNetworks {

// One plan forgetting the networks on the device, in the order given; never measured.
CleanupPlan plan(const QString &interface, const QStringList &networks);

} // namespace WiFiNetworks
