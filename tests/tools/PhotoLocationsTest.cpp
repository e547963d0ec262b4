/*
 * Tests the photo-location tools: finding located photos under a home folder, reading their
 * coordinates and dates, copying them without the location, picking unused file names and building
 * map links. `PhotoHome` writes one fixed set of photos, and `expectFound` runs the search and
 * checks each result's path, coordinates and date in order. Spotlight is a faked `mdfind` script
 * whose output for each folder depends on its second argument. Without the fake, `mdfind` is
 * marked missing, so the search falls back to walking the folders. Expected coordinates allow a
 * tolerance of 1e-4, and dates must match exactly.
 */
#include "fakes/FakeTools.h"
#include "fixtures/PhotoFixtures.h"
#include "fixtures/TempHome.h"
#include "tools/PhotoLocations.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using PhotoFixtures::at;

// The date as written in the photo's EXIF tags, with colons in the date part; `kMay1Local` is the
// local `QDateTime` the search must turn it into.
const QString kMay1 = u"2024:05:01 14:30:00"_s;
const QDateTime kMay1Local(QDate(2024, 5, 1), QTime(14, 30));

struct Expected
{
    // Paths are turned into absolute ones by `home.path` before they are compared with
    // `LocatedPhoto::id()`.
    QString path;  // relative to the home folder
    double latitude;
    double longitude;
    // Left empty for photos the search reports without a date: no date tag, or one that is not in
    // EXIF form.
    std::optional<QDateTime> taken;
};

// The home of the search tests: located photos in every way the search meets them, and the places
// it must pass over.
class PhotoHome
{
public:
    PhotoHome()
    {
        // The tram and CAPS photos share `kMay1`, so their relative order is decided by path
        // alone.
        PhotoFixtures::Tags tram = at(38.7107, -9.1364, kMay1);
        tram.model = u"Pocket Camera 12"_s;
        PhotoFixtures::write(home.path(u"Pictures/Trips/tram.jpeg"_s), tram);
        // Taken at the same second as the tram: ordered by path, descending.
        PhotoFixtures::write(home.path(u"Documents/CAPS.JPG"_s), at(48.8584, 2.2945, kMay1));
        // Written with its location in XMP only, so the search must read XMP as well as EXIF. Its
        // 2025 date makes it the newest photo, listed first.
        PhotoFixtures::write(home.path(u"Downloads/harbour.jpg"_s), [] {
            PhotoFixtures::Tags tags = at(-33.8568, 151.2153, u"2025:01:02 08:00:00"_s);
            tags.xmpOnly = true;
            return tags;
        }());
        // A PNG, so located photos are not only JPEGs.
        PhotoFixtures::write(home.path(u"Desktop/screen.png"_s), at(51.5007, -0.1246), "PNG");
        // A lower-case "s" reference must still count as south; `walkedPhotos` expects -33.8568.
        PhotoFixtures::write(home.path(u"Pictures/south.jpg"_s), [] {
            PhotoFixtures::Tags tags = at(33.8568, 151.2153);
            tags.latitudeRef = u"s"_s;
            return tags;
        }());
        // Both references cleared: the coordinates are kept as positive. The date uses dashes
        // rather than EXIF's colons, so the photo is listed with no date.
        PhotoFixtures::write(home.path(u"Pictures/noref.jpg"_s), [] {
            PhotoFixtures::Tags tags = at(10.5, 20.25, u"2024-05-01 14:30:00"_s);
            tags.latitudeRef.clear();
            tags.longitudeRef.clear();
            return tags;
        }());
        // A location of exactly 0, 0 still counts as a location and is listed.
        PhotoFixtures::write(home.path(u"Pictures/zero.jpg"_s), at(0, 0));
        // No tags at all, so it is not listed.
        PhotoFixtures::write(home.path(u"Documents/plain.jpg"_s), {});
        // Inside a `.photoslibrary` package: neither the walk nor Spotlight may list it.
        PhotoFixtures::write(home.path(u"Pictures/Photos Library.photoslibrary/originals/in-library.jpg"_s),
                             at(1, 1));
        // In a hidden folder, which the walk skips; only Spotlight reports it.
        PhotoFixtures::write(home.path(u"Desktop/.private/hidden.jpg"_s), at(2, 2));
        // The `.jpe` extension is not walked; only Spotlight reports it.
        PhotoFixtures::write(home.path(u"Downloads/odd.jpe"_s), at(3, 3));
        // A `.jpg` name over text, which must be dropped rather than fail the search.
        Fixture::writeFile(home.path(u"Documents/notes.jpg"_s), "not an image");
    }

