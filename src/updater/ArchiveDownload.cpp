/*
 * Downloads an update archive into a save file while hashing every byte. It allows redirects only
 * to HTTPS hosts in the rules and refuses any answer other than 200. Size is capped by the rules'
 * limit, both from the announced length and from the bytes counted. readyRead drives receive,
 * which accepts the response once and then streams chunks to the hash and the file. finished
 * drives end, which drains the last data before marking the download Done. Failures go through
 * stop, and afterwards the caller keeps or discards the file.
 */
#include "updater/ArchiveDownload.h"

#include "platform/Text.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Progress is published at most once per this many new bytes.
constexpr qint64 reportStep = 65'537;
// The scratch buffer for each read, 256 KiB.
constexpr qint64 chunk = 256 * 1024;
// What the network layer may hold before we read it.
constexpr qint64 readBuffer = 1024 * 1024;
// The platform's default: a transfer that stalls this long fails.
constexpr int stallTimeoutMs = 60'000;

QString refused()
{
    return Text::tr("The download was refused.");
}

} // namespace

ArchiveDownload::ArchiveDownload(QNetworkAccessManager &network, const QUrl &url, const QString &file, Rules rules,
                                 QObject *parent)
    : QObject(parent), m_rules(std::move(rules)), m_file(file)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_outcome = Outcome::WriteFailed;
        m_failure = m_file.errorString();
        // finished is emitted on the next event-loop turn, so a caller connecting after
        // construction still receives it. m_reply stays null on this path.
        QTimer::singleShot(0, this, &ArchiveDownload::finished);
        return;
    }
    QNetworkRequest request(url);
    // With this policy each redirect waits until the handler below emits redirectAllowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(stallTimeoutMs);
    m_reply = network.get(request);
    m_reply->setReadBufferSize(readBuffer);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        // Only to the other update host, and never down to plain HTTP.
        if (target.scheme() == u"https" && m_rules.hosts.contains(target.host(QUrl::FullyEncoded)))
            Q_EMIT m_reply->redirectAllowed();
        else
            stop(Outcome::Failed, refused());
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &ArchiveDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &ArchiveDownload::end);
}

ArchiveDownload::~ArchiveDownload()
{
    // The reply is null only when the file could not be opened.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QString ArchiveDownload::sha256() const
{
    // The hex SHA-256 of the bytes received so far.
    return QString::fromLatin1(m_hash.result().toHex());
}

std::optional<QString> ArchiveDownload::keep()
{
    if (m_file.commit())
        return std::nullopt;
    return m_file.errorString();
}

void ArchiveDownload::discard()
{
    // A cancelled save file removes its temporary file when it is committed.
    m_file.cancelWriting();
    m_file.commit();
}

bool ArchiveDownload::acceptResponse()
{
    if (m_accepted)
        return true;
    // A missing length header reads as 0, and a negative one is clamped to 0. An expected size of
    // 0 means the size is unknown, and receive then publishes no progress.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        stop(Outcome::Failed, refused());
        return false;
    }
    m_expected = std::max<qint64>(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 0);
    if (m_expected > m_rules.limit) {
        stop(Outcome::Failed, Text::tr("The download is larger than any update can be. Nothing was installed."));
        return false;
    }
    m_accepted = true;
    return true;
}

void ArchiveDownload::receive()
{
    if (m_outcome != Outcome::Running || !acceptResponse())
        return;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = m_reply->read(buffer.data(), buffer.size());
        if (read <= 0)
            break;
        m_received += read;
        // The limit is checked before hashing and writing, so the chunk that crosses it is never
        // stored.
        if (m_received > m_rules.limit) {
            stop(Outcome::Failed, Text::tr("The download is larger than any update can be. Nothing was installed."));
            return;
        }
        m_hash.addData(QByteArrayView(buffer.constData(), read));
        if (m_file.write(buffer.constData(), read) != read) {
            stop(Outcome::WriteFailed, m_file.errorString());
            return;
        }
    }
    // For example, with 1,000,000 bytes expected, progress is published after every 65,537 or more
    // new bytes, so at most 15 times before end.
    if (m_expected > 0 && m_received - m_reported >= reportStep) {
        m_reported = m_received;
        Q_EMIT progressed(double(m_received) / double(m_expected));
    }
}

void ArchiveDownload::end()
{
    if (m_outcome != Outcome::Running)
        return;
    // An answer that isn't HTTP 200 is refused whatever the network layer made of it.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // With no HTTP status at all, the network error check below decides.
    if (status.isValid() && status.toInt() != 200) {
        stop(Outcome::Failed, refused());
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        stop(Outcome::Failed, m_reply->errorString());
        return;
    }
    // This drains data that arrived after the last readyRead.
    receive();
    if (m_outcome != Outcome::Running)
        return;
    if (!acceptResponse())
        return;
    m_outcome = Outcome::Done;
    // 1.0 is sent even when the size was unknown and no progress was published.
    Q_EMIT progressed(1.0);
    Q_EMIT finished();
}

void ArchiveDownload::stop(Outcome outcome, const QString &failure)
{
    m_outcome = outcome;
    m_failure = failure;
    // Disconnecting before abort keeps the abort's own finished signal from reaching end. It also
    // detaches the redirect handler.
    m_reply->disconnect(this);
    m_reply->abort();
    Q_EMIT finished();
}
