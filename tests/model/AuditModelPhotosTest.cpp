/*
 * Checks the photo features of AuditModel. loadLocatedPhotos searches the everyday folders through
 * a faked mdfind and narrows the photo ticks to the photos it finds. copyWithoutLocation asks an
 * injected folder panel where to save, writes copies without location, sets a message and reveals
 * the copies through a faked open. The panel lambda records each request and returns `chosen`, so
 * a test can choose a folder or cancel. Demo mode is checked to search nothing, write nothing and
 * never ask the panel.
 */
#include "model/AuditModel.h"
#include "fakes/FakeTools.h"
#include "fixtures/PhotoFixtures.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Counts a signal's emissions from now on.
struct Emissions
{
    template <typename Signal>
    Emissions(AuditModel &model, Signal signal)
    {
        // The model is the context object, so the connection ends when the model is destroyed; the
        // lambda captures this, so the Emissions object must outlive any emission it counts.
        QObject::connect(&model, signal, &model, [this] { ++count; });
    }
    int count = 0;
};

class AuditModelPhotos : public testing::Test
{
protected:
    AuditModelPhotos()
    {
        // The everyday folders must exist for the search to ask Spotlight about each of them.
        PhotoFixtures::makeEverydayFolders(home.root());
        tools.fake(Tool::Mdfind);
        model.setFolderPanel([this](const AuditModel::FolderRequest &request) {
            requests.append(request);
            // `chosen` starts empty, which the panel returns like a cancel.
            return chosen;
        });
        // Finder is asked through the Mac's own tool.
        tools.fake(Tool::Open);
    }
    // Waits for workers before the members are destroyed.
    ~AuditModelPhotos() override { waitForWorkers(); }

    QString photo(const QString &relative, bool located = true)
    {
        const QString path = home.path(relative);
        // A located photo gets fixed coordinate tags; any other photo is written with no tags.
        PhotoFixtures::write(path, located ? PhotoFixtures::at(46.2, 6.15) : PhotoFixtures::Tags{});
        return path;
    }

    void copyAndWait(const QList<QUrl> &photos)
    {
        model.setPhotoCopyMessage(u"Earlier."_s);
        QList<std::optional<QString>> messages;
        // This connection has no context object and the lambda captures locals, so it is
        // disconnected before they go out of scope.
        const QMetaObject::Connection watch = QObject::connect(
            &model, &AuditModel::photoCopyMessageChanged, [&] { messages.append(model.photoCopyMessage()); });
        model.copyWithoutLocation(photos);
        ASSERT_TRUE(waitFor([&] { return model.photoCopyMessage().has_value(); }));
        QObject::disconnect(watch);
        // The earlier message went first, before the result came.
        ASSERT_EQ(messages.size(), 2);
        // The first change clears the earlier message and the second carries the result, so
        // exactly two are expected.
        EXPECT_EQ(messages.first(), std::nullopt);
    }

    TempHome home;
    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
    std::optional<QString> chosen;
    QList<AuditModel::FolderRequest> requests;
};

} // namespace

TEST_F(AuditModelPhotos, ASearchListsThePhotosAndNarrowsTheTicks)
{
    const QString kept = photo(u"Pictures/kept.jpg"_s);
    photo(u"Desktop/other.jpg"_s);
    photo(u"Documents/plain.jpg"_s, false);
    // gone.jpg is never written, so narrowing should drop its tick.
    model.setPhotoSelection({kept, home.path(u"Pictures/gone.jpg"_s)});

    const Emissions finding(model, &AuditModel::isFindingPhotosChanged);
    model.loadLocatedPhotos();
    // A second call while a search is running joins it: the flag changes twice, once on and once
    // off.
    model.loadLocatedPhotos();
    EXPECT_TRUE(model.isFindingPhotos());
    ASSERT_TRUE(waitFor([&] { return !model.isFindingPhotos(); }));
    EXPECT_EQ(finding.count, 2);
    // One search: each folder asked of Spotlight once.
    EXPECT_EQ(tools.calls(Tool::Mdfind).size(), 4);
    ASSERT_TRUE(model.locatedPhotos());
    // Only the two located photos are listed; plain.jpg has no location tags.
    EXPECT_EQ(model.locatedPhotos()->size(), 2);
    EXPECT_EQ(model.photoSelection(), QSet<QString>{kept});

    // Narrowing notifies even when every tick stays.
    const Emissions ticks(model, &AuditModel::photoSelectionChanged);
    model.loadLocatedPhotos();
    ASSERT_TRUE(waitFor([&] { return !model.isFindingPhotos(); }));
    EXPECT_EQ(ticks.count, 1);
    EXPECT_EQ(model.photoSelection(), QSet<QString>{kept});
}