    // Spotlight reports the hidden photo, the .jpe, one photo the walk finds too, a library
    // photo, a file that is gone and a file that is no image.
    void spotlight()
    {
        // `$2` is the folder passed after `-onlyin`. The Downloads answer mixes a CR-LF line end,
        // an empty line, a file that does not exist and harbour.jpg, which the walk also finds and
        // which must appear only once.
        tools.fakeScript(Tool::Mdfind, uR"(case "$2" in
  */Desktop) printf '%s\n' "$2/.private/hidden.jpg" ;;
  */Downloads) printf '%s\r\n%s\n\n%s\n' "$2/odd.jpe" "$2/gone.jpg" "$2/harbour.jpg" ;;
  */Pictures) printf '%s\n%s\n' "$2/Photos Library.photoslibrary/originals/in-library.jpg" "$2/Trips/tram.jpeg" ;;
  */Documents) printf '%s\n' "$2/notes.jpg" ;;
esac)"_s);
    }

    // Checks the size first with `ASSERT_EQ`, so the indexed loop never reads past either list.
    void expectFound(bool spotlight, const QList<Expected> &expected) const
    {
        const QList<LocatedPhoto> found = PhotoLocations::find(home.root(), spotlight);
        ASSERT_EQ(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(expected[i].path.toStdString());
            EXPECT_EQ(found[i].id(), home.path(expected[i].path));
            EXPECT_NEAR(found[i].latitude, expected[i].latitude, 1e-4);
            EXPECT_NEAR(found[i].longitude, expected[i].longitude, 1e-4);
            EXPECT_EQ(found[i].taken, expected[i].taken);
        }
    }

    // Holds the temporary home folder that `PhotoLocations::find` searches; the photos are written
    // into it by the constructor.
    TempHome home;
    // The faked external tools; tests use it to make `mdfind` missing or scripted, and to read the
    // calls it received.
    FakeTools tools;
};

// The walk's results, newest first. The dated photos come first, and ties and undated photos fall
// in descending path order. For example, Pictures/zero > Pictures/south > Pictures/noref >
// Desktop/screen.
QList<Expected> walkedPhotos()
{
    return {
        {u"Downloads/harbour.jpg"_s, -33.8568, 151.2153, QDateTime(QDate(2025, 1, 2), QTime(8, 0))},
        {u"Pictures/Trips/tram.jpeg"_s, 38.7107, -9.1364, kMay1Local},
        {u"Documents/CAPS.JPG"_s, 48.8584, 2.2945, kMay1Local},
        {u"Pictures/zero.jpg"_s, 0, 0, std::nullopt},
        {u"Pictures/south.jpg"_s, -33.8568, 151.2153, std::nullopt},
        {u"Pictures/noref.jpg"_s, 10.5, 20.25, std::nullopt},
        {u"Desktop/screen.png"_s, 51.5007, -0.1246, std::nullopt},
    };
}

} // namespace

TEST(PhotoLocations, TheWalkFindsTheLocatedPhotosNewestFirst)
{
    PhotoHome fixture;
    // With `mdfind` missing, asking for Spotlight must give exactly the walk's results.
    fixture.tools.missing(Tool::Mdfind);
    fixture.expectFound(true, walkedPhotos());
    fixture.expectFound(false, walkedPhotos());
}

TEST(PhotoLocations, SpotlightAddsWhatTheWalkPassesOverButNeverALibrary)
{
    PhotoHome fixture;
    fixture.spotlight();
    QList<Expected> expected = walkedPhotos();
    // Index 6 puts odd.jpe between Pictures/noref and Desktop/screen, because "Downloads" sorts
    // after "Desktop" in descending order. hidden.jpg comes last, because ".private" sorts before
    // "screen".
    expected.insert(6, {u"Downloads/odd.jpe"_s, 3, 3, std::nullopt});
    expected.append({u"Desktop/.private/hidden.jpg"_s, 2, 2, std::nullopt});
    fixture.expectFound(true, expected);
    // One call for each of the four everyday folders. The first recorded call shows the exact
    // arguments: `-onlyin`, the folder, then a query for images that have a latitude.
    EXPECT_EQ(fixture.tools.calls(Tool::Mdfind).size(), 4);
    EXPECT_EQ(fixture.tools.calls(Tool::Mdfind).first(),
              (QStringList{u"-onlyin"_s, fixture.home.path(u"Downloads"_s),
                           u"kMDItemLatitude == * && kMDItemContentTypeTree == \"public.image\""_s}));
    // Asked not to use Spotlight, the search does without it.
    fixture.expectFound(false, walkedPhotos());
    // Still four, so the search with Spotlight turned off made no further `mdfind` calls.
    EXPECT_EQ(fixture.tools.calls(Tool::Mdfind).size(), 4);
}

