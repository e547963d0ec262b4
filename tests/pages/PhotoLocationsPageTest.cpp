/*
 * Tests PhotoLocationsPage and its parts: the search on the first show, the none-found panel,
 * filtering and ticking rows, row texts, the copy banner and its spring, and which dropped URLs
 * count as photos. The fixture writes everyday folders into a temporary home, fakes Mdfind, and
 * builds the model with a cleaner rooted there. pageWith sets the model's photos before the page
 * exists, so that page opens on a list. It also installs a folder panel that records each request
 * and answers with no folder, so copy requests can be checked without a dialog.
 */
#include "pages/PhotoDropZone.h"
#include "platform/DateStyle.h"
#include "pages/PhotoList.h"
#include "pages/PhotoLocationsPage.h"
#include "pages/PhotoRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/Motion.h"
#include "widgets/Theme.h"
#include "fakes/FakeTools.h"
#include "fixtures/MouseClick.h"
#include "fixtures/PhotoFixtures.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PhotoLocationsPageTest : public testing::Test
{
protected:
    PhotoLocationsPageTest()
    {
        PhotoFixtures::makeEverydayFolders(home.root());
        tools.fake(Tool::Mdfind);
    }
    ~PhotoLocationsPageTest() override { waitForWorkers(); }

    // Builds a photo at a path relative to the home. The defaults of 1 and 2 with no date are
    // enough where only names matter.
    LocatedPhoto photo(const QString &relative, double latitude = 1, double longitude = 2,
                       std::optional<QDateTime> taken = std::nullopt) const
    {
        return {QUrl::fromLocalFile(home.path(relative)), latitude, longitude, taken};
    }

    // The page after the model lists `photos`, as after a search.
    std::unique_ptr<PhotoLocationsPage> pageWith(const QList<LocatedPhoto> &photos)
    {
        model.setLocatedPhotos(photos);
        auto page = std::make_unique<PhotoLocationsPage>(model);
        // The panel records each request and returns no folder, so no copies are written.
        model.setFolderPanel([this](const AuditModel::FolderRequest &request) {
            requests.append(request);
            return std::optional<QString>();
        });
        page->resize(800, 700);
        page->show();
        return page;
    }

    // Returns the file names of the rows in list order, which are only the rows the filter leaves.
    QStringList rowNames(const PhotoList &list) const
    {
        QStringList names;
        for (const PhotoRow *row : list.rows())
            names.append(row->photo().url.fileName());
        return names;
    }

    TempHome home;
    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
    QList<AuditModel::FolderRequest> requests;
};

} // namespace

TEST_F(PhotoLocationsPageTest, TheFirstVisitSearchesAndALaterOneShowsTheSameList)
{
    PhotoFixtures::write(home.path(u"Pictures/tram.jpeg"_s), PhotoFixtures::at(38.7107, -9.1364));
    PhotoLocationsPage page(model);
    page.resize(800, 700);
    page.show();
    // On the first show the search indicator replaces the list until finding ends.
    EXPECT_TRUE(page.searching()->isVisible());
    EXPECT_FALSE(page.list()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !model.isFindingPhotos(); }));
    EXPECT_FALSE(page.searching()->isVisible());
    ASSERT_TRUE(page.list()->isVisible());
    EXPECT_EQ(page.list()->count()->text(), u"1 photo says where it was taken"_s);
    EXPECT_EQ(rowNames(*page.list()), QStringList{u"tram.jpeg"_s});

    page.hide();
    page.show();
    EXPECT_FALSE(model.isFindingPhotos());
    // The total stays at the four calls the first search made, so the later show started no
    // search.
    EXPECT_EQ(tools.calls(Tool::Mdfind).size(), 4);

    // Looking again keeps the list, with the header's indicator, and its button waits.
    page.list()->lookAgain()->click();
    EXPECT_TRUE(page.list()->isVisible());
    // During a Look Again the list stays, its button is disabled, and the header spinner shows.
    EXPECT_FALSE(page.list()->lookAgain()->isEnabled());
    EXPECT_FALSE(page.list()->spinner()->isHidden());
    ASSERT_TRUE(waitFor([&] { return !model.isFindingPhotos(); }));
    EXPECT_TRUE(page.list()->lookAgain()->isEnabled());
}

TEST_F(PhotoLocationsPageTest, NoneFoundOffersToLookAgainAlways)
{
    const auto page = pageWith({});
    // An empty list shows the none-found panel instead of the list.
    EXPECT_TRUE(page->noneFound()->isVisible());
    EXPECT_FALSE(page->list()->isVisible());
    page->noneFoundLookAgain()->click();
    EXPECT_TRUE(model.isFindingPhotos());
    // Unlike the list's Look Again, this button stays enabled during the search, and the panel
    // stays up.
    EXPECT_TRUE(page->noneFoundLookAgain()->isEnabled());
    EXPECT_TRUE(page->noneFound()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !model.isFindingPhotos(); }));
}