TEST_F(AuditModelPhotos, NothingFoundIsAnEmptyList)
{
    photo(u"Pictures/plain.jpg"_s, false);
    model.loadLocatedPhotos();
    ASSERT_TRUE(waitFor([&] { return !model.isFindingPhotos(); }));
    EXPECT_EQ(model.locatedPhotos(), QList<LocatedPhoto>{});
}

TEST_F(AuditModelPhotos, CopiesGoWhereTheUserChoseAndTheMessageSaysWhatHappened)
{
    const QString shared = home.path(u"Shared"_s);
    QDir().mkpath(shared);
    chosen = shared;
    const QString good = photo(u"Pictures/good.jpg"_s);
    const QString second = photo(u"Pictures/second.jpg"_s);
    const QString text = home.path(u"Pictures/x.jpg"_s);
    Fixture::writeFile(text, "not a picture");

    struct Case
    {
        QStringList photos;
        QString panelMessage;
        QString message;
        QStringList revealed;
    };
    const Case cases[] = {
        {{good}, u"Choose where to save the copy without location."_s, u"Made a copy without location in Shared."_s,
         {shared + u"/good.jpg"_s}},
        {{good, text, second}, u"Choose where to save the 3 copies without location."_s,
         u"Made 2 copies without location in Shared. x.jpg couldn't be read as an image."_s,
         {shared + u"/good 2.jpg"_s, shared + u"/second.jpg"_s}},
        {{text, text}, u"Choose where to save the 2 copies without location."_s,
         u"x.jpg couldn't be read as an image. x.jpg couldn't be read as an image."_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        requests.clear();
        // Finder calls are counted from here, so each case checks only its own calls.
        const qsizetype finderCalls = tools.calls(Tool::Open).size();
        QList<QUrl> urls;
        for (const QString &path : c.photos)
            urls.append(QUrl::fromLocalFile(path));
        copyAndWait(urls);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].prompt, u"Save Copies Here"_s);
        EXPECT_EQ(requests[0].message, c.panelMessage);
        // The panel always starts in the home's Desktop.
        EXPECT_EQ(requests[0].startIn, home.path(u"Desktop"_s));
        EXPECT_EQ(model.photoCopyMessage(), c.message);
        // Every copy made, selected in one Finder window.
        EXPECT_EQ(tools.calls(Tool::Open).mid(finderCalls),
                  c.revealed.isEmpty() ? QList<QStringList>{} : QList<QStringList>{QStringList{u"-R"_s} + c.revealed});
    }
}

TEST_F(AuditModelPhotos, CancelOrNothingToCopyKeepsTheEarlierMessage)
{
    model.setPhotoCopyMessage(u"Earlier."_s);
    // `chosen` is unset, so the panel cancels after being asked once.
    model.copyWithoutLocation({QUrl::fromLocalFile(photo(u"Pictures/a.jpg"_s))});
    EXPECT_EQ(requests.size(), 1);
    // An empty list does not open the panel at all.
    model.copyWithoutLocation({});
    EXPECT_EQ(requests.size(), 1);
    // Neither the cancel nor the empty list touches the earlier message.
    EXPECT_EQ(model.photoCopyMessage(), u"Earlier."_s);
}

TEST_F(AuditModelPhotos, DemoModeNeverSearchesOrWrites)
{
    model.setDemo(DemoData{});
    model.setPhotoSelection({u"/Users/demo/Pictures/a.jpg"_s});
    model.loadLocatedPhotos();
    // The demo table is set at once, with no search running.
    EXPECT_FALSE(model.isFindingPhotos());
    EXPECT_TRUE(model.locatedPhotos());
    // In demo mode the ticks are not narrowed, even for a path not in the table.
    EXPECT_EQ(model.photoSelection(), QSet<QString>{u"/Users/demo/Pictures/a.jpg"_s});
    EXPECT_TRUE(tools.calls(Tool::Mdfind).isEmpty());

    const QList<QUrl> three(3, QUrl::fromLocalFile(u"/Users/demo/Pictures/a.jpg"_s));
    model.copyWithoutLocation(three);
    // The demo message names Desktop without asking the panel, and says "a copy" when there is
    // only one.
    EXPECT_EQ(model.photoCopyMessage(), u"Made 3 copies without location in Desktop."_s);
    model.copyWithoutLocation(three.first(1));
    EXPECT_EQ(model.photoCopyMessage(), u"Made a copy without location in Desktop."_s);
    EXPECT_TRUE(requests.isEmpty());
}
