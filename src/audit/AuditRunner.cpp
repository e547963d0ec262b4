#include "audit/AuditRunner.h"

#include "audit/AuditError.h"
#include "platform/ProcessGroups.h"
#include "platform/Resources.h"
#include "platform/ToolPaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <utility>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

const QString kScriptName = QStringLiteral("mac-cairn-watch.sh");
constexpr int kFoldersAbove = 5;
// After SIGTERM the script's group has this long to finish (its TERM handler removes its private
// copies) before whatever remains gets SIGKILL; after that, how long the rest of the group is
// waited for at most, and how often the drain looks.
constexpr int kGraceMs = 3000;
constexpr int kGiveUpMs = 2000;
constexpr int kPollMs = 20;
// Records a batch has room for from the start: a full pipe's worth of typical lines. A read of
// many more, very short, lines leaves a batch too large to keep for the rest of the run.
constexpr qsizetype kBatchReserve = 1024;
constexpr qsizetype kBatchKept = 4 * kBatchReserve;

QMutex overrideLock;
QString &scriptOverride()
{
    static QString path;
    return path;
}

// On a Mac launchd reaps whatever the script leaves orphaned. Elsewhere PID 1 may not, so this
// process adopts its orphaned descendants and reaps those of the script's group itself.
void adoptOrphans()
{
#ifdef Q_OS_LINUX
    static std::once_flag once;
    std::call_once(once, [] { ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); });
#endif
}

// Reaps the group's members that have ended and are ours to reap; true once none is left.
bool groupGone(pid_t group)
{
    while (::waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    return ::kill(-group, 0) == -1 && errno == ESRCH;
}

// Ends a script's process group without anyone waiting on it: SIGTERM now, SIGKILL for whatever
// is still there once the grace is over, and every member reaped. It holds the script's process
// (when still running) until its QProcess has reaped it, so its exit status is never taken from
// under it, and deletes itself once the group is gone. Quitting the application does not wait for
// a drain: the script already has its SIGTERM, and a quit that cannot wait for its workers ends
// the group itself.
class GroupDrain : public QObject
{
public:
    static void start(QProcess *script, pid_t group) { new GroupDrain(script, group); }
    ~GroupDrain() override { ProcessGroups::remove(m_group); }

private:
    // Owned by the application, so a drain still waiting when it quits goes with it.
    GroupDrain(QProcess *script, pid_t group)
        : QObject(QCoreApplication::instance()), m_script(script), m_group(group), m_killAt(kGraceMs)
    {
        if (m_script)
            m_script->setParent(this);
        ::kill(-m_group, SIGTERM);
        connect(&m_poll, &QTimer::timeout, this, &GroupDrain::check);
        m_poll.start(kPollMs);
    }

    void check()
    {
        if (!m_killed && m_killAt.hasExpired()) {
            ::kill(-m_group, SIGKILL);
            m_killed = true;
            m_giveUp.setRemainingTime(kGiveUpMs);
        }
        if (m_script && m_script->state() != QProcess::NotRunning)
            return;
        if (groupGone(m_group) || (m_killed && m_giveUp.hasExpired())) {
            m_poll.stop();
            deleteLater();
        }
    }

    QProcess *m_script;
    pid_t m_group;
    QTimer m_poll;
    QDeadlineTimer m_killAt;
    QDeadlineTimer m_giveUp;
    bool m_killed = false;
};

} // namespace

// Marks the time spent inside one of the process's signals, so that a consumer deleting the
// stream from its slot does not delete the process under its own feet.
class AuditStream::CallbackScope
{
public:
    explicit CallbackScope(AuditStream *stream) : m_stream(stream) { ++stream->m_callbacks; }
    ~CallbackScope()
    {
        if (AuditStream *stream = m_stream.data())
            --stream->m_callbacks;
    }
    CallbackScope(const CallbackScope &) = delete;
    CallbackScope &operator=(const CallbackScope &) = delete;
    bool alive() const { return !m_stream.isNull(); }

private:
    QPointer<AuditStream> m_stream;
};

AuditStream::AuditStream(const std::optional<QString> &script, const QStringList &arguments)
    : m_script(script), m_process(new QProcess(this))
{
    if (m_script) {
        m_process->setProgram(ToolPaths::path(Tool::Bash));
        m_process->setArguments(QStringList{*m_script, QStringLiteral("-json")} + arguments);
        m_process->setStandardErrorFile(QProcess::nullDevice());
        // Its own process group, so that a stop reaches whatever the script started.
        m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
        connect(m_process, &QProcess::readyReadStandardOutput, this, &AuditStream::readOutput);
        connect(m_process, &QProcess::finished, this, &AuditStream::processFinished);
        connect(m_process, &QProcess::errorOccurred, this, &AuditStream::processError);
    }
    QMetaObject::invokeMethod(this, &AuditStream::begin, Qt::QueuedConnection);
}

