#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Image files' metadata: what a photo records about itself, and copies with the location taken out.
// Locations are read from both Exif and XMP, since either may carry them.
namespace ImageFile {

// The GPS values of an image, as recorded: coordinates in degrees without sign, and their
// references ("N", "S", "E", "W") as text.
struct GPS
{
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> latitudeRef;
    std::optional<QString> longitudeRef;
};

struct Properties
{
    QString type;                             // the image's MIME type, such as "image/jpeg"
    bool canRewrite = false;                  // its metadata can be rewritten in place
    std::optional<GPS> gps;                   // absent when the image records no GPS data
    std::optional<QString> dateTimeOriginal;  // Exif's date taken, as written
    bool readWhole = true;                    // no metadata block was rejected; else the rest
                                              // holds what was read before it
    bool locationEntries = false;             // an XMP property, in any namespace, names a position
                                              // or an altitude
};

// Nothing when the file or data is no image the metadata library knows.
std::optional<Properties> read(const QString &path);
std::optional<Properties> read(const QByteArray &data);

// Whether the image's first frame can be encoded again in its own format.
bool canReencode(const QByteArray &data);

// The same image with every GPS entry of its Exif and XMP removed and all else kept; nothing when
// its metadata cannot be rewritten or read whole.
std::optional<QByteArray> withoutGPS(const QByteArray &data);

// The first frame encoded again in its own format at the highest quality, with the pixels as stored
// and the image's metadata without its GPS entries; where that format's metadata cannot be written
// here, the frame turned upright with no metadata at all. Nothing when that format cannot be
// decoded or encoded here.
std::optional<QByteArray> reencoded(const QByteArray &data);

} // namespace ImageFile
