#pragma once

#include "report/Report.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <optional>

// Cuts output into lines as it arrives. A line ends at LF, CR or CR LF; a CR LF split across two
// reads is still one break. What follows the last break is delivered by finish(). A line longer
// than the limit is never kept whole: it is dropped, like any line that does not decode, and the
// next line is read as usual.
class LineSplitter
{
public:
    // Far above any record the script prints.
    static constexpr qsizetype defaultLimit = 16 * 1024 * 1024;

    explicit LineSplitter(qsizetype limit = defaultLimit) : m_limit(limit) {}

    template <typename OnLine>
    void feed(QByteArrayView chunk, OnLine &&onLine);
    template <typename OnLine>
    void finish(OnLine &&onLine);
    // Bytes held for a line not yet ended.
    qsizetype pending() const { return m_pending.size(); }

private:
    // Keeps the start of an unfinished line, or starts skipping it once it is too long.
    void hold(QByteArrayView piece);

    qsizetype m_limit;
    QByteArray m_pending;
    bool m_afterCarriageReturn = false;
    bool m_skipping = false;
};

// One run of the audit script. Emits the decoded records in output order, a batch per read, then
// either finished() or failed(). After cancel() or destruction nothing more is emitted, and the
// script is ended together with everything it started, in the background: SIGTERM at once,
// SIGKILL for what remains after a grace of a few seconds.
class AuditStream : public QObject
{
    Q_OBJECT

public:
    // Use AuditRunner::lines(). Starts on the next turn of the event loop, so that even an
    // immediate failure reaches a consumer that connects after construction.
    AuditStream(const std::optional<QString> &script, const QStringList &arguments);
    ~AuditStream() override;

    void cancel();

Q_SIGNALS:
    void records(const QList<ReportLine> &records);
    void finished();
    void failed(const QString &message);

private:
    class CallbackScope;

    void begin();
    void readOutput();
    void processFinished();
    void processError(QProcess::ProcessError error);
    // Decodes what was read and emits its records.
    void decode(const CallbackScope &scope, QByteArrayView chunk, bool atEnd);
    void fail(const QString &message);
    void endGroup();

    std::optional<QString> m_script;
    QProcess *m_process;
    LineSplitter m_splitter;
    QList<ReportLine> m_batch;
    qint64 m_group = 0;
    int m_callbacks = 0;
    bool m_over = false;
};

namespace AuditRunner {

// Where the audit script is, or nothing when it cannot be found.
std::optional<QString> scriptURL();

// The lookup behind scriptURL(): the bundle's resource first, else the folder that really holds
// the executable (links resolved) and each of the five folders above it.
std::optional<QString> locateScript(const std::optional<QString> &bundleResource, const QString &executablePath);

// Runs /bin/bash with the script, "-json" and `arguments`.
std::unique_ptr<AuditStream> lines(const QStringList &arguments);

// Test code only: the script to run in place of the real one (which may be missing). An empty
// path restores the lookup.
void setScriptOverride(const QString &path);

} // namespace AuditRunner

template <typename OnLine>
void LineSplitter::feed(QByteArrayView chunk, OnLine &&onLine)
{
    qsizetype start = 0;
    if (!chunk.isEmpty()) {
        if (m_afterCarriageReturn && chunk.front() == '\n')
            start = 1;
        m_afterCarriageReturn = false;
    }
    // CR is rare: look for it once and again only after passing it, so each line costs one
    // search for LF.
    qsizetype nextCarriageReturn = chunk.indexOf('\r', start);
    for (;;) {
        qsizetype end = chunk.indexOf('\n', start);
        if (nextCarriageReturn >= 0 && (end < 0 || nextCarriageReturn < end))
            end = nextCarriageReturn;
        if (end < 0)
            break;
        const QByteArrayView piece = chunk.sliced(start, end - start);
        if (m_pending.isEmpty() && !m_skipping && piece.size() <= m_limit) {
            onLine(piece);
        } else {
            hold(piece);
            if (m_skipping)
                m_skipping = false;  // the overlong line ends here, unread
            else
                onLine(QByteArrayView(m_pending));
            m_pending.clear();
        }
        start = end + 1;
        if (chunk[end] == '\r') {
            if (start == chunk.size())
                m_afterCarriageReturn = true;
            else if (chunk[start] == '\n')
                ++start;
            nextCarriageReturn = chunk.indexOf('\r', start);
        }
    }
    hold(chunk.sliced(start));
}

inline void LineSplitter::hold(QByteArrayView piece)
{
    if (m_skipping)
        return;
    if (m_pending.size() + piece.size() > m_limit) {
        m_pending.clear();
        m_pending.squeeze();
        m_skipping = true;
    } else {
        m_pending.append(piece);
    }
}

template <typename OnLine>
void LineSplitter::finish(OnLine &&onLine)
{
    if (!m_pending.isEmpty() && !m_skipping)
        onLine(QByteArrayView(m_pending));
    m_pending.clear();
    m_afterCarriageReturn = false;
    m_skipping = false;
}
