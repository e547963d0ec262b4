#include "app/AppExit.h"

#include "app/VellumarkApp.h"
#include "platform/ProcessGroups.h"
#include "platform/TemporaryFolder.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

namespace AppExit {

int leave(int status, std::unique_ptr<VellumarkApp> app, std::chrono::milliseconds grace)
{
    const QDeadlineTimer deadline(grace);
    const bool historyDone = !app || app->waitForModelWork(int(deadline.remainingTime()));
    const bool poolDone = QThreadPool::globalInstance()->waitForDone(int(deadline.remainingTime()));
    // The model waits for its history on the way out: one whose save is stuck is left as it is.
    if (historyDone)
        app.reset();
    else
        (void)app.release();
    TemporaryFolder::removeAll();
    if (historyDone && poolDone)
        return status;
    // Nothing waits for a stuck worker now: not the pool, not the application object. Readers it
    // leaves would otherwise run on with no one to read them.
    ProcessGroups::endAll(kReaderGrace);
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace AppExit
