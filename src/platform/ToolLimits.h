#pragma once

#include <chrono>

// What a run of an outside tool is for. The use decides how long the tool may run before it is
// ended, and whether quitting may end it early.
enum class ToolUse {
    Open, DefaultsRead, DefaultsWrite, Networksetup, Qlmanage, Killall, Fdesetup, LaunchctlRead,
    LaunchctlChange, Mdfind, Lsregister, SystemProfiler, BackupDestinations, SignatureCheck, SnapshotList,
    FinderScript, SnapshotDeletion, AdministratorScript, AdministratorRead, SqliteRead, SqliteEdit, Ps,
};

// The bound of one run. Built only from a use, so no run goes without one.
class ToolLimit
{
public:
    constexpr ToolLimit(ToolUse use) : m_use(use) {}  // NOLINT(google-explicit-constructor): `.limit = ToolUse::Ps`

    ToolUse use() const { return m_use; }
    // How long the tool may run; past it, it and everything it started are ended.
    std::chrono::milliseconds time() const;
    // A tool that only reads: ending it at quit loses nothing. One that changes something is
    // left to finish within its own bound, since stopping it halfway is worse.
    bool endsAtQuit() const;

private:
    ToolUse m_use;
};

namespace ToolLimits {

// Test code only: every bound multiplied by `factor` (1 restores them).
void setScale(double factor);

} // namespace ToolLimits
