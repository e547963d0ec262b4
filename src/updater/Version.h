#pragma once

#include <QString>

// Dotted version numbers such as 2.4.1, as the update feed and the bundle write them.
namespace Version {

// True when `candidate` is newer than `current`, number by number, a missing number reading as 0;
// a piece that doesn't start with digits reads as 0, so "development" is older than any release.
bool isNewer(const QString &candidate, const QString &current);

} // namespace Version
