#include "tools/PhotoLocations.h"

#include "platform/GuardedFile.h"
#include "platform/ImageFile.h"
#include "platform/ProcessRunner.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "platform/ToolPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// A copy's name can be taken between the check and the creation by a run alongside; after this
// many such losses the folder is taken as unwritable.
constexpr int kNameAttempts = 1000;

// A copy is made in memory: a file larger than any photo is not read.
constexpr qint64 kLargestPhoto = qint64(2) * 1024 * 1024 * 1024;

// Folders the system shows as one file: the walk does not go through their contents.
const QSet<QString> &packageExtensions()
{
    static const QSet<QString> extensions{
        u"app"_s,          u"bundle"_s,       u"framework"_s,    u"plugin"_s,        u"kext"_s,
        u"appex"_s,        u"xpc"_s,          u"photoslibrary"_s, u"photolibrary"_s, u"aplibrary"_s,
        u"migratedphotolibrary"_s, u"imovielibrary"_s, u"fcpbundle"_s, u"musiclibrary"_s, u"tvlibrary"_s,
        u"logicx"_s,       u"band"_s,         u"rtfd"_s,         u"pages"_s,         u"numbers"_s,
        u"key"_s,          u"pkg"_s,          u"mpkg"_s,         u"xcodeproj"_s,     u"xcworkspace"_s,
        u"playground"_s,   u"scptd"_s,        u"prefpane"_s,     u"saver"_s,         u"qlgenerator"_s,
        u"mdimporter"_s,   u"dsym"_s,
    };
    return extensions;
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void addSpotlightResults(const QString &folder, QSet<QString> &paths)
{
    const ProcessResult result = ProcessRunner::run(
        ToolPaths::path(Tool::Mdfind),
        {u"-onlyin"_s, folder, u"kMDItemLatitude == * && kMDItemContentTypeTree == \"public.image\""_s},
        {.channels = ProcessRunner::Channels::Separate, .input = std::nullopt, .discardErr = true, .limit = ToolUse::Mdfind});
    // A query cut short at its bound adds nothing, as one that could not start.
    if (!result.ran())
        return;
    for (const QString &line : TextLines::split(result.out)) {
        if (!line.contains(u".photoslibrary/"))
            paths.insert(line);
    }
}

// Hidden entries are left out, and neither packages nor linked folders are entered.
void walk(const QString &root, QSet<QString> &paths)
{
    QStringList folders{root};
    while (!folders.isEmpty()) {
        QDirIterator entries(folders.takeLast(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        while (entries.hasNext()) {
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            const QString suffix = entry.suffix().toLower();
            if (entry.isDir() && !entry.isSymLink()) {
                if (!packageExtensions().contains(suffix))
                    folders.append(entry.filePath());
            } else if (PhotoLocations::extensions().contains(suffix)) {
                paths.insert(entry.filePath());
            }
        }
    }
}

bool isLocated(const std::optional<ImageFile::Properties> &image)
{
    return image && image->gps && image->gps->latitude && image->gps->longitude;
}

// What a copy made to share without location must not hold: coordinates, or a position or altitude
// anywhere in its XMP, as drones keep theirs in their maker's namespace. A copy whose metadata cannot
// be read whole may hold one where the reading stopped.
bool keepsLocation(const std::optional<ImageFile::Properties> &image)
{
    return isLocated(image) || (image && (image->locationEntries || !image->readWhole));
}

bool isRef(const std::optional<QString> &ref, QStringView letter)
{
    return ref && ref->toUpper() == letter;
}

// The copy's bytes: the photo with its location taken out, else its first frame encoded again.
std::optional<QByteArray> unlocatedBytes(const QByteArray &photo)
{
    if (std::optional<QByteArray> lossless = ImageFile::withoutGPS(photo)) {
        if (!keepsLocation(ImageFile::read(*lossless)))
            return lossless;
    }
    return ImageFile::reencoded(photo);
}

// Creates the copy at a free name, never over an existing file, so copies made at the same time
// never write over each other. Nothing when the folder takes no new file.
std::optional<QString> writeNew(const QString &name, const QString &folder, const QByteArray &bytes)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = PhotoLocations::unusedName(name, folder);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (exists(path))
                continue;
            return std::nullopt;
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            file.remove();
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

} // namespace

namespace PhotoLocations {

const QStringList &folders()
{
    static const QStringList names{u"Downloads"_s, u"Desktop"_s, u"Documents"_s, u"Pictures"_s};
    return names;
}

const QSet<QString> &extensions()
{
    static const QSet<QString> set{u"jpg"_s, u"jpeg"_s, u"heic"_s, u"heif"_s, u"png"_s,
                                   u"tif"_s, u"tiff"_s, u"dng"_s,  u"webp"_s, u"avif"_s};
    return set;
}

QString CopyError::message() const
{
    switch (kind) {
    case Kind::unreadable:
        return Text::fill(Text::tr("%@ couldn't be read as an image."), {name});
    case Kind::unsupported:
        return Text::fill(Text::tr("macOS can't write this kind of image, so no copy was made of %@."), {name});
    case Kind::stillLocated:
        return Text::fill(Text::tr("The copy of %@ still had a location, so it was removed."), {name});
    }
    return {};
}

QList<LocatedPhoto> find(const QString &home, bool spotlight)
{
    QSet<QString> paths;
    for (const QString &name : folders()) {
        const QString folder = QDir(home).filePath(name);
        if (!exists(folder))
            continue;
        if (spotlight)
            addSpotlightResults(folder, paths);
        walk(folder, paths);
    }

    QList<LocatedPhoto> photos;
    for (const QString &path : std::as_const(paths)) {
        const std::optional<std::pair<double, double>> place = location(path);
        if (!place)
            continue;
        photos.append({QUrl::fromLocalFile(path), place->first, place->second, takenDate(path)});
    }
    // Newest first; undated photos last; the path, descending, orders photos of one moment.
    std::sort(photos.begin(), photos.end(), [](const LocatedPhoto &a, const LocatedPhoto &b) {
        if (a.taken != b.taken)
            return b.taken < a.taken;
        return a.id() > b.id();
    });
    return photos;
}

std::variant<QString, CopyError> copyWithoutLocation(const QString &photo, const QString &folder)
{
    const QString name = QFileInfo(photo).fileName();
    const std::optional<QByteArray> read = GuardedFile::read(photo, kLargestPhoto);
    if (!read)
        return CopyError{CopyError::Kind::unreadable, name};
    const QByteArray &bytes = *read;
    const std::optional<ImageFile::Properties> image = ImageFile::read(bytes);
    if (!image || image->type.isEmpty())
        return CopyError{CopyError::Kind::unreadable, name};
    if (!image->canRewrite && !ImageFile::canReencode(bytes))
        return CopyError{CopyError::Kind::unsupported, name};

    const std::optional<QByteArray> copy = unlocatedBytes(bytes);
    if (!copy)
        return CopyError{CopyError::Kind::unsupported, name};
    const std::optional<QString> path = writeNew(name, folder, *copy);
    if (!path)
        return CopyError{CopyError::Kind::unsupported, name};
    // What reaches the disk is checked again: a copy that says where it was taken never stays.
    if (keepsLocation(ImageFile::read(*path))) {
        QFile::remove(*path);
        return CopyError{CopyError::Kind::stillLocated, name};
    }
    return *path;
}

std::optional<std::pair<double, double>> location(const QString &path)
{
    const std::optional<ImageFile::Properties> image = ImageFile::read(path);
    if (!isLocated(image))
        return std::nullopt;
    const ImageFile::GPS &gps = *image->gps;
    const double latitude = isRef(gps.latitudeRef, u"S") ? -*gps.latitude : *gps.latitude;
    const double longitude = isRef(gps.longitudeRef, u"W") ? -*gps.longitude : *gps.longitude;
    return std::pair{latitude, longitude};
}

std::optional<QDateTime> takenDate(const QString &path)
{
    const std::optional<ImageFile::Properties> image = ImageFile::read(path);
    if (!image || !image->dateTimeOriginal)
        return std::nullopt;
    // Exif dates carry no zone: they are the local time where the photo was taken.
    const QDateTime date = QDateTime::fromString(*image->dateTimeOriginal, u"yyyy:MM:dd HH:mm:ss");
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString unusedName(const QString &name, const QString &folder)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(name);
    if (!exists(candidate))
        return candidate;
    // The extension follows the last point; a leading point starts a name, not an extension.
    const qsizetype point = name.lastIndexOf(u'.');
    const bool hasExtension = point > 0 && point < name.size() - 1;
    const QString base = hasExtension ? name.left(point) : name;
    const QString extension = hasExtension ? name.mid(point + 1) : QString();
    for (qint64 n = 2;; ++n) {
        QString numbered = base + u' ' + QString::number(n);
        if (hasExtension)
            numbered += u'.' + extension;
        candidate = dir.filePath(numbered);
        if (!exists(candidate))
            return candidate;
    }
}

} // namespace PhotoLocations
