/*
 * Holds the updater's constructor and its static helpers: running an outside tool, deciding
 * whether the running copy can be replaced, and checking a new bundle's signature. The network
 * manager is a child of the updater, so it is destroyed with it. verify runs codesign against an
 * inline requirement first and then spctl, and passes only when both exit with 0.
 */
#include "updater/Updater.h"

#include "platform/ProcessRunner.h"
#include "platform/Text.h"
#include "platform/ToolPaths.h"
#include "updater/ArchiveDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Apple's root, a Developer ID intermediate, and a Developer ID Application leaf of our team
// signing our identifier.
constexpr QStringView signingRequirement =
    u"anchor apple generic and certificate 1[field.1.2.840.113635.100.6.2.6] and certificate "
    "leaf[field.1.2.840.113635.100.6.1.13] and certificate leaf[subject.OU] = \"Q7M2K9P4VW\" and identifier "
    "\"com.pellowin.vellumark\"";

} // namespace

Updater::Updater(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_network(new QNetworkAccessManager(this))
{
}

Updater::~Updater() = default;

Updater::ToolResult Updater::run(const QString &path, const QStringList &arguments, ToolLimit limit)
{
    // Standard output and error come back as one text.
    const ProcessResult result = ProcessRunner::run(
        path, arguments, {.channels = ProcessRunner::Channels::Merged, .input = {}, .discardErr = false, .limit = limit});
    // A tool that never started reports status 1 with the runner's error text, so callers need to
    // test only the status.
    if (!result.started)
        return {1, result.error};
    return {result.status, result.out};
}

std::optional<QString> Updater::installLocation(const QString &application)
{
    // A quarantined download opened in place runs from a read-only, randomised copy.
    if (application.contains(u"/AppTranslocation/"))
        return std::nullopt;
    const QString folder = QFileInfo(application).absolutePath();
    // The swap moves entries inside this folder, so the running user needs write access to it, not
    // only to the bundle.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return std::nullopt;
    return application;
}

std::optional<Updater::Failure> Updater::verify(const QString &application)
{
    // A missing tool, one that can't start or one that crashes all count as "not signed".
    const Failure notSigned{Text::tr("The new version isn't signed by Pellowin. Nothing was installed.")};
    const QFileInfo bundle(application);
    // A plain file or a symlink to a bundle is refused before any tool runs.
    if (!bundle.isDir() || bundle.isSymLink())
        return notSigned;
    const ToolResult signature =
        run(ToolPaths::path(Tool::Codesign), {u"--verify"_s, u"--deep"_s, u"--strict"_s, u"--all-architectures"_s,
                                              u"-R"_s, u'=' + signingRequirement.toString(), application},
            ToolUse::SignatureCheck);
    if (signature.status != 0)
        return notSigned;
    if (run(ToolPaths::path(Tool::Spctl), {u"--assess"_s, u"--type"_s, u"execute"_s, application}, ToolUse::SignatureCheck).status != 0)
        return Failure{Text::tr("macOS didn't accept the new version as notarized. Nothing was installed.")};
    return std::nullopt;
}
