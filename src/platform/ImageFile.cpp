#include "platform/ImageFile.h"

#include "platform/GuardedFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <exiv2/exiv2.hpp>

#include <array>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

constexpr int kHighestQuality = 100;

// Once per process, before any thread reads metadata: the XMP toolkit is not safe to start from
// several threads, and the library's warnings about odd files are no concern of the user's.
void prepare()
{
    static const bool prepared = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
        return true;
    }();
    (void)prepared;
}

QString text(const std::string &value)
{
    QString result = QString::fromStdString(value);
    while (result.endsWith(QChar(u'\0')))
        result.chop(1);
    return result;
}

template <typename Data, typename Key>
std::optional<QString> textOf(const Data &data, const Key &key)
{
    const auto it = data.findKey(key);
    if (it == data.end())
        return std::nullopt;
    return text(it->toString());
}

// Exif's GPS fractions are unsigned; the library's toRational reads every fraction as signed, so
// a numerator above 2^31, as phones write for seconds, would turn negative.
std::optional<double> fraction(const Exiv2::Value &value, long i)
{
    double numerator = 0;
    double denominator = 0;
    if (const auto *unsignedValue = dynamic_cast<const Exiv2::URationalValue *>(&value)) {
        numerator = unsignedValue->value_.at(static_cast<std::size_t>(i)).first;
        denominator = unsignedValue->value_.at(static_cast<std::size_t>(i)).second;
    } else if (const auto *signedValue = dynamic_cast<const Exiv2::RationalValue *>(&value)) {
        numerator = signedValue->value_.at(static_cast<std::size_t>(i)).first;
        denominator = signedValue->value_.at(static_cast<std::size_t>(i)).second;
    }
    if (denominator == 0)
        return std::nullopt;
    return numerator / denominator;
}

// Exif writes a coordinate as degrees, minutes and seconds, each a fraction.
std::optional<double> exifDegrees(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return std::nullopt;
    constexpr std::array<double, 3> kParts{1, 60, 3600};
    const long parts = std::min<long>(it->value().count(), static_cast<long>(kParts.size()));
    if (parts < 1)
        return std::nullopt;
    double degrees = 0;
    for (long i = 0; i < parts; ++i) {
        const std::optional<double> part = fraction(it->value(), i);
        if (!part)
            return std::nullopt;
        degrees += *part / kParts[static_cast<std::size_t>(i)];
    }
    return degrees;
}

struct Coordinate
{
    double degrees = 0;
    std::optional<QString> ref;
};

// XMP writes a coordinate as "DDD,MM,SSk" or "DDD,MM.mmk", the letter giving the direction.
std::optional<Coordinate> xmpCoordinate(const Exiv2::XmpData &xmp, const char *key)
{
    const std::optional<QString> value = textOf(xmp, Exiv2::XmpKey(key));
    if (!value)
        return std::nullopt;
    static const QRegularExpression form(
        uR"(^\s*(\d+(?:\.\d+)?)(?:\s*,\s*(\d+(?:\.\d+)?))?(?:\s*,\s*(\d+(?:\.\d+)?))?\s*([NSEWnsew])?\s*$)"_s);
    const QRegularExpressionMatch match = form.match(*value);
    if (!match.hasMatch())
        return std::nullopt;
    Coordinate coordinate;
    constexpr std::array<double, 3> kParts{1, 60, 3600};
    for (int i = 0; i < 3; ++i) {
        if (match.hasCaptured(i + 1))
            coordinate.degrees += match.captured(i + 1).toDouble() / kParts[static_cast<std::size_t>(i)];
    }
    if (match.hasCaptured(4))
        coordinate.ref = match.captured(4);
    return coordinate;
}

std::optional<ImageFile::GPS> exifGPS(const Exiv2::ExifData &exif)
{
    const bool present = std::any_of(exif.begin(), exif.end(),
                                     [](const Exiv2::Exifdatum &datum) { return datum.groupName() == "GPSInfo"; });
    if (!present)
        return std::nullopt;
    return ImageFile::GPS{
        exifDegrees(exif, "Exif.GPSInfo.GPSLatitude"),
        exifDegrees(exif, "Exif.GPSInfo.GPSLongitude"),
        textOf(exif, Exiv2::ExifKey("Exif.GPSInfo.GPSLatitudeRef")),
        textOf(exif, Exiv2::ExifKey("Exif.GPSInfo.GPSLongitudeRef")),
    };
}

