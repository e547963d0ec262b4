#pragma once

#include "tools/HandOverStatus.h"
#include "tools/LocatedPhoto.h"
#include "tools/RememberedAddress.h"

#include <QList>
#include <QMap>
#include <QString>

// The tool tables of demo mode, read in place of this Mac's by the tool actions.
namespace DemoTables {

// The remembered e-mail addresses and phone numbers, newest first.
const QList<RememberedAddress> &addresses();
// Hand-over statuses by step id; the other steps have none.
QMap<QString, HandOverStatus> handOver();
// Six photos that carry a location; none of them exists.
QList<LocatedPhoto> photos();

} // namespace DemoTables
