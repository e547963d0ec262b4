#pragma once

#include <chrono>

#include <sys/types.h>

// The process groups of readers still running (read-only tools, the audit script): what a quit
// that cannot wait for its workers ends rather than leaves behind. Thread-safe.
namespace ProcessGroups {

void add(pid_t group);
void remove(pid_t group);

// Ends every group added and not removed: SIGTERM, so a script can remove what it made, then
// SIGKILL for whatever is still there after `grace`. Only for the way out: it reaps the groups'
// members itself.
void endAll(std::chrono::milliseconds grace);

} // namespace ProcessGroups