AuditStream::~AuditStream()
{
    m_over = true;
    m_process->disconnect(this);
    endGroup();
    if (m_callbacks > 0) {
        m_process->setParent(nullptr);
        m_process->deleteLater();
    }
}

void AuditStream::cancel()
{
    if (m_over)
        return;
    m_over = true;
    m_process->disconnect(this);
    endGroup();
}

void AuditStream::begin()
{
    if (m_over)
        return;
    if (!m_script) {
        fail(AuditError{}.description());
        return;
    }
    adoptOrphans();
    CallbackScope scope(this);
    m_process->start(QIODevice::ReadOnly);
    if (!scope.alive() || m_over)
        return;
    if (const qint64 pid = m_process->processId(); pid > 0) {
        m_group = pid;
        // Also from this side, so the group exists before the child gets to it.
        ::setpgid(static_cast<pid_t>(pid), static_cast<pid_t>(pid));
        // The script only reads: a quit may end it.
        ProcessGroups::add(static_cast<pid_t>(pid));
    }
}

void AuditStream::decode(const CallbackScope &scope, QByteArrayView chunk, bool atEnd)
{
    // The batch's storage is kept from one read to the next, so its records land in memory
    // already touched; a consumer that re-enters the event loop from its slot finds none and
    // decodes into a fresh one.
    QList<ReportLine> batch = std::exchange(m_batch, {});
    if (batch.capacity() == 0)
        batch.reserve(kBatchReserve);
    const auto keep = [&batch](QByteArrayView line) {
        if (std::optional<ReportLine> record = ReportLine::decode(line))
            batch.append(std::move(*record));
    };
    m_splitter.feed(chunk, keep);
    if (atEnd)
        m_splitter.finish(keep);
    if (!batch.isEmpty() && !m_over) {
        Q_EMIT records(batch);
        if (!scope.alive())
            return;
    }
    batch.clear();
    if (batch.capacity() <= kBatchKept)
        m_batch = std::move(batch);
}

void AuditStream::readOutput()
{
    CallbackScope scope(this);
    decode(scope, m_process->readAllStandardOutput(), false);
}

void AuditStream::processFinished()
{
    CallbackScope scope(this);
    if (m_over)
        return;
    const QByteArray rest = m_process->readAllStandardOutput();
    // Whatever the script left running in the background goes with it.
    endGroup();
    decode(scope, rest, true);
    if (!scope.alive() || m_over)
        return;
    m_over = true;
    Q_EMIT finished();
}

void AuditStream::processError(QProcess::ProcessError error)
{
    // A crash still ends with finished(): the exit status is not read.
    if (error == QProcess::FailedToStart || error == QProcess::ReadError) {
        CallbackScope scope(this);
        const QString message = m_process->errorString();
        endGroup();
        fail(message);
    }
}

void AuditStream::fail(const QString &message)
{
    if (m_over)
        return;
    m_over = true;
    Q_EMIT failed(message);
}

void AuditStream::endGroup()
{
    if (m_group <= 0)
        return;
    QProcess *running = nullptr;
    if (m_process->state() != QProcess::NotRunning) {
        // The drain takes the running script; the stream keeps a stand-in that reads nothing.
        running = m_process;
        running->disconnect(this);
        m_process = new QProcess(this);
    }
    GroupDrain::start(running, static_cast<pid_t>(m_group));
    m_group = 0;
}

namespace AuditRunner {

std::optional<QString> locateScript(const std::optional<QString> &bundleResource, const QString &executablePath)
{
    if (bundleResource)
        return bundleResource;
    if (executablePath.isEmpty())
        return std::nullopt;
    const QString real = QFileInfo(executablePath).canonicalFilePath();
    QString folder = QFileInfo(real.isEmpty() ? executablePath : real).absolutePath();
    for (int level = 0; level <= kFoldersAbove; ++level) {
        const QString candidate = QDir(folder).filePath(kScriptName);
        if (QFileInfo::exists(candidate))
            return candidate;
        folder = QFileInfo(folder).absolutePath();
    }
    return std::nullopt;
}

std::optional<QString> scriptURL()
{
    {
        QMutexLocker locker(&overrideLock);
        if (!scriptOverride().isEmpty()) {
            if (QFileInfo::exists(scriptOverride()))
                return scriptOverride();
            return std::nullopt;
        }
    }
    return locateScript(Resources::path(kScriptName), QCoreApplication::applicationFilePath());
}

std::unique_ptr<AuditStream> lines(const QStringList &arguments)
{
    return std::make_unique<AuditStream>(scriptURL(), arguments);
}

void setScriptOverride(const QString &path)
{
    QMutexLocker locker(&overrideLock);
    scriptOverride() = path;
}

} // namespace AuditRunner
