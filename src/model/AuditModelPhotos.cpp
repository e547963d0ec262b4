/*
 * Finds photos that carry a location and copies chosen ones without it into a folder the user
 * picks. loadLocatedPhotos searches the home folder on a worker thread, one search at a time, and
 * afterwards keeps only ticks for photos still found; demo mode takes its table instead.
 * copyWithoutLocation asks for a folder through the panel given to setFolderPanel, copies on a
 * worker thread and ends with one message: how many copies were made, then each failure's message.
 */
#include "model/AuditModel.h"

#include "tools/DemoTables.h"

#include "platform/Text.h"
#include "tools/PhotoLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using namespace Qt::StringLiterals;

struct Copies
{
    // Paths of the copies as returned by PhotoLocations::copyWithoutLocation.
    QStringList made;
    QStringList failed;  // the failures' messages, in the photos' order
};

// Each photo is copied on its own, so one failure leaves the others to be tried.
Copies copyAll(const QStringList &photos, const QString &folder)
{
    Copies copies;
    for (const QString &photo : photos) {
        const auto result = PhotoLocations::copyWithoutLocation(photo, folder);
        if (const auto *copy = std::get_if<QString>(&result))
            copies.made.append(*copy);
        else
            copies.failed.append(std::get<PhotoLocations::CopyError>(result).message());
    }
    return copies;
}

} // namespace

void AuditModel::loadLocatedPhotos()
{
    // The demo's photos come from its table; this Mac's folders are never searched.
    if (m_demo) {
        setLocatedPhotos(DemoTables::photos());
        return;
    }
    // A call while a search runs is dropped.
    if (m_isFindingPhotos)
        return;
    setIsFindingPhotos(true);
    whenFinished(QtConcurrent::run([home = QDir::homePath()] { return PhotoLocations::find(home, true); })
        , [this](const QList<LocatedPhoto> &photos) {
            setLocatedPhotos(photos);
            QSet<QString> found;
            for (const LocatedPhoto &photo : photos)
                found.insert(photo.id());
            // Ticks for photos no longer found are dropped.
            publish(m_photoSelection, m_photoSelection & found, &AuditModel::photoSelectionChanged);
            setIsFindingPhotos(false);
        });
}

void AuditModel::copyWithoutLocation(const QList<QUrl> &photos)
{
    if (photos.isEmpty())
        return;
    // Demo mode reports every copy as made on the Desktop without touching any file.
    if (m_demo) {
        setPhotoCopyMessage(madeCopies(photos.size(), u"Desktop"_s));
        return;
    }
    // Title, a singular or plural prompt, and the home folder's Desktop as the suggested folder.
    const FolderRequest request{
        Text::tr("Save Copies Here"),
        photos.size() == 1
            ? Text::tr("Choose where to save the copy without location.")
            : Text::fill(Text::tr("Choose where to save the %lld copies without location."), {qint64(photos.size())}),
        QDir(QDir::homePath()).filePath(u"Desktop"_s),
    };
    // No panel set, a canceled panel or an empty choice ends with nothing copied.
    const std::optional<QString> folder = m_folderPanel ? m_folderPanel(request) : std::nullopt;
    if (!folder || folder->isEmpty())
        return;
    // The previous message is cleared while the copies are made.
    setPhotoCopyMessage(std::nullopt);
    QStringList paths;
    for (const QUrl &photo : photos)
        paths.append(photo.toLocalFile());
    // cleanPath drops a trailing separator so fileName gives the folder's name: a folder ending in
    // Desktop/ gives Desktop.
    const QString name = QFileInfo(QDir::cleanPath(*folder)).fileName();
    // Each confirmed panel runs on its own; the last to finish has the last word.
    whenFinished(QtConcurrent::run([paths, folder = *folder] { return copyAll(paths, folder); })
        , [this, name](const Copies &copies) {
            QStringList lines;
            // With 2 of 3 copies made the message reads "Made 2 copies without location in
            // Desktop." followed by the one failure, joined by spaces.
            if (!copies.made.isEmpty()) {
                lines.append(madeCopies(copies.made.size(), name));
                showInFinder(copies.made);
            }
            lines.append(copies.failed);
            setPhotoCopyMessage(lines.join(u' '));
        });
}

void AuditModel::setFolderPanel(FolderPanel panel)
{
    m_folderPanel = std::move(panel);
}

QString AuditModel::madeCopies(qsizetype count, const QString &folder)
{
    // A count of 1 takes the singular wording; any other count the plural one with the number
    // first.
    if (count == 1)
        return Text::fill(Text::tr("Made a copy without location in %@.", "A folder's name"), {folder});
    return Text::fill(Text::tr("Made %lld copies without location in %@.", "A number, then a folder's name"),
                      {qint64(count), folder});
}