TEST(PhotoLocations, AHomeWithoutTheFoldersHasNoPhotos)
{
    TempHome home;
    FakeTools tools;
    // `mdfind` would report a photo, but with none of the folders present it must not even be
    // called.
    tools.fake(Tool::Mdfind, home.path(u"Pictures/x.jpg"_s));
    EXPECT_TRUE(PhotoLocations::find(home.root(), true).isEmpty());
    EXPECT_TRUE(tools.calls(Tool::Mdfind).isEmpty());
}

TEST(PhotoLocations, CoordinatesAreReadFromTheirFractionsAsWritten)
{
    TempHome home;
    struct Case
    {
        QString name;
        QString latitude;
        QString longitude;
        QString latitudeRef;
        QString longitudeRef;
        std::optional<std::pair<double, double>> expected;
        // When set, the fixture writes the fractions as signed rationals instead of unsigned ones.
        bool signedFractions = false;
    };
    // 47° 12' 42.94" N, 106° 14' 35.23" E; phones write the seconds over large denominators,
    // past what a signed fraction holds.
    const double lat = 47 + 12 / 60.0 + 42.94 / 3600;
    // Worked out: 47 + 12/60 + 42.94/3600 ≈ 47.2119 for the latitude, and 106 + 14/60 + 35.23/3600
    // ≈ 106.2431 for the longitude.
    const double lon = 106 + 14 / 60.0 + 35.23 / 3600;
    // The "decimal" case puts the whole value in the degrees: 2360356000/50000000 = 47.20712 and
    // 106243110/1000000 = 106.24311, which W turns negative. A zero denominator anywhere, in the
    // seconds or in the degrees, voids the whole location.
    const Case cases[] = {
        {u"ordinary.jpg"_s, u"47/1 12/1 4294/100"_s, u"106/1 14/1 3523/100"_s, u"N"_s, u"E"_s, std::pair{lat, lon}},
        {u"phone.jpg"_s, u"47/1 12/1 4294000000/100000000"_s, u"106/1 14/1 3523000000/100000000"_s, u"N"_s,
         u"E"_s, std::pair{lat, lon}},
        {u"southwest.jpg"_s, u"47/1 12/1 4294000000/100000000"_s, u"106/1 14/1 3523000000/100000000"_s, u"S"_s,
         u"W"_s, std::pair{-lat, -lon}},
        {u"decimal.jpg"_s, u"2360356000/50000000 0/1 0/1"_s, u"106243110/1000000 0/1 0/1"_s, u"N"_s, u"W"_s,
         std::pair{47.20712, -106.24311}},
        {u"signed.jpg"_s, u"47/1 12/1 4294/100"_s, u"106/1 14/1 3523/100"_s, u"S"_s, u"E"_s, std::pair{-lat, lon},
         true},
        {u"zero-seconds.jpg"_s, u"47/1 12/1 4294/0"_s, u"106/1 14/1 3523/100"_s, u"N"_s, u"E"_s, std::nullopt},
        {u"zero-degrees.jpg"_s, u"47/1 12/1 4294/100"_s, u"106/0 14/1 3523/100"_s, u"N"_s, u"E"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Starts from a located photo, then replaces its GPS latitude and longitude tags with the
        // case's own fractions and references.
        PhotoFixtures::Tags tags = at(1, 1);
        tags.latitudeRef = c.latitudeRef;
        tags.longitudeRef = c.longitudeRef;
        tags.exif = {{"Exif.GPSInfo.GPSLatitude", c.latitude, c.signedFractions},
                     {"Exif.GPSInfo.GPSLongitude", c.longitude, c.signedFractions}};
        const QString photo = home.path(u"Pictures/"_s + c.name);
        PhotoFixtures::write(photo, tags);
        const std::optional<std::pair<double, double>> place = PhotoLocations::location(photo);
        // Compares presence first, so the comparisons below run only when both the result and the
        // expectation hold a value.
        ASSERT_EQ(place.has_value(), c.expected.has_value());
        if (!place)
            continue;
        EXPECT_NEAR(place->first, c.expected->first, 1e-7);
        EXPECT_NEAR(place->second, c.expected->second, 1e-7);
    }
}

TEST(PhotoLocations, CopiesKeepThePictureAndLoseTheLocation)
{
    TempHome home;
    struct Case
    {
        QString name;
        PhotoFixtures::Tags tags;
        const char *format;
    };
    PhotoFixtures::Tags exif = at(38.7107, -9.1364, kMay1);
    exif.model = u"Pocket Camera 12"_s;
    PhotoFixtures::Tags xmp = exif;
    xmp.xmpOnly = true;
    const Case cases[] = {
        {u"exif.jpg"_s, exif, "JPEG"},
        {u"xmp.jpg"_s, xmp, "JPEG"},
        {u"screen.png"_s, exif, "PNG"},
    };
    const QString copies = home.path(u"Copies"_s);
    QDir().mkpath(copies);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString photo = home.path(u"Pictures/"_s + c.name);
        PhotoFixtures::write(photo, c.tags, c.format, {80, 60});
        // Checks that the source really has a location, so a copy that lacks one proves the
        // stripping worked.
        ASSERT_TRUE(PhotoLocations::location(photo));
        // Reads the original bytes before copying, to prove afterwards that the copy left the
        // source untouched.
        const QByteArray original = [&] {
            QFile file(photo);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        const auto result = PhotoLocations::copyWithoutLocation(photo, copies);
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        const QString copy = std::get<QString>(result);
        // There is no clash in the empty Copies folder, so the copy keeps the original file name.
        EXPECT_EQ(copy, QDir(copies).filePath(c.name));
        EXPECT_FALSE(PhotoFixtures::hasGPS(copy));
        EXPECT_FALSE(PhotoLocations::location(copy));
        EXPECT_EQ(QImage(copy).size(), QSize(80, 60));
        // Only the location goes: the camera model and the taken date survive in the copy.
        EXPECT_EQ(PhotoFixtures::exif(copy, "Exif.Image.Model"), u"Pocket Camera 12"_s);
        EXPECT_EQ(PhotoLocations::takenDate(copy), kMay1Local);
        // The photo itself is only read.
        QFile again(photo);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), original);
    }
}

