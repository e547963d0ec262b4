#pragma once

#include "platform/Notify.h"
#include "platform/ToolLimits.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class ArchiveDownload;
class Defaults;
class QNetworkAccessManager;
class QTimer;

// The self-updater: one shared object on the main thread whose fields the update banner shows.
// It checks the update feed, and installs a newer release after checking its fingerprint, its
// code signature and the platform's assessment, by a script that swaps the application once it
// has quit. It also runs outside tools for other parts.
class Updater : public QObject
{
    Q_OBJECT

public:
    // One entry of the update feed.
    struct Release
    {
        QString version{};  // as the feed gives it
        QUrl url{};         // https, on one of the two update hosts
        QString sha256{};   // the archive's fingerprint, lower case
        qint64 size = 0;  // as published; 0 when the feed gives none
        QString notes{};    // empty when the feed gives none
        QString date{};     // as the feed writes it; empty when it gives none

        friend bool operator==(const Release &, const Release &) = default;
    };

    // The user-facing text of a failed installation step.
    struct Failure
    {
        QString text{};
    };

    struct ToolResult
    {
        int status = 1;   // the tool's exit status; 1 when it could not be started
        QString out{};      // standard output and standard error as one text, or why it did not start
    };

    // Where the updater looks and what it works on. The shared updater takes the build's settings
    // and the running process's facts; tests give their own.
    struct Setup
    {
        QUrl feed{};                 // "https://" + the product site's host + "/release.json"
        QString mirrorHost{};        // second source of the feed and of the archives
        QUrl website{};              // named when this copy can't be replaced; holds the download page
        QString currentVersion{};
        QString application{};       // the running application: its bundle, else its folder
        Defaults *defaults = nullptr;
        QString temporaryFolder{};
        QString home{};              // the swap script moves the old copy to its ".Trash"
        qint64 pid = 0;
        qint64 downloadLimit = 0;  // no update archive is ever larger
        std::chrono::milliseconds launchDelay{45'000};
        std::function<void()> terminate;
    };

    // The name the application bundle has inside every update archive.
    static constexpr QStringView bundleName = u"Vellumark.app";

    Q_PROPERTY(std::optional<Release> available READ available WRITE setAvailable NOTIFY availableChanged)
    Q_PROPERTY(std::optional<QDateTime> checkedAt READ checkedAt NOTIFY checkedAtChanged)
    Q_PROPERTY(bool upToDate READ upToDate WRITE setUpToDate NOTIFY upToDateChanged)
    Q_PROPERTY(std::optional<double> progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString failed READ failed WRITE setFailed NOTIFY failedChanged)

    explicit Updater(Setup setup, QObject *parent = nullptr);
    ~Updater() override;

    // Runs the tool at `path` to its end or its bound, blocking the calling thread; one ended at
    // its bound has a non-zero status. Never fails outward.
    static ToolResult run(const QString &path, const QStringList &arguments, ToolLimit limit);

    // The one updater, made on first use. Main thread only.
    static Updater &shared();
    static Setup standardSetup();

    // Arranges the check after launch and the weekly one; does nothing outside an application
    // bundle or in demo mode. Called once per process.
    void start(bool demo);
    // Asks the feed, then its mirror. Only a manual check reports a failure or that this version
    // is the newest. Emits `checkEnded` when its answer is in.
    void check(bool manual);
    // Installs `available`; returns at once without one or while an install runs. On success the
    // application is asked to quit and the swap script takes over.
    void install();

    const Setup &setup() const { return m_setup; }
    QStringList allowedHosts() const;
    QString productHost() const { return m_setup.feed.host(QUrl::FullyEncoded); }
    // The site's download page, for an update the user fetches by hand.
    QUrl downloadPage() const;

    // A feed document's release; nothing when the document is not acceptable.
    std::optional<Release> parse(const QByteArray &document) const;
    // The same address on the mirror host.
    QUrl onFallback(const QUrl &url) const;
    // True when a launch check is due: more than a day since the stored last check.
    static bool launchCheckDue(double checkedAt, double now);
    // The application itself when this copy can be replaced; nothing when it runs translocated or
    // its folder isn't writable.
    static std::optional<QString> installLocation(const QString &application);
    // The new application's signature and the platform's assessment; fails closed.
    static std::optional<Failure> verify(const QString &application);

    const std::optional<Release> &available() const { return m_available; }
    void setAvailable(const std::optional<Release> &value) { assign(m_available, value, &Updater::availableChanged); }
    const std::optional<QDateTime> &checkedAt() const { return m_checkedAt; }
    bool upToDate() const { return m_upToDate; }
    void setUpToDate(bool value) { assign(m_upToDate, value, &Updater::upToDateChanged); }
    // A fraction from 0 to 1 while an install runs.
    const std::optional<double> &progress() const { return m_progress; }
    void setProgress(const std::optional<double> &value) { assign(m_progress, value, &Updater::progressChanged); }
    const QString &status() const { return m_status; }
    void setStatus(const QString &value) { assign(m_status, value, &Updater::statusChanged); }
    const QString &failed() const { return m_failed; }
    void setFailed(const QString &value) { assign(m_failed, value, &Updater::failedChanged); }

Q_SIGNALS:
    void availableChanged();
    void checkedAtChanged();
    void upToDateChanged();
    void progressChanged();
    void statusChanged();
    void failedChanged();
    void checkEnded();

private:
    void askSource(bool manual, int source);
    void found(bool manual, const Release &release);
    QString refusal() const;
    void download(const QUrl &url);
    void downloaded(ArchiveDownload &download);
    void fail(const Failure &failure);
    std::optional<Failure> launchSwap(const QString &fresh) const;

    template <typename T>
    void assign(T &field, const T &value, void (Updater::*changed)())
    {
        Notify::assign(this, field, value, changed);
    }

    Setup m_setup;
    QNetworkAccessManager *m_network;
    QTimer *m_timer = nullptr;

    // The install under way: the release as it was when it began, the copy it replaces and its
    // work folder.
    Release m_installing;
    QString m_installed;
    QString m_work;

    std::optional<Release> m_available;
    std::optional<QDateTime> m_checkedAt;
    bool m_upToDate = false;
    std::optional<double> m_progress;
    QString m_status;
    QString m_failed;
};
