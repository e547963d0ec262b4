/*
 * Tests AuditModel's Wi-Fi page with a scripted networksetup. Listing sets the interface and the
 * networks and narrows the ticks and join dates to networks still listed. A Mac without a Wi-Fi
 * port lists nothing, and a slower listing started earlier cannot overwrite a newer one. Join
 * dates are read through osascript one reading at a time and are kept when a reading fails. The
 * review forgets the ticked, listed networks in list order.
 */
#include "model/AuditModel.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A networksetup whose Wi-Fi device en0 remembers the networks in "$WORK/networks", one a line.
// The first listing waits while "$WORK/hold" exists, after it has read the networks, as a slow
// listing started before a change would.
const QString kNetworksetup = uR"(case "$1" in
-listallhardwareports) printf 'Hardware Port: Wi-Fi\nDevice: en0\n' ;;
*) N=$(cat "$WORK/networks")
   if mkdir "$WORK/first" 2>/dev/null; then touch "$WORK/started"; while [ -e "$WORK/hold" ]; do sleep 0.02; done; fi
   printf 'Preferred networks on %s:\n%s\n' "$2" "$N" ;;
esac)"_s;

class AuditModelWiFi : public testing::Test
{
protected:
    // The WORK line comes first, so the script reads "networks" and watches "hold" in this test's
    // folder.
    AuditModelWiFi() { tools.fakeScript(Tool::Networksetup, u"WORK='%1'\n"_s.arg(dir.path()) + kNetworksetup); }

    // Each network goes on its own tab-indented line, the way the script prints them under its
    // header; the model strips the tabs.
    void remember(const QString &networks) { Fixture::writeFile(dir.filePath(u"networks"_s), networks.toUtf8()); }
    void list()
    {
        model.findWiFiNetworks();
        ASSERT_TRUE(waitFor([this] { return model.wifiNetworks().has_value(); }));
    }
    // The marker value tells a listing that never arrived apart from an empty one.
    QStringList listed() { return model.wifiNetworks().value_or(QStringList{u"<absent>"_s}); }

    TempHome home;
    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};

} // namespace

TEST_F(AuditModelWiFi, EachListingNarrowsTheTicks)
{
    remember(u"\tOffice\n\tCafe"_s);
    // The second ticked network is listed and the first is not, so listing keeps only the listed
    // tick and drops the dated entry for the unlisted network.
    model.setWifiSelection({u"Home"_s, u"Office"_s});
    model.setWifiLastJoined(AuditModel::LastJoined{{u"Home"_s, QDateTime::currentDateTimeUtc()}});
    int narrowed = 0;
    QObject::connect(&model, &AuditModel::wifiSelectionChanged, &model, [&] { ++narrowed; });

    list();

    EXPECT_EQ(model.wifiInterface(), u"en0"_s);
    EXPECT_EQ(listed(), (QStringList{u"Office"_s, u"Cafe"_s}));
    EXPECT_EQ(model.wifiSelection(), QSet<QString>{u"Office"_s});
    EXPECT_EQ(model.wifiLastJoined()->size(), 1);

    // Narrowing to the same ticks still tells the page.
    narrowed = 0;
    model.findWiFiNetworks();
    ASSERT_TRUE(waitFor([&] { return narrowed == 1; }));
}

TEST_F(AuditModelWiFi, AMacWithoutWiFiListsNothingAndReviewsNothing)
{
    // This replaces the script with a port list that has Ethernet only, so no Wi-Fi interface is
    // found.
    tools.fake(Tool::Networksetup, u"Hardware Port: Ethernet\nDevice: en0\n"_s);
    model.setWifiSelection({u"Home"_s});
    list();
    EXPECT_EQ(model.wifiInterface(), std::nullopt);
    EXPECT_EQ(listed(), QStringList());
    EXPECT_TRUE(model.wifiSelection().isEmpty());

    // Even with a list and a tick planted by hand, the review builds nothing without an interface.
    model.setWifiNetworks(QStringList{u"Home"_s});
    model.setWifiSelection({u"Home"_s});
    model.reviewForgetWiFi();
    EXPECT_FALSE(model.cleanupReview());
}