std::optional<ImageFile::GPS> xmpGPS(const Exiv2::XmpData &xmp)
{
    const std::optional<Coordinate> latitude = xmpCoordinate(xmp, "Xmp.exif.GPSLatitude");
    const std::optional<Coordinate> longitude = xmpCoordinate(xmp, "Xmp.exif.GPSLongitude");
    if (!latitude || !longitude)
        return std::nullopt;
    return ImageFile::GPS{latitude->degrees, longitude->degrees, latitude->ref, longitude->ref};
}

bool isGPS(const Exiv2::Exifdatum &datum)
{
    return datum.groupName() == "GPSInfo" || datum.key() == "Exif.Image.GPSTag";
}

// A location in XMP is not only in the exif namespace: makers keep positions in their own, such as a
// drone's GpsLatitude or AbsoluteAltitude. Any property whose own name speaks of GPS, a latitude, a
// longitude or an altitude counts, in any namespace and at any depth.
bool isGPS(const Exiv2::Xmpdatum &datum)
{
    const QString key = QString::fromStdString(datum.key());
    // "Xmp.prefix.Path", where the path's last step may carry a namespace prefix and an index.
    QString name = key.section(u'.', 2).section(u'/', -1).section(u':', -1);
    name = name.left(name.indexOf(u'[')).toLower();
    static const std::array<QLatin1StringView, 4> kWords{"latitude"_L1, "longitude"_L1, "longtitude"_L1,
                                                          "altitude"_L1};
    return name.startsWith("gps"_L1)
           || std::any_of(kWords.begin(), kWords.end(), [&](QLatin1StringView word) { return name.contains(word); });
}

// An entry of no type TIFF defines, as some cameras write, says nothing a reader can take. Other
// readers skip it where the camera put it, but take a directory that begins with one for damaged and
// read none of it; the library keeps the entry and, writing a directory's entries in the order of
// their tags, may put it first, hiding the orientation and the way to the date taken.
bool hasTiffType(const Exiv2::Exifdatum &datum)
{
    return datum.typeId() >= Exiv2::unsignedByte && datum.typeId() <= Exiv2::tiffIfd;
}

bool unwanted(const Exiv2::Exifdatum &datum)
{
    return isGPS(datum) || !hasTiffType(datum);
}

bool unwanted(const Exiv2::Xmpdatum &datum)
{
    return isGPS(datum);
}

template <typename Data>
void eraseUnwanted(Data &data)
{
    for (auto it = data.begin(); it != data.end();) {
        if (unwanted(*it))
            it = data.erase(it);
        else
            ++it;
    }
}

using ImagePtr = std::unique_ptr<Exiv2::Image>;

// The library passes streams and images in std::auto_ptr, which C++ has deprecated: the pointers it
// makes are taken as they come, never named here.
template <typename LibraryPtr>
ImagePtr adopted(LibraryPtr image)
{
    return ImagePtr(image.release());
}

template <typename Io>
auto stream(Io *io)
{
    auto pointer = Exiv2::ImageFactory::createIo(std::string(), false);
    pointer.reset(io);
    return pointer;
}

// The library's image of one type, except that a colour profile it rejects is left out instead of
// ending the reading, so the Exif and XMP around it are still read.
template <typename Base>
class ProfileTolerant final : public Base
{
public:
    using Base::Base;

    void setIccProfile(Exiv2::DataBuf &profile, bool testValid) override
    {
        try {
            Base::setIccProfile(profile, testValid);
        } catch (const Exiv2::AnyError &) {
            Base::clearIccProfile();
        }
    }
};

template <typename Io>
ImagePtr open(Io *io)
{
    auto owned = stream(io);
    switch (Exiv2::ImageFactory::getType(*owned)) {
    case Exiv2::ImageType::jpeg:
        return std::make_unique<ProfileTolerant<Exiv2::JpegImage>>(owned, false);
    case Exiv2::ImageType::bmff:
        return std::make_unique<ProfileTolerant<Exiv2::BmffImage>>(owned, false);
    default:
        return adopted(Exiv2::ImageFactory::open(owned));
    }
}

ImagePtr open(const QByteArray &data)
{
    return open(new Exiv2::MemIo(reinterpret_cast<const Exiv2::byte *>(data.constData()), static_cast<long>(data.size())));
}

// Whether the whole of the metadata was read. A block the library rejects ends its reading of the
// file; the blocks it had read by then stay, so a photo still says where and when it was taken.
bool readMetadata(Exiv2::Image &image)
{
    try {
        image.readMetadata();
        return true;
    } catch (const Exiv2::AnyError &) {
        return false;
    }
}

bool canWriteMetadata(int type)
{
    return Exiv2::ImageFactory::checkMode(type, Exiv2::mdExif) == Exiv2::amReadWrite
           && Exiv2::ImageFactory::checkMode(type, Exiv2::mdXmp) == Exiv2::amReadWrite;
}

