#include "platform/ImageFile.h"

#include "fixtures/PhotoFixtures.h"
#include "fixtures/TempHome.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

const QString kTaken = u"2024:05:01 14:30:00"_s;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tags another reader finds that speak of a place, in any group.
QStringList locationTags(const QJsonObject &tags)
{
    static const QRegularExpression place(u"gps|latitude|longitude|longtitude|altitude"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (place.match(it.key().section(u':', 1)).hasMatch())
            found.append(it.key());
    }
    return found;
}

// A portrait photo as cameras store it: the pixels on their side, the orientation tag saying how to
// turn them, a date, a camera with its maker note, and a position in Exif and in a drone maker's XMP.
PhotoFixtures::Tags portrait()
{
    PhotoFixtures::Tags tags = PhotoFixtures::at(47.2071, -106.2431, kTaken);
    tags.orientation = 6;
    tags.exif = {{"Exif.Image.Make", u"SONY"_s},
                 {"Exif.Sony1.Quality", u"2"_s},
                 {"Exif.Sony1.ColorReproduction", u"Standard"_s}};
    tags.xmp = {{u"Xmp.drone-dji.GpsLatitude"_s, u"47.2071"_s},
                {u"Xmp.drone-dji.GpsLongitude"_s, u"-106.2431"_s},
                {u"Xmp.drone-dji.AbsoluteAltitude"_s, u"+1320.5"_s},
                {u"Xmp.exif.GPSAltitude"_s, u"13205/10"_s},
                {u"Xmp.dc.title"_s, u"Ridge"_s}};
    return tags;
}

} // namespace

// Both ways of making a copy to share keep what the photo says of itself, readable by other programs
// than the one that wrote it, and nothing of where it was taken.
TEST(ImageFile, CopiesWithoutLocationKeepAllElseForEveryReader)
{
    TempHome home;
    struct Case
    {
        QString name;
        const char *format;
        std::function<std::optional<QByteArray>(const QByteArray &)> copy;
    };
    const Case cases[] = {
        {u"lossless.jpg"_s, "JPEG", ImageFile::withoutGPS},
        {u"lossless.tif"_s, "TIFF", ImageFile::withoutGPS},
        {u"reencoded.jpg"_s, "JPEG", ImageFile::reencoded},
        {u"reencoded.png"_s, "PNG", ImageFile::reencoded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString photo = home.path(u"photo-"_s + c.name);
        PhotoFixtures::write(photo, portrait(), c.format, {80, 60});
        const std::optional<ImageFile::Properties> source = ImageFile::read(photo);
        ASSERT_TRUE(source && source->gps && source->locationEntries);

        const std::optional<QByteArray> copy = c.copy(contents(photo));
        ASSERT_TRUE(copy);
        const QString path = home.path(u"copy-"_s + c.name);
        Fixture::writeFile(path, *copy);

        const std::optional<ImageFile::Properties> read = ImageFile::read(path);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->gps);
        EXPECT_FALSE(read->locationEntries);
        EXPECT_EQ(read->dateTimeOriginal, kTaken);

        const QJsonObject tags = PhotoFixtures::otherReader(path);
        ASSERT_FALSE(tags.isEmpty());
        EXPECT_EQ(tags.value(u"IFD0:Orientation"_s).toInt(), 6);
        EXPECT_EQ(tags.value(u"ExifIFD:DateTimeOriginal"_s).toString(), kTaken);
        EXPECT_EQ(tags.value(u"IFD0:Make"_s).toString(), u"SONY"_s);
        EXPECT_EQ(tags.value(u"XMP-dc:Title"_s).toString(), u"Ridge"_s);
        EXPECT_EQ(locationTags(tags), QStringList());
        EXPECT_FALSE(tags.contains(u"ExifTool:Warning"_s)) << tags.value(u"ExifTool:Warning"_s).toString().toStdString();

        // The pixels as stored, on their side: the red edge stays on the left. (No TIFF reader here.)
        if (qstrcmp(c.format, "TIFF") == 0)
            continue;
        QImageReader reader(path);
        reader.setAutoTransform(false);
        const QImage pixels = reader.read();
        ASSERT_EQ(pixels.size(), QSize(80, 60));
        EXPECT_GT(pixels.pixelColor(0, 30).red(), 150);
        EXPECT_LT(pixels.pixelColor(79, 30).red(), 100);
    }
}

// A camera wrote an entry of no known type among the others of its first directory. Other readers skip
// it there, but take a directory whose first entry is such for damaged and read none of it: the copies
// must keep the orientation and the way to the date taken where they find them.
TEST(ImageFile, CopiesOfAPhotoWithAnEntryOfNoKnownTypeStayReadableByOthers)
{
    TempHome home;
    PhotoFixtures::Tags tags = portrait();
    tags.exif.append({"Exif.Image.XResolution", u"72/1"_s});
    const QString photo = home.path(u"camera.jpg"_s);
    PhotoFixtures::write(photo, tags);
    PhotoFixtures::damageExifEntry(photo, 0x011a);
    ASSERT_EQ(PhotoFixtures::otherReader(photo).value(u"IFD0:Orientation"_s).toInt(), 6);

    const std::pair<const char *, std::function<std::optional<QByteArray>(const QByteArray &)>> ways[] = {
        {"lossless", ImageFile::withoutGPS},
        {"reencoded", ImageFile::reencoded},
    };
    for (const auto &[name, copy] : ways) {
        SCOPED_TRACE(name);
        const std::optional<QByteArray> copied = copy(contents(photo));
        ASSERT_TRUE(copied);
        const QString path = home.path(u"copy-%1.jpg"_s.arg(QLatin1StringView(name)));
        Fixture::writeFile(path, *copied);
        const QJsonObject read = PhotoFixtures::otherReader(path);
        EXPECT_EQ(read.value(u"IFD0:Orientation"_s).toInt(), 6);
        EXPECT_EQ(read.value(u"ExifIFD:DateTimeOriginal"_s).toString(), kTaken);
        EXPECT_EQ(read.value(u"IFD0:Make"_s).toString(), u"SONY"_s);
        EXPECT_EQ(locationTags(read), QStringList());
    }
}