TEST(PhotoLocations, APhotoWhoseColourProfileIsRejectedStillSaysWhereAndWhenItWasTaken)
{
    const std::pair<QString, PhotoFixtures::BrokenProfile> cases[] = {
        {u"short.jpg"_s, PhotoFixtures::BrokenProfile::tooShort},
        {u"chunks.jpg"_s, PhotoFixtures::BrokenProfile::chunksTooShort},
    };
    for (const auto &[name, how] : cases) {
        SCOPED_TRACE(name.toStdString());
        TempHome home;
        const QString photo = home.path(u"Pictures/"_s + name);
        PhotoFixtures::write(photo, at(-33.8568, 151.2153, kMay1), "JPEG", {80, 60});
        PhotoFixtures::breakProfile(photo, how);
        // The image still decodes, so the broken profile affects only how the metadata is handled.
        ASSERT_FALSE(QImage(photo).isNull());

        const QList<LocatedPhoto> found = PhotoLocations::find(home.root(), false);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].id(), photo);
        EXPECT_NEAR(found[0].latitude, -33.8568, 1e-4);
        EXPECT_NEAR(found[0].longitude, 151.2153, 1e-4);
        EXPECT_EQ(found[0].taken, kMay1Local);

        // Copies into the home root, which contains only the Pictures folder, so the name is free.
        const auto result = PhotoLocations::copyWithoutLocation(photo, home.root());
        // On failure, prints the error's message to show why the copy was refused.
        ASSERT_TRUE(std::holds_alternative<QString>(result))
            << std::get<PhotoLocations::CopyError>(result).message().toStdString();
        const QString copy = std::get<QString>(result);
        EXPECT_FALSE(PhotoLocations::location(copy));
        EXPECT_EQ(PhotoLocations::takenDate(copy), kMay1Local);
        EXPECT_EQ(QImage(copy).size(), QSize(80, 60));
    }
}