std::optional<ImageFile::Properties> properties(Exiv2::Image &image)
{
    ImageFile::Properties result;
    result.readWhole = readMetadata(image);
    result.type = QString::fromStdString(image.mimeType());
    result.canRewrite = canWriteMetadata(image.imageType());
    // Exif first, as the platform reads it; XMP where Exif has no coordinates.
    result.gps = exifGPS(image.exifData());
    if (!result.gps || !result.gps->latitude || !result.gps->longitude) {
        if (std::optional<ImageFile::GPS> xmp = xmpGPS(image.xmpData()))
            result.gps = xmp;
    }
    result.dateTimeOriginal = textOf(image.exifData(), Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    result.locationEntries = std::any_of(image.xmpData().begin(), image.xmpData().end(),
                                         [](const Exiv2::Xmpdatum &datum) { return isGPS(datum); });
    return result;
}

QByteArray contents(Exiv2::BasicIo &io)
{
    if (io.open() != 0)
        return {};
    const Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), static_cast<qsizetype>(buffer.size_));
}

// The first frame encoded again in its own format at the highest quality, with no metadata.
std::optional<QByteArray> encodedFrame(const QByteArray &data, bool upright)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    const QByteArray format = reader.format();
    reader.setAutoTransform(upright);
    const QImage frame = reader.read();
    if (frame.isNull() || format.isEmpty())
        return std::nullopt;
    QByteArray encoded;
    QBuffer output(&encoded);
    QImageWriter writer(&output, format);
    writer.setQuality(kHighestQuality);
    if (!writer.canWrite() || !writer.write(frame))
        return std::nullopt;
    return encoded;
}

// The image's bytes once its metadata, every GPS entry and every entry no reader can take out, is
// written into them.
std::optional<QByteArray> writtenWithoutGPS(Exiv2::Image &image)
{
    eraseUnwanted(image.exifData());
    eraseUnwanted(image.xmpData());
    image.writeMetadata();
    QByteArray result = contents(image.io());
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

// `image` with the metadata of `source`, every GPS entry taken out; nothing when its type's metadata
// cannot be written here.
std::optional<QByteArray> withMetadataOf(const QByteArray &image, const QByteArray &source)
{
    prepare();
    try {
        auto from = open(source);
        auto to = open(image);
        if (!from.get() || !to.get() || !canWriteMetadata(to->imageType()))
            return std::nullopt;
        readMetadata(*from);
        to->readMetadata();
        to->setExifData(from->exifData());
        to->setXmpData(from->xmpData());
        if (Exiv2::ImageFactory::checkMode(to->imageType(), Exiv2::mdIptc) == Exiv2::amReadWrite)
            to->setIptcData(from->iptcData());
        if (Exiv2::ImageFactory::checkMode(to->imageType(), Exiv2::mdComment) == Exiv2::amReadWrite)
            to->setComment(from->comment());
        return writtenWithoutGPS(*to);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

namespace ImageFile {

std::optional<Properties> read(const QString &path)
{
    // The library opens what it is given by path: it is given the plain file already opened, never
    // a pipe or a device that would keep it waiting.
    const auto opened = GuardedFile::open(path);
    const GuardedFile::Opened *file = std::get_if<GuardedFile::Opened>(&opened);
    if (!file)
        return std::nullopt;
    prepare();
    try {
        auto image = open(new Exiv2::FileIo(QFile::encodeName(file->path()).toStdString()));
        if (!image.get())
            return std::nullopt;
        return properties(*image);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<Properties> read(const QByteArray &data)
{
    prepare();
    try {
        auto image = open(data);
        if (!image.get())
            return std::nullopt;
        return properties(*image);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool canReencode(const QByteArray &data)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    return QImageWriter::supportedImageFormats().contains(QImageReader::imageFormat(&input));
}

std::optional<QByteArray> withoutGPS(const QByteArray &data)
{
    prepare();
    try {
        auto image = open(data);
        // Written from a partial reading, the copy would lose the blocks after the one rejected.
        if (!image.get() || !readMetadata(*image))
            return std::nullopt;
        return writtenWithoutGPS(*image);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QByteArray> reencoded(const QByteArray &data)
{
    // The pixels as stored, since the orientation tag goes along with the rest of the metadata; where
    // the metadata cannot go along, the frame is turned upright instead.
    if (const std::optional<QByteArray> frame = encodedFrame(data, false)) {
        if (std::optional<QByteArray> carried = withMetadataOf(*frame, data))
            return carried;
    }
    return encodedFrame(data, true);
}

} // namespace ImageFile
