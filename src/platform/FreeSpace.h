#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The free bytes on the home folder's volume, as the system counts them for important use.
namespace FreeSpace {

// Nothing when the volume cannot be read. Any thread.
std::optional<qint64> home();

// Test code only: every read asks `reader` instead of the volume; an empty one restores it.
void setReaderForTesting(std::function<std::optional<qint64>()> reader);

} // namespace FreeSpace