TEST(PhotoLocations, APhonesHeicWhoseColourProfileIsRejectedIsListedButNotCopiedHere)
{
    TempHome home;
    const QString photo = home.path(u"Downloads/phone.heic"_s);
    // A HEIC file whose colour profile is broken; the test expects it to be found but refused when
    // copied.
    PhotoFixtures::writeHeicWithBrokenProfile(photo, at(47.2071, 106.2431, kMay1));
    const QList<LocatedPhoto> found = PhotoLocations::find(home.root(), false);
    ASSERT_EQ(found.size(), 1);
    EXPECT_NEAR(found[0].latitude, 47.2071, 1e-4);
    EXPECT_NEAR(found[0].longitude, 106.2431, 1e-4);
    EXPECT_EQ(found[0].taken, kMay1Local);
    // Neither its metadata nor its pictures can be written here.
    const auto result = PhotoLocations::copyWithoutLocation(photo, home.root());
    ASSERT_TRUE(std::holds_alternative<PhotoLocations::CopyError>(result));
    EXPECT_EQ(std::get<PhotoLocations::CopyError>(result).message(),
              u"macOS can't write this kind of image, so no copy was made of phone.heic."_s);
}

TEST(PhotoLocations, AnImageWhoseMetadataCannotBeRewrittenIsEncodedAgain)
{
    TempHome home;
    const QString photo = home.path(u"scan.bmp"_s);
    // A BMP with no tags, placed straight in the home root, so the copy must go beside it under a
    // new name.
    PhotoFixtures::write(photo, {}, "BMP", {80, 60});
    const auto result = PhotoLocations::copyWithoutLocation(photo, home.root());
    ASSERT_TRUE(std::holds_alternative<QString>(result)) << std::get<PhotoLocations::CopyError>(result).message().toStdString();
    const QString copy = std::get<QString>(result);
    // scan.bmp already exists in the folder, so `unusedName` counts up to "scan 2.bmp".
    EXPECT_EQ(copy, home.path(u"scan 2.bmp"_s));
    QImageReader reader(copy);
    // The copy is still a BMP, not turned into another format.
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.size(), QSize(80, 60));
}

TEST(PhotoLocations, FailedCopiesSayWhyAndLeaveNothing)
{
    TempHome home;
    const QString folder = home.path(u"Copies"_s);
    QDir().mkpath(folder);
    const QString text = home.path(u"x.jpg"_s);
    Fixture::writeFile(text, "plain text, not a picture");
    const QString photo = home.path(u"tram.jpeg"_s);
    PhotoFixtures::write(photo, at(38.7107, -9.1364));
    // A folder that cannot exist: its parent is a file.
    const QString unwritable = home.path(u"x.jpg/Copies"_s);

    struct Case
    {
        QString photo;
        QString folder;
        PhotoLocations::CopyError::Kind kind;
        QString message;
    };
    // A text file and a missing file both give `unreadable`. A good photo aimed at a folder that
    // cannot be written gives `unsupported`, with the same message used for HEIC.
    const Case cases[] = {
        {text, folder, PhotoLocations::CopyError::Kind::unreadable, u"x.jpg couldn't be read as an image."_s},
        {home.path(u"missing.jpg"_s), folder, PhotoLocations::CopyError::Kind::unreadable,
         u"missing.jpg couldn't be read as an image."_s},
        {photo, unwritable, PhotoLocations::CopyError::Kind::unsupported,
         u"macOS can't write this kind of image, so no copy was made of tram.jpeg."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const auto result = PhotoLocations::copyWithoutLocation(c.photo, c.folder);
        ASSERT_TRUE(std::holds_alternative<PhotoLocations::CopyError>(result));
        const auto &error = std::get<PhotoLocations::CopyError>(result);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.message(), c.message);
    }
    // None of the failed attempts left a file in the real Copies folder.
    EXPECT_TRUE(QDir(folder).isEmpty());
    // `stillLocated` is not produced by these cases, so only its message text is checked, built
    // directly from a name.
    EXPECT_EQ(PhotoLocations::CopyError({PhotoLocations::CopyError::Kind::stillLocated, u"a.jpg"_s}).message(),
              u"The copy of a.jpg still had a location, so it was removed."_s);
}

