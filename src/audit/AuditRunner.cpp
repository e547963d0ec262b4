#include "audit/AuditRunner.h"

#include "audit/AuditError.h"
#include "platform/Resources.h"
#include "platform/ToolPaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

const QString kScriptName = QStringLiteral("mac-cairn-watch.sh");
constexpr int kFoldersAbove = 5;
// How long the script's group may take to go after SIGTERM before it gets SIGKILL, and how long
// to wait for the killed group at most.
constexpr int kGraceMs = 200;
constexpr int kGiveUpMs = 3000;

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

// Ends the script's process group: SIGTERM, SIGKILL after a short grace for whatever is still
// there, and every member reaped. The script itself is reaped by its QProcess first, so its
// exit status is never taken from under it.
void endProcessGroup(QProcess &script, pid_t group)
{
    const QDeadlineTimer grace(kGraceMs);
    const QDeadlineTimer giveUp(kGiveUpMs);
    ::kill(-group, SIGTERM);
    bool killed = false;
    if (script.state() != QProcess::NotRunning && !script.waitForFinished(static_cast<int>(grace.remainingTime()))) {
        ::kill(-group, SIGKILL);
        killed = true;
        script.waitForFinished(static_cast<int>(giveUp.remainingTime()));
    }
    while (!groupGone(group) && !giveUp.hasExpired()) {
        if (!killed && grace.hasExpired()) {
            ::kill(-group, SIGKILL);
            killed = true;
        }
        QThread::msleep(2);
    }
}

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
    }
}

void AuditStream::decode(QList<ReportLine> &batch, QByteArrayView chunk, bool atEnd)
{
    const auto keep = [&batch](QByteArrayView line) {
        if (std::optional<ReportLine> record = ReportLine::decode(line))
            batch.append(std::move(*record));
    };
    // One allocation for the read, before the first record is decoded into it.
    batch.reserve(chunk.count('\n') + 1);
    m_splitter.feed(chunk, keep);
    if (atEnd)
        m_splitter.finish(keep);
}

void AuditStream::readOutput()
{
    CallbackScope scope(this);
    QList<ReportLine> batch;
    decode(batch, m_process->readAllStandardOutput(), false);
    if (!batch.isEmpty() && !m_over)
        Q_EMIT records(batch);
}

void AuditStream::processFinished()
{
    CallbackScope scope(this);
    if (m_over)
        return;
    QList<ReportLine> batch;
    decode(batch, m_process->readAllStandardOutput(), true);
    // Whatever the script left running in the background goes with it.
    endGroup();
    if (!batch.isEmpty()) {
        Q_EMIT records(batch);
        if (!scope.alive() || m_over)
            return;
    }
    m_over = true;
    Q_EMIT finished();
}

void AuditStream::processError(QProcess::ProcessError error)
{
    // A crash still ends with finished(): the exit status is not read.
    if (error == QProcess::FailedToStart || error == QProcess::ReadError) {
        CallbackScope scope(this);
        endGroup();
        fail(m_process->errorString());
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
    endProcessGroup(*m_process, static_cast<pid_t>(m_group));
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
