/*
 * Names exported reports, writes them, and reveals them in the file manager. save writes through
 * QSaveFile, so an existing file at the path is replaced only by a successful commit; a writer
 * that returns a message cancels the write and hands that message back. showInFinder falls back to
 * opening the containing folder when a file cannot be selected.
 */
#include "audit/ReportExport.h"

#include "platform/AppInfo.h"
#include "platform/Finder.h"
#include "platform/Text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

constexpr qsizetype kDateLength = 10;

} // namespace

namespace ReportExport {

QString fileName(const std::optional<ReportMeta> &meta)
{
    // Only the first kDateLength characters of the meta date are used; without meta the date part
    // is empty.
    const QString date = meta ? meta->date.left(kDateLength) : QString();
    return Text::fill(Text::tr("%@ report %@", "A file name: the app's name, then the audit's date"),
                      {AppInfo::productName.toString(), date});
}

std::optional<QString> save(const QString &path, const Writer &writer)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (std::optional<QString> failure = writer(file)) {
        // After cancelWriting, nothing written so far replaces the target.
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> saveText(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return save(path, [&bytes](QIODevice &device) -> std::optional<QString> {
        // A short write counts as a failure.
        if (device.write(bytes) != bytes.size())
            return device.errorString();
        return std::nullopt;
    });
}

QString genericWriteError()
{
    return Text::tr("The file couldn't be saved.");
}

void showInFinder(const QString &path)
{
    const QFileInfo info(path);
    // isSymLink also accepts a link whose target is gone, since exists() follows the link.
    if ((info.exists() || info.isSymLink()) && Finder::reveal({path}))
        return;
    // Where nothing is at the path, or no file manager can select it: the folder that holds it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.path()));
}

void showInFinder(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // When the paths cannot be revealed together, only the first one is shown, or its folder.
    if (!Finder::reveal(paths))
        showInFinder(paths.first());
}

} // namespace ReportExport
