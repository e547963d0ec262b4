#pragma once

#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One download of an update archive over HTTPS, written under a temporary name while it is
// hashed, so the archive is never held in memory. The file takes its own name only through
// `keep()`; a download that is discarded or destroyed leaves nothing behind.
class ArchiveDownload : public QObject
{
    Q_OBJECT

public:
    struct Rules
    {
        QStringList hosts{};   // the only hosts a redirect may lead to, over HTTPS
        qint64 limit = 0;    // a larger archive is refused
    };

    enum class Outcome {
        Running,
        Done,
        Failed,       // the transfer failed or was refused; another source may do better
        WriteFailed,  // the archive couldn't be written
    };

    ArchiveDownload(QNetworkAccessManager &network, const QUrl &url, const QString &file, Rules rules,
                    QObject *parent = nullptr);
    ~ArchiveDownload() override;

    Outcome outcome() const { return m_outcome; }
    // The failure's user-facing text.
    const QString &failure() const { return m_failure; }
    // The SHA-256 fingerprint of what arrived, in lower-case hexadecimal digits.
    QString sha256() const;

    // Gives the file its name; the error's text when that fails.
    std::optional<QString> keep();
    // Removes what was written.
    void discard();

Q_SIGNALS:
    // The fraction received, when the length is known; 1 at the end of a complete download.
    void progressed(double fraction);
    void finished();

private:
    void receive();
    void end();
    void stop(Outcome outcome, const QString &failure);
    bool acceptResponse();

    Rules m_rules;
    QSaveFile m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    // The network layer may go first when everything is torn down.
    QPointer<QNetworkReply> m_reply;
    Outcome m_outcome = Outcome::Running;
    QString m_failure;
    bool m_accepted = false;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    qint64 m_reported = 0;
};
