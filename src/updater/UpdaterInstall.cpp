/*
 * Installs the available release in a fixed order: download with one retry on the mirror, then
 * fingerprint, keep, unpack, signature check and swap script, and finally terminate. Each step
 * that fails goes through fail, which clears progress, so a new install can start. A non-empty
 * progress marks an install as running from install until success or failure. The work folder is
 * new for each attempt and holds the archive, the unpacked copy and the script.
 */
#include "updater/Updater.h"

#include "platform/Text.h"
#include "platform/ToolPaths.h"
#include "updater/ArchiveDownload.h"
#include "updater/ArchiveUnpacker.h"
#include "updater/SwapScript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUuid>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

const QString archiveName = u"Vellumark.zip"_s;
const QString unpackedName = u"unpacked"_s;

} // namespace

void Updater::install()
{
    // An empty progress is the only sign that no install is running.
    if (!m_available || m_progress)
        return;
    const std::optional<QString> location = installLocation(m_setup.application);
    if (!location) {
        setFailed(refusal());
        return;
    }
    // The release is copied, so a later check that changes available can't alter the install
    // already under way.
    m_installing = *m_available;
    m_installed = *location;
    setFailed({});
    setProgress(0.0);
    setStatus(Text::fill(Text::tr("Downloading Vellumark %@…"), {m_installing.version}));

    // A random UUID gives each attempt its own folder under the temporary folder.
    m_work = QDir(m_setup.temporaryFolder)
                 .filePath(u"vellumark-update-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    std::error_code error;
    // The error_code form reports failure through error instead of throwing.
    std::filesystem::create_directories(QFile::encodeName(m_work).toStdString(), error);
    if (error) {
        fail({QString::fromLocal8Bit(error.message())});
        return;
    }
    download(m_installing.url);
}

QString Updater::refusal() const
{
    if (m_setup.application.contains(u"/AppTranslocation/"))
        return Text::tr("Move Vellumark to your Applications folder, open it from there, and try again.");
    // For example, "/Applications/App.app" gives "Applications".
    const QString folder = QFileInfo(QFileInfo(m_setup.application).absolutePath()).fileName();
    QString host = m_setup.website.host(QUrl::FullyEncoded);
    // An empty website host falls back to the feed's host.
    if (host.isEmpty())
        host = productHost();
    return Text::fill(Text::tr("This account can't change the copy of Vellumark in %@. Ask an administrator to update "
                               "it, or download the update from %@."),
                      {folder, host});
}

void Updater::download(const QUrl &url)
{
    // Each attempt writes to the same archive path in the work folder.
    auto *attempt = new ArchiveDownload(*m_network, url, QDir(m_work).filePath(archiveName),
                                        {.hosts = allowedHosts(), .limit = m_setup.downloadLimit}, this);
    connect(attempt, &ArchiveDownload::progressed, this, [this](double fraction) { setProgress(fraction); });
    connect(attempt, &ArchiveDownload::finished, this, [this, attempt, url] {
        // Deletion is deferred, so the handler below can still use the download.
        attempt->deleteLater();
        // One more try on the mirror, unless this was the mirror; the first failure is dropped.
        if (attempt->outcome() == ArchiveDownload::Outcome::Failed
            && url.host(QUrl::FullyEncoded) != m_setup.mirrorHost) {
            // The failed attempt's partial file is removed before the mirror attempt writes to the
            // same path.
            attempt->discard();
            download(onFallback(url));
            return;
        }
        downloaded(*attempt);
    });
}

void Updater::downloaded(ArchiveDownload &download)
{
    // A write failure or a failed mirror attempt ends the install with the download's own text.
    if (download.outcome() != ArchiveDownload::Outcome::Done) {
        download.discard();
        fail({download.failure()});
        return;
    }
    // The hash is compared before keep, so an archive that doesn't match never takes its name.
    if (download.sha256() != m_installing.sha256) {
        download.discard();
        fail({Text::tr("The download didn't match the published fingerprint. Nothing was installed.")});
        return;
    }
    if (const std::optional<QString> error = download.keep()) {
        fail({*error});
        return;
    }

    setStatus(Text::tr("Checking the new version…"));
    const QString unpacked = QDir(m_work).filePath(unpackedName);
    // The archive must be kept under its name first, because the unpacker reads it from that path.
    if (!ArchiveUnpacker::unpack(QDir(m_work).filePath(archiveName), unpacked)) {
        fail({Text::tr("The download couldn't be unpacked.")});
        return;
    }
    // The bundle is expected under a fixed name at the top of the archive. A missing bundle fails
    // inside verify.
    const QString fresh = QDir(unpacked).filePath(bundleName.toString());
    if (const std::optional<Failure> failure = verify(fresh)) {
        fail(*failure);
        return;
    }

    setStatus(Text::tr("Installing…"));
    if (const std::optional<Failure> failure = launchSwap(fresh)) {
        fail(*failure);
        return;
    }
    // Runs only once the detached script has started, because the script waits for this process to
    // end.
    m_setup.terminate();
}

void Updater::fail(const Failure &failure)
{
    // The work folder stays as it is; a new attempt starts with a new one.
    setFailed(failure.text);
    // Clearing progress allows install to run again.
    setStatus({});
    setProgress(std::nullopt);
}

std::optional<Updater::Failure> Updater::launchSwap(const QString &fresh) const
{
    const QString script = QDir(m_work).filePath(u"swap.sh"_s);
    // QSaveFile writes to a temporary file and renames it on commit, so the script appears
    // complete or not at all.
    QSaveFile file(script);
    const QByteArray text = SwapScript::text(m_setup.pid, {.installed = m_installed,
                                                           .fresh = fresh,
                                                           .trash = QDir(m_setup.home).filePath(u".Trash"_s),
                                                           .work = m_work})
                                .toUtf8();
    // A short write fails here as well.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return Failure{file.errorString()};
    // Outlives the application: nothing waits for it.
    QProcess shell;
    // sh reads the script as its argument, so the file needs no execute permission.
    shell.setProgram(ToolPaths::path(Tool::Sh));
    shell.setArguments({script});
    if (!shell.startDetached())
        return Failure{shell.errorString()};
    return std::nullopt;
}