TEST_F(PhotoLocationsPageTest, TheFilterNarrowsRowsAndTicksButNotTheCountOrTheCopies)
{
    const auto page = pageWith({photo(u"Downloads/a.jpg"_s), photo(u"Desktop/b.jpg"_s), photo(u"Pictures/c.jpg"_s)});
    PhotoList &list = *page->list();
    EXPECT_FALSE(list.makeCopies()->isEnabled());

    // DOWNLOADS matches only a.jpg, in any case. The home folder's own name is in every path, so
    // it matches all three. A blank or unmatched text shows none, and an empty filter shows all.
    const std::pair<QString, QStringList> filters[] = {
        {u"DOWNLOADS"_s, {u"a.jpg"_s}},
        {QFileInfo(home.root()).fileName(), {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}},
        {u"nothing like it"_s, {}},
        {u" "_s, {}},
        {QString(), {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}},
    };
    for (const auto &[filter, names] : filters) {
        list.filter()->setText(filter);
        EXPECT_EQ(rowNames(list), names) << filter.toStdString();
        // The count line describes all three photos whatever the filter.
        EXPECT_EQ(list.count()->text(), u"3 photos say where they were taken"_s);
        EXPECT_TRUE(list.isVisible());
    }

    // c.jpg is ticked first. With only a.jpg visible, Select All adds a.jpg and keeps c.jpg.
    model.setPhotoSelection({home.path(u"Pictures/c.jpg"_s)});
    list.filter()->setText(u"downloads"_s);
    list.selectAll()->click();
    EXPECT_EQ(model.photoSelection(), (QSet<QString>{home.path(u"Pictures/c.jpg"_s), home.path(u"Downloads/a.jpg"_s)}));
    EXPECT_TRUE(list.rows().first()->isTicked());
    ASSERT_TRUE(list.makeCopies()->isEnabled());
    // The copies take every ticked photo, the hidden one too.
    list.makeCopies()->click();
    ASSERT_EQ(requests.size(), 1);
    // The message counts 2 copies: a.jpg and the hidden c.jpg.
    EXPECT_EQ(requests[0].message, u"Choose where to save the 2 copies without location."_s);

    list.selectNone()->click();
    EXPECT_TRUE(model.photoSelection().isEmpty());
    EXPECT_FALSE(list.makeCopies()->isEnabled());

    // The filter still reads "downloads", so the first row is a.jpg.
    list.rows().first()->box()->click();
    EXPECT_EQ(model.photoSelection(), QSet<QString>{home.path(u"Downloads/a.jpg"_s)});
    // The file name is the tick box's label.
    PhotoRow *row = list.rows().first();
    // A click at the centre of the folder label unticks a.jpg again.
    click(row, row->folderLabel()->geometry().center());
    EXPECT_TRUE(model.photoSelection().isEmpty());
}

TEST_F(PhotoLocationsPageTest, RowsShowNameFolderDateAndPlace)
{
    const QDateTime taken(QDate(2024, 5, 1), QTime(14, 30));
    const auto page = pageWith({
        photo(u"Documents/Trips/harbour.jpg"_s, -33.8568, 151.2153, taken),
        {QUrl::fromLocalFile(u"/Volumes/Card/DCIM/zero.jpg"_s), 0, 0, std::nullopt},
    });
    const QList<PhotoRow *> rows = page->list()->rows();
    ASSERT_EQ(rows.size(), 2);
    // The folder is shown relative to the home. A path outside it, like the card's, stays
    // absolute.
    EXPECT_EQ(rows[0]->folderLabel()->text(), u"Documents/Trips"_s);
    // Coordinates round to three decimals and carry hemisphere letters: -33.8568 becomes 33.857°
    // S, and zero reads as N and E.
    EXPECT_EQ(rows[0]->mapButton()->text(), u"33.857° S, 151.215° E"_s);
    ASSERT_TRUE(rows[0]->date());
    EXPECT_EQ(rows[0]->date()->text(), DateStyle::abbreviatedDate(QDate(2024, 5, 1)));
    EXPECT_EQ(rows[1]->folderLabel()->text(), u"/Volumes/Card/DCIM"_s);
    EXPECT_EQ(rows[1]->mapButton()->text(), u"0.000° N, 0.000° E"_s);
    // A photo with no date gets no date label at all.
    EXPECT_EQ(rows[1]->date(), nullptr);
    // For a photo directly in the home, the folder is the home itself, without the trailing slash.
    EXPECT_EQ(PhotoRow::folder(photo(u"x.jpg"_s), home.root() + u'/'), home.root());
}