TEST(PhotoLocations, CopiesMadeAtOnceNeverReplaceEachOtherOrAFile)
{
    TempHome home;
    const QString photo = home.path(u"Pictures/tram.jpeg"_s);
    PhotoFixtures::write(photo, at(38.7107, -9.1364));
    const QString folder = home.path(u"Copies"_s);
    // `writeFile` also creates the Copies folder. The file that takes the photo's name must never
    // be replaced.
    Fixture::writeFile(QDir(folder).filePath(u"tram.jpeg"_s), "someone else's file");

    const QList<int> runs{0, 1, 2, 3, 4, 5, 6, 7};
    // Eight copies of one photo run at the same time. Each must claim its own name, and an empty
    // string marks a failed copy.
    const QList<QString> made = QtConcurrent::blockingMapped(runs, [&](int) {
        const auto result = PhotoLocations::copyWithoutLocation(photo, folder);
        return std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
    });
    const QSet<QString> distinct(made.begin(), made.end());
    // Eight distinct names with no empty one means no two copies raced to the same file and none
    // failed.
    EXPECT_EQ(distinct.size(), runs.size());
    EXPECT_FALSE(distinct.contains(QString()));
    for (const QString &copy : made)
        EXPECT_EQ(QImage(copy).size(), QSize(64, 48)) << copy.toStdString();
    QFile kept(QDir(folder).filePath(u"tram.jpeg"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "someone else's file");
}

TEST(PhotoLocations, UnusedNamesCountUpFromTwo)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // "IMG_1 2.HEIC" already taken pushes IMG_1 to 3. "scan 2" exists but "scan" does not, so
    // "scan" stays as it is.
    for (const char *name : {"IMG_1.HEIC", "IMG_1 2.HEIC", "notes", "scan 2"})
        Fixture::writeFile(folder.filePath(QString::fromUtf8(name)), "x");
    QDir().mkpath(folder.filePath(u"album.jpg"_s));
    // Names without an extension take the number at the end. "%1 %2.jpg" comes back unchanged, so
    // the placeholders are never filled in.
    const std::pair<QString, QString> cases[] = {
        {u"IMG_1.HEIC"_s, u"IMG_1 3.HEIC"_s},
        {u"notes"_s, u"notes 2"_s},
        {u"fresh.jpg"_s, u"fresh.jpg"_s},
        {u"album.jpg"_s, u"album 2.jpg"_s},  // a folder takes the name too
        {u"scan"_s, u"scan"_s},
        {u"%1 %2.jpg"_s, u"%1 %2.jpg"_s},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(PhotoLocations::unusedName(name, dir.path()), folder.filePath(expected)) << name.toStdString();
}

TEST(PhotoLocations, TheMapLinkCarriesTheWholeFileNameAsItsQuery)
{
    struct Case
    {
        QString name;
        double latitude;
        double longitude;
        QString link;
    };
    // `ll` keeps a decimal point for whole numbers (12 becomes "12.0") and uses exponent form for
    // tiny ones ("1e-05"). In `q`, `&`, `=`, `?` and `#` are percent-encoded, as are the UTF-8
    // bytes of é, so a file name can never add a query item.
    const Case cases[] = {
        {u"tram.jpeg"_s, 38.7107, -9.1364, u"maps://?ll=38.7107,-9.1364&q=tram.jpeg"_s},
        {u"garden party.jpg"_s, 38.7223, 12, u"maps://?ll=38.7223,12.0&q=garden%20party.jpg"_s},
        {u"a&q=x.jpg"_s, 0.00001, -0.0001, u"maps://?ll=1e-05,-0.0001&q=a%26q%3Dx.jpg"_s},
        {u"why?#1=2.jpg"_s, 0, 0, u"maps://?ll=0.0,0.0&q=why%3F%231%3D2.jpg"_s},
        {u"Café.jpg"_s, 1, 2, u"maps://?ll=1.0,2.0&q=Caf%C3%A9.jpg"_s},
    };
    for (const Case &c : cases) {
        // The empty last member leaves the photo without a date, which the map link does not use.
        const LocatedPhoto photo{QUrl::fromLocalFile(u"/Users/ana/Pictures/"_s + c.name), c.latitude, c.longitude, {}};
        const std::optional<QUrl> link = photo.mapURL();
        ASSERT_TRUE(link) << c.name.toStdString();
        EXPECT_EQ(link->toString(QUrl::FullyEncoded), c.link);
        const QUrlQuery query(*link);
        // Exactly `ll` and `q`, even for the name that contains "&q=".
        EXPECT_EQ(query.queryItems().size(), 2);
        EXPECT_EQ(query.queryItemValue(u"q"_s, QUrl::FullyDecoded), c.name);
    }
}
