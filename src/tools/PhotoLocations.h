#pragma once

#include "tools/LocatedPhoto.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <variant>

// The photos in the everyday folders that record where they were taken, and copies of photos
// without the location. Reads files; writes only the copies asked for, never the photos themselves.
namespace PhotoLocations {

// Inside the home folder, in this order.
const QStringList &folders();
// Lower-case file extensions of the photos the walk looks at.
const QSet<QString> &extensions();

struct CopyError
{
    enum class Kind { unreadable, unsupported, stillLocated };
    Kind kind = Kind::unreadable;
    QString name;  // the photo's file name

    QString message() const;
    friend bool operator==(const CopyError &, const CopyError &) = default;
};

// Every located photo in the four folders, newest first; never fails. `spotlight` adds what the
// search index reports to what the walk finds.
QList<LocatedPhoto> find(const QString &home, bool spotlight);

// A copy of the photo in `folder` without any location: the copy's path, or why there is none.
std::variant<QString, CopyError> copyWithoutLocation(const QString &photo, const QString &folder);

// (latitude, longitude), south and west negative; nothing when no usable location is recorded.
std::optional<std::pair<double, double>> location(const QString &path);
std::optional<QDateTime> takenDate(const QString &path);

// The path in `folder` for `name`, numbered ("IMG_1 2.HEIC", "notes 2") where that name is taken.
QString unusedName(const QString &name, const QString &folder);

} // namespace PhotoLocations
