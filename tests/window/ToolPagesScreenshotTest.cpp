// Renders the Remembered Addresses and Wi-Fi Networks pages, filled, in light and dark.
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/ScreenshotFixture.h"
#include "tools/RememberedAddresses.h"

using namespace Qt::StringLiterals;

namespace {

// An ISO text timestamp the given number of days before now in UTC, so shown ages stay the same on
// every run.
QString daysAgo(int days)
{
    return QDateTime::currentDateTimeUtc().addDays(-days).toString(Qt::ISODate);
}

class ToolPagesScreenshotTest : public ScreenshotFixture
{
protected:
    // The audit script ends at once without asking for Full Disk Access, leaving the tool pages as
    // the subject.
    ToolPagesScreenshotTest()
    {
        tools.fake(Tool::Ps);
        tools.fake(Tool::Networksetup);
        script(u"printf '%s\\n' '{\"t\":\"done\",\"needFullDiskAccess\":false}'\n"_s);
    }

    FakeTools tools;
};

TEST_F(ToolPagesScreenshotTest, AddressesAndWiFiNetworks)
{
    // Turns a number of days ago into the numeric last_date value stored in the recents table.
    const auto since2001 = [](int days) {
        return QString::number(QDateTime::currentDateTimeUtc().addDays(-days).toSecsSinceEpoch() - 978'307'200);
    };
    // Six recents rows: one has no date, and rows 3 and 6 share an address with different display
    // names and the same date, so the page gets a duplicate address and an undated entry to show.
    Fixture::sqlite(home.path(QString::fromLatin1(RememberedAddresses::kStore)), MacHome::recentsSchema() + uR"(
INSERT INTO recents(ROWID,bundle_identifier,last_date) VALUES (1,'com.apple.mail',%1), (2,'com.apple.MobileSMS',%2),
  (3,'com.apple.mail',%3), (4,'com.apple.FaceTime',%4), (5,'com.example.Notes',NULL), (6,'com.apple.MobileSMS',%3);
INSERT INTO contacts(recent_id,address,display_name,kind) VALUES (1,'ann.lee@example.com','Ann Lee','email'),
  (2,'+44 20 7946 0000','','phone'), (3,'bookings@trip-notes.org','Trip Notes Bookings','email'),
  (4,'+1 555 0100','Dr. Élodie Marchand-Villeneuve','phone'), (5,'old.friend@example.net','','email'),
  (6,'bookings@trip-notes.org','Trip Notes','email');
)"_s.arg(since2001(3), since2001(40), since2001(250), since2001(800)));
    // For -listallhardwareports the fake names en0 as the Wi-Fi device; any other call prints five
    // preferred networks for it.
    tools.fakeScript(Tool::Networksetup, uR"(case "$1" in
-listallhardwareports) printf 'Hardware Port: Wi-Fi\nDevice: en0\n' ;;
*) printf 'Preferred networks on en0:\n\tHome\n\tOffice 5G\n\tCafé Noir\n\tAirport Free Wi-Fi\n\tHotel Lobby Guest Network With A Long Name\n' ;;
esac)"_s);
    // Dates for four of the five networks, under three different date keys; Café Noir has none.
    const QByteArray known = MacHome::xmlPlist(
        u"<key>wifi.network.ssid.Home</key><dict><key>JoinedByUserAt</key><date>%1</date></dict>"
        u"<key>wifi.network.ssid.Office 5G</key><dict><key>JoinedBySystemAt</key><date>%2</date></dict>"
        u"<key>wifi.network.ssid.Airport Free Wi-Fi</key><dict><key>AddedAt</key><date>%3</date></dict>"
        u"<key>wifi.network.ssid.Hotel Lobby Guest Network With A Long Name</key><dict><key>AddedAt</key><date>%4</date></dict>"_s
            .arg(daysAgo(1), daysAgo(12), daysAgo(420), daysAgo(230)));
    Fixture::writeFile(work.filePath(u"known.plist"_s), known);
    // The faked osascript prints the plist file, so the page reads these dates from it.
    tools.fakeScript(Tool::Osascript, u"cat '%1'"_s.arg(work.filePath(u"known.plist"_s)));

    // A new model and window for each scheme, so nothing loaded in light carries into the dark
    // pictures.
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        AuditModel fresh(defaults);
        MainWindow window(fresh);
        window.resize(1100, 760);
        window.show();

        fresh.setSelection(u"addresses"_s);
        // The list must be loaded before a selection from it can be set.
        ASSERT_TRUE(waitFor([&] { return fresh.rememberedAddresses().has_value(); }));
        fresh.setAddressSelection({u"old.friend@example.net"_s});
        shoot(window, u"addresses"_s + suffix);

        fresh.setSelection(u"wifi"_s);
        ASSERT_TRUE(waitFor([&] { return fresh.wifiNetworks().has_value(); }));
        fresh.readWiFiDates();
        // Waits both for the dates and for the read to finish, so the picture shows the page at
        // rest.
        ASSERT_TRUE(waitFor([&] { return fresh.wifiLastJoined().has_value() && !fresh.isReadingWiFiDates(); }));
        fresh.setWifiSelection({u"Café Noir"_s, u"Airport Free Wi-Fi"_s});
        shoot(window, u"wifi"_s + suffix);
        // Background work must end before the window and model go out of scope at the end of this
        // pass.
        ASSERT_TRUE(waitForWorkers());
    }
}

} // namespace
