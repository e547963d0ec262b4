#pragma once

#include "platform/Notify.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The self-updater: one shared object on the main thread whose fields the update banner shows,
// and its small synchronous runner of outside tools.
class Updater : public QObject
{
    Q_OBJECT

public:
    // A newer release from the update feed.
    struct Release
    {
        QString version;  // as the feed gives it
        QString notes;    // empty when the feed gives none

        friend bool operator==(const Release &, const Release &) = default;
    };

    struct ToolResult
    {
        int status = 1;   // the tool's exit status; 1 when it could not be started
        QString out;      // standard output and standard error as one text, or why it did not start
    };

    Q_PROPERTY(std::optional<Release> available READ available WRITE setAvailable NOTIFY availableChanged)
    Q_PROPERTY(bool upToDate READ upToDate WRITE setUpToDate NOTIFY upToDateChanged)
    Q_PROPERTY(std::optional<double> progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString failed READ failed WRITE setFailed NOTIFY failedChanged)

    // Runs the tool at `path` to its end, blocking the calling thread. Never fails outward.
    static ToolResult run(const QString &path, const QStringList &arguments);

    // The one updater, made on first use. Main thread only.
    static Updater &shared();

    // Installs `available`; returns at once without one or while an install runs.
    void install();

    const std::optional<Release> &available() const { return m_available; }
    void setAvailable(const std::optional<Release> &value) { assign(m_available, value, &Updater::availableChanged); }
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
    void upToDateChanged();
    void progressChanged();
    void statusChanged();
    void failedChanged();

private:
    Updater() = default;

    template <typename T>
    void assign(T &field, const T &value, void (Updater::*changed)())
    {
        Notify::assign(this, field, value, changed);
    }

    std::optional<Release> m_available;
    bool m_upToDate = false;
    std::optional<double> m_progress;
    QString m_status;
    QString m_failed;
};
