#pragma once

#include <chrono>
#include <memory>

class VellumarkApp;

// The window application's way out once its event loop has ended.
namespace AppExit {

// How long quitting waits for the workers to finish what they are doing.
inline constexpr std::chrono::seconds kWorkerGrace{3};
// How long a reader left running (a read-only tool, the audit script) has after SIGTERM to
// remove what it made before SIGKILL ends it.
inline constexpr std::chrono::seconds kReaderGrace{1};

// Gives the workers the grace, then lets the windows and the model go, which ends what the model
// started. When every worker has ended, returns `status` for the ordinary way out. Otherwise a
// worker is stuck (a read or a tool that never ends) and waiting for it would keep the process
// for ever: the temporary copies are removed, the readers still running are ended, and the
// process ends with `status`. A tool that edits is left to finish within its own bound.
int leave(int status, std::unique_ptr<VellumarkApp> app, std::chrono::milliseconds grace = kWorkerGrace);

} // namespace AppExit