TEST_F(AuditModelWiFi, TheNewestListingStartedWins)
{
    remember(u"\tHome\n\tOffice"_s);
    // The hold file makes the first listing wait after it has read the networks; mkdir fails once
    // "first" exists, so only that first call holds.
    Fixture::writeFile(dir.filePath(u"hold"_s), {});
    model.setWifiSelection({u"Home"_s, u"Office"_s});
    model.findWiFiNetworks();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dir.filePath(u"started"_s)); }));

    // Home is forgotten meanwhile; the listing that follows the clean-up sees it gone.
    remember(u"\tOffice"_s);
    // This later listing reads the shorter list and returns while the first is still held.
    model.findWiFiNetworks();
    ASSERT_TRUE(waitFor([this] { return model.wifiNetworks().has_value(); }));
    EXPECT_EQ(listed(), QStringList{u"Office"_s});

    QFile::remove(dir.filePath(u"hold"_s));
    // The older listing ends too and changes nothing.
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(listed(), QStringList{u"Office"_s});
    EXPECT_EQ(model.wifiSelection(), QSet<QString>{u"Office"_s});
}

TEST_F(AuditModelWiFi, DatesAreReadOnceAtATimeAndARefusalKeepsTheOldOnes)
{
    const QByteArray known = MacHome::xmlPlist(uR"(<key>wifi.network.ssid.Home</key><dict>
<key>JoinedByUserAt</key><date>2024-01-01T10:00:00Z</date></dict>)"_s);
    // The reply arrives after a short sleep, so the second call below comes while the first
    // reading is still in progress.
    tools.fakeScript(Tool::Osascript, u"sleep 0.2; printf '%s' '%1'"_s.arg(QString::fromUtf8(known)));

    model.readWiFiDates();
    // A call made while a reading is in progress starts nothing, so osascript runs only once.
    model.readWiFiDates();
    EXPECT_TRUE(model.isReadingWiFiDates());
    ASSERT_TRUE(waitFor([this] { return !model.isReadingWiFiDates(); }));
    EXPECT_EQ(tools.calls(Tool::Osascript).size(), 1);
    const AuditModel::LastJoined dates{{u"Home"_s, QDateTime(QDate(2024, 1, 1), QTime(10, 0), QTimeZone::utc())}};
    EXPECT_EQ(model.wifiLastJoined(), dates);

    // A refused reading still calls osascript, but the failure leaves the dates already read in
    // place.
    tools.fake(Tool::Osascript, {}, 1, u"execution error: User canceled. (-128)"_s);
    model.readWiFiDates();
    ASSERT_TRUE(waitFor([this] { return !model.isReadingWiFiDates(); }));
    EXPECT_EQ(tools.calls(Tool::Osascript).size(), 2);
    EXPECT_EQ(model.wifiLastJoined(), dates);
}

TEST_F(AuditModelWiFi, ReviewForgetsTheTickedNetworksInListOrder)
{
    remember(u"\tOffice\n\tHome\n\tCafe"_s);
    list();
    model.setAppsToQuitForReview({u"Mail"_s});
    // One tick is not listed and is dropped, and the steps follow the listing's order, not the
    // tick order.
    model.setWifiSelection({u"Cafe"_s, u"Office"_s, u"Gone"_s});

    model.reviewForgetWiFi();

    ASSERT_TRUE(model.cleanupReview());
    ASSERT_EQ(model.cleanupReview()->plans.size(), 1);
    const CleanupPlan &plan = model.cleanupReview()->plans.first();
    EXPECT_EQ(plan.title, u"Forget 2 Wi-Fi networks"_s);
    EXPECT_EQ(plan.steps, (QList<CleanupStep>{Step::ForgetWiFi{u"en0"_s, {u"Office"_s, u"Cafe"_s}}}));
    // Forgetting networks counts neither rows nor bytes, and the review clears the apps that were
    // queued to quit.
    EXPECT_FALSE(plan.rows || plan.bytes);
    EXPECT_TRUE(model.cleanupReview()->guides.isEmpty());
    EXPECT_TRUE(model.appsToQuitForReview().isEmpty());

    const QUuid first = model.cleanupReview()->id;
    // While cleaning is under way a new review is refused, so the current review keeps its id.
    model.setIsCleaning(true);
    model.reviewForgetWiFi();
    EXPECT_EQ(model.cleanupReview()->id, first);
    model.setIsCleaning(false);
    model.setCleanupReview(std::nullopt);
    // A tick on an unlisted network alone leaves nothing to forget, so no review is made.
    model.setWifiSelection({u"Gone"_s});
    model.reviewForgetWiFi();
    EXPECT_FALSE(model.cleanupReview());
}