TEST_F(PhotoLocationsPageTest, TheBannerFollowsTheMessage)
{
    const auto page = pageWith({});
    EXPECT_FALSE(page->banner()->isVisible());
    model.setPhotoCopyMessage(u"Made a copy without location in Shared."_s);
    EXPECT_TRUE(page->banner()->isVisible());
    // The message text is shown as given, markup included.
    EXPECT_EQ(page->bannerLabel()->text(), u"Made a copy without location in Shared."_s);
    model.setPhotoCopyMessage(u"<b>x.jpg</b> couldn't be read as an image."_s);
    EXPECT_EQ(page->bannerLabel()->text(), u"<b>x.jpg</b> couldn't be read as an image."_s);
    model.setPhotoCopyMessage(std::nullopt);
    // It fades out before it goes.
    EXPECT_TRUE(waitFor([&] { return !page->banner()->isVisible(); }));
}

TEST_F(PhotoLocationsPageTest, TheBannerComesAndGoesOnTheSpringOrAtOnceWithReduceMotion)
{
    // Runs once with motion and once with Reduce Motion, which skips the spring so the banner
    // comes and goes at once.
    for (const bool reduce : {false, true}) {
        Theme::setReduceMotion(reduce);
        const auto page = pageWith({});
        page->show();
        model.setPhotoCopyMessage(u"Made a copy without location in Shared."_s);
        EXPECT_EQ(Motion::isPlaying(page.get(), u"banner"_s), !reduce);
        EXPECT_TRUE(page->banner()->isVisible());
        EXPECT_TRUE(waitFor([&] { return !Motion::isPlaying(page.get()); }));
        EXPECT_TRUE(page->banner()->isVisible());
        model.setPhotoCopyMessage(std::nullopt);
        // With motion the banner is still visible right after the message clears.
        EXPECT_EQ(page->banner()->isVisible(), !reduce) << "it fades before it goes";
        EXPECT_TRUE(waitFor([&] { return !page->banner()->isVisible(); }));
    }
    // Resets the shared motion setting for later tests.
    Theme::setReduceMotion(false);
}

TEST_F(PhotoLocationsPageTest, ADropPassesOnOnlyPhotos)
{
    const QList<QUrl> dropped{
        QUrl::fromLocalFile(u"/Users/ana/Desktop/IMG_1.HEIC"_s),
        QUrl::fromLocalFile(u"/Users/ana/Desktop/notes.txt"_s),
        QUrl::fromLocalFile(u"/Users/ana/Desktop/Album"_s),
        QUrl(u"https://example.com/a.jpg"_s),
        QUrl::fromLocalFile(u"/Users/ana/Desktop/scan.tiff"_s),
    };
    // HEIC and tiff files are kept in their order. The text file, the folder path without an
    // extension and the web URL are dropped.
    EXPECT_EQ(PhotoDropZone::photos(dropped),
              (QList<QUrl>{dropped[0], dropped[4]}));
    // A drop that holds no photo gives an empty list.
    EXPECT_TRUE(PhotoDropZone::photos({dropped[1]}).isEmpty());
}

TEST_F(PhotoLocationsPageTest, TheBannersArrivalFrameByFrame)
{
    // Set VELLUMARK_SCREENSHOT_DIR to keep the frames for a look.
    QTemporaryDir fallback;
    // Without the variable, the frames go to a temporary folder, so each save is still checked.
    const QString folder = qEnvironmentVariableIsSet("VELLUMARK_SCREENSHOT_DIR")
                               ? qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR")
                               : fallback.path();
    const auto page = pageWith({});
    page->show();
    model.setPhotoCopyMessage(u"Made 3 copies without location in Shared."_s);
    SpringAnimation *banner = Motion::playing(page.get(), u"banner"_s);
    ASSERT_NE(banner, nullptr);
    // Pausing the spring lets the loop set each frame's time by hand.
    banner->pause();
    // What stands below the banner slides down with it rather than jumping to its place.
    const QWidget *slot = page->banner()->parentWidget();
    const int zoneHeight = page->dropZone()->height();
    int lastHeight = -1;
    // Samples fixed times up to the spring's full duration.
    for (const int ms : {0, 60, 120, 200, 320, banner->duration()}) {
        banner->setCurrentTime(ms);
        QCoreApplication::processEvents();
        // A maximumHeight below QWIDGETSIZE_MAX is taken as the slot's height. Otherwise its
        // actual height is read.
        const int height = slot->maximumHeight() < QWIDGETSIZE_MAX ? slot->maximumHeight() : slot->height();
        if (ms == 0) {
            EXPECT_EQ(height, 0);
        }
        if (ms == 120) {
            EXPECT_GT(height, 0);
        }
        // The height never shrinks from one frame to the next: it starts at 0 and is above 0 by
        // 120 ms.
        EXPECT_GE(height, lastHeight);
        lastHeight = height;
        // The drop zone above keeps its height while the slot grows.
        EXPECT_EQ(page->dropZone()->height(), zoneHeight) << ms << " ms";
        // Each frame's time is padded to three digits, so the 60 ms frame saves as
        // banner-060ms.png.
        EXPECT_TRUE(page->grab(QRect(0, 0, 800, 420)).toImage().save(QDir(folder).filePath(u"banner-%1ms.png"_s.arg(ms, 3, 10, QChar(u'0')))));
    }
    EXPECT_TRUE(page->banner()->isVisible());
}
