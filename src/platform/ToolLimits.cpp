#include "platform/ToolLimits.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

struct Row
{
    ToolUse use;
    milliseconds time;
    bool endsAtQuit;
};

// Each bound lies well past what the tool takes in real use, so only a tool that hangs meets it.
constexpr std::array kRows = {
    Row{ToolUse::Open, minutes(1), true},
    Row{ToolUse::DefaultsRead, minutes(1), true},
    Row{ToolUse::DefaultsWrite, minutes(1), false},
    Row{ToolUse::Networksetup, minutes(1), true},
    Row{ToolUse::Qlmanage, minutes(1), false},
    Row{ToolUse::Killall, minutes(1), false},
    Row{ToolUse::Fdesetup, minutes(1), true},
    Row{ToolUse::LaunchctlRead, minutes(1), true},
    // A bootout waits for the job to stop, up to 20 s.
    Row{ToolUse::LaunchctlChange, minutes(1), false},
    Row{ToolUse::Mdfind, minutes(5), true},
    Row{ToolUse::Lsregister, minutes(5), true},
    Row{ToolUse::SystemProfiler, minutes(5), true},
    // A network backup disk out of reach keeps tmutil waiting.
    Row{ToolUse::BackupDestinations, minutes(5), true},
    Row{ToolUse::SignatureCheck, minutes(5), true},
    Row{ToolUse::SnapshotList, minutes(5), true},
    // AppleScript gives up on an app that does not answer after 120 s and reports it itself.
    Row{ToolUse::FinderScript, minutes(3), false},
    Row{ToolUse::SnapshotDeletion, minutes(30), false},
    // The password prompt waits for the user, then root commands run that ending osascript
    // would not stop.
    Row{ToolUse::AdministratorScript, minutes(60), false},
    // The same prompt before a read: it changes nothing, so quitting ends it and the prompt with it.
    Row{ToolUse::AdministratorRead, minutes(60), true},
    Row{ToolUse::SqliteRead, minutes(15), true},
    Row{ToolUse::SqliteEdit, minutes(15), false},
    // ps answers within moments.
    Row{ToolUse::Ps, seconds(30), true},
};

// One row per use, in the order of the uses.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].use != ToolUse(i))
            return false;
    }
    return kRows.size() == std::size_t(ToolUse::Ps) + 1;
}
static_assert(inOrder());

std::atomic<double> scale{1.0};

const Row &row(ToolUse use)
{
    return kRows[std::size_t(use)];
}

} // namespace

std::chrono::milliseconds ToolLimit::time() const
{
    return milliseconds(milliseconds::rep(double(row(m_use).time.count()) * scale.load()));
}

bool ToolLimit::endsAtQuit() const
{
    return row(m_use).endsAtQuit;
}

namespace ToolLimits {

void setScale(double factor)
{
    scale.store(factor);
}

} // namespace ToolLimits
