/*
 * Keeps a mutex-guarded set of process-group ids. endAll takes the set and clears it under the
 * lock, then signals and polls outside the lock, so add and remove never wait on the grace period.
 */
#include "platform/ProcessGroups.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace {

QMutex lock;
QSet<pid_t> &groups()
{
    static QSet<pid_t> set;
    return set;
}

constexpr int kPollMs = 10;

// Reaps the members that have ended and are ours to reap; true once none is left.
bool gone(pid_t group)
{
    // A negative pid reaps any ended child in that group. The loop keeps going until none is left
    // to reap.
    while (::waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    // Signal 0 only tests existence; ESRCH means no process is left in the group.
    return ::kill(-group, 0) == -1 && errno == ESRCH;
}

} // namespace

namespace ProcessGroups {

void add(pid_t group)
{
    // Group ids must be positive, since -0 would make kill address the caller's own group.
    if (group <= 0)
        return;
    QMutexLocker locker(&lock);
    groups().insert(group);
}

void remove(pid_t group)
{
    QMutexLocker locker(&lock);
    groups().remove(group);
}

void endAll(std::chrono::milliseconds grace)
{
    QList<pid_t> left;
    {
        QMutexLocker locker(&lock);
        left = groups().values();
        // Clearing the set here makes later remove calls for these groups harmless no-ops.
        groups().clear();
    }
    for (const pid_t group : std::as_const(left))
        ::kill(-group, SIGTERM);
    const QDeadlineTimer deadline(grace);
    while (!left.isEmpty()) {
        left.removeIf(gone);
        if (left.isEmpty() || deadline.hasExpired())
            break;
        // Polls every 10 ms until the group is gone or the grace has run out.
        QThread::msleep(kPollMs);
    }
    for (const pid_t group : std::as_const(left))
        ::kill(-group, SIGKILL);
}

} // namespace ProcessGroups
