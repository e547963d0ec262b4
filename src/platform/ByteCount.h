#pragma once

#include <QString>

// Byte counts as the platform writes file sizes: decimal units (1 KB = 1000 bytes), "Zero KB",
// "1 byte", "N bytes" up to 999, then KB without decimals, MB with at most one, GB and above with at
// most two, trailing zeros dropped, in the current locale.
namespace ByteCount {

QString format(qint64 bytes);

} // namespace ByteCount
