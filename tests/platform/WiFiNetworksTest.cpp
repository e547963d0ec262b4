/*
 * Checks how WiFiNetworks finds the Wi-Fi device and its preferred networks through networksetup,
 * and how it reads the known networks list through an administrator script. It also checks how
 * each known network's last joined date is taken from that property list and how the script that
 * removes networks is built. FakeTools stands in for the system tools, fixing their output,
 * recording each call's arguments or marking a tool missing. One test checks that
 * ProcessGroups::endAll ends a read still waiting for its password.
 */
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/WaitFor.h"
#include "platform/ProcessGroups.h"
#include "platform/WiFiNetworks.h"

#include <QFile>
#include <QTimeZone>
#include <QtConcurrent>

#include <csignal>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds an on-the-hour UTC time for the expected dates.
QDateTime utc(int year, int month, int day, int hour = 0)
{
    return {QDate(year, month, day), QTime(hour, 0), QTimeZone::utc()};
}

} // namespace

TEST(WiFiNetworks, TheDeviceIsTheFirstWiFiPortWithADeviceLine)
{
    struct Case
    {
        QString listing;
        std::optional<QString> device;
    };
    // The device comes only from a Device: line, its space included, under a port named exactly
    // Wi-Fi or AirPort, and its value keeps any trailing space. A Wi-Fi port with no Device line
    // before the next port is passed over, and CRLF endings are accepted.
    const Case cases[] = {
        {u"Hardware Port: Ethernet\nDevice: en0\nEthernet Address: 00:00\n\nHardware Port: Wi-Fi\nDevice: en1\n"
         u"Ethernet Address: 00:01\n\nHardware Port: Wi-Fi\nDevice: en2\n"_s, u"en1"_s},
        {u"Hardware Port: AirPort\nDevice: en3\n"_s, u"en3"_s},
        {u"Hardware Port: Wi-Fi\nEthernet Address: 00:01\nHardware Port: Wi-Fi\r\nDevice: en4\r\n"_s, u"en4"_s},
        {u"Hardware Port: Wi-Fi\nDevice: en0 \n"_s, u"en0 "_s},
        {u"Hardware Port: Wi-Fi\nDevice:en0\n"_s, std::nullopt},
        {u"Hardware Port: wi-fi\nDevice: en0\n"_s, std::nullopt},
        {u"Hardware Port: Ethernet\nDevice: en0\nHardware Port: Wi-Fi"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WiFiNetworks::parseInterface(c.listing), c.device) << c.listing.toStdString();
}

TEST(WiFiNetworks, FindListsTheNetworksOfTheWiFiDevice)
{
    FakeTools tools;
    // The fake answers the hardware listing with one Ethernet port and one Wi-Fi port. It answers
    // any other call with a heading naming the device given as $2, followed by two networks, one
    // of them holding quotes.
    tools.fakeScript(Tool::Networksetup, uR"(case "$1" in
-listallhardwareports) printf 'Hardware Port: Ethernet\nDevice: en0\n\nHardware Port: Wi-Fi\nDevice: en1\n' ;;
*) printf 'Preferred networks on %s:\n\tHome\n\tBob'"'"'s "5G"\n' "$2" ;;
esac)"_s);
    const WiFiNetworks::Found found = WiFiNetworks::find();
    EXPECT_EQ(found.interface, u"en1"_s);
    EXPECT_EQ(found.networks, (QStringList{u"Home"_s, u"Bob's \"5G\""_s}));
    // The hardware ports are listed first, and networks are asked for only on the device found
    // there.
    EXPECT_EQ(tools.calls(Tool::Networksetup),
              (QList<QStringList>{{u"-listallhardwareports"_s}, {u"-listpreferredwirelessnetworks"_s, u"en1"_s}}));

    tools.fake(Tool::Networksetup, u"Hardware Port: Ethernet\nDevice: en0\n"_s);
    // With no Wi-Fi port the interface is empty and no networks are listed; a missing tool gives
    // no interface either.
    EXPECT_EQ(WiFiNetworks::find().interface, std::nullopt);
    EXPECT_EQ(WiFiNetworks::find().networks, QStringList());
    tools.missing(Tool::Networksetup);
    EXPECT_EQ(WiFiNetworks::find().interface, std::nullopt);
}

TEST(WiFiNetworks, ListingTellsAMissingToolFromAnEmptyList)
{
    FakeTools tools;
    tools.fake(Tool::Networksetup, u"Preferred networks on en0:\n"_s, 10);
    EXPECT_EQ(WiFiNetworks::listed(u"en0"_s), QStringList());
    tools.missing(Tool::Networksetup);
    // listed keeps apart a heading with no networks, which gives an empty list, and a tool that
    // couldn't run, which gives no value at all.
    EXPECT_EQ(WiFiNetworks::listed(u"en0"_s), std::nullopt);
}

TEST(WiFiNetworks, KnownNetworksAreReadThroughAnAdministratorScript)
{
    FakeTools tools;
    const QByteArray xml = MacHome::xmlPlist(u"<key>wifi.network.ssid.Home</key><dict/>"_s);
    tools.fake(Tool::Osascript, QString::fromUtf8(xml));
    // The expected value is the plist without its final byte.
    EXPECT_EQ(WiFiNetworks::readKnownNetworks(), xml.chopped(1));
    EXPECT_EQ(tools.calls(Tool::Osascript),
              (QList<QStringList>{{u"-e"_s, u"do shell script \"/usr/bin/plutil -convert xml1 -o - "
                                            u"/Library/Preferences/com.apple.wifi.known-networks.plist\" with "
                                            u"administrator privileges"_s}}));

    // A cancelled password prompt fails the script and gives no value, as a missing osascript
    // does.
    tools.fake(Tool::Osascript, {}, 1, u"0:120: execution error: User canceled. (-128)"_s);
    EXPECT_EQ(WiFiNetworks::readKnownNetworks(), std::nullopt);
    tools.missing(Tool::Osascript);
    EXPECT_EQ(WiFiNetworks::readKnownNetworks(), std::nullopt);
}

// The read asks for a password and changes nothing: quitting ends it with its prompt rather than
// leave them behind the application.
TEST(WiFiNetworks, QuittingEndsAKnownNetworksReadStillWaiting)
{
    FakeTools tools;
    const QString started = tools.folder() + u"/started"_s;
    // Nothing but the shell itself before the wait: no child of its own to be left behind.
    tools.fakeScript(Tool::Osascript, u"echo $$ > '%1'\nexec sleep 100000"_s.arg(started));
    // The read runs on another thread, so this one can wait for the fake to start and then end it.
    QFuture<std::optional<QByteArray>> read = QtConcurrent::run(&WiFiNetworks::readKnownNetworks);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(started); })) << "the stand-in did not start";
    // Its group is listed once the runner has seen it start: the way out is taken until the read returns.
    const bool ended = waitFor([&] {
        // Repeated on every poll rather than once, so a call that comes before the group is listed
        // is followed by another.
        ProcessGroups::endAll(std::chrono::seconds(1));
        return read.isFinished();
    });
    if (!ended) {
        QFile pid(started);
        if (pid.open(QIODevice::ReadOnly))
            ::kill(-static_cast<pid_t>(pid.readAll().trimmed().toLongLong()), SIGKILL);
        read.waitForFinished();
    }
    ASSERT_TRUE(ended) << "quitting left the read running";
    EXPECT_EQ(read.result(), std::nullopt);
}

TEST(WiFiNetworks, LastJoinedTakesTheNameAndTheLatestJoinedDateOfEachEntry)
{
    const QByteArray xml = MacHome::xmlPlist(uR"(
<key>wifi.network.ssid.Home</key><dict>
  <key>AddedAt</key><date>2020-01-01T00:00:00Z</date>
  <key>JoinedByUserAt</key><date>2024-01-01T10:00:00Z</date>
  <key>JoinedBySystemAt</key><date>2024-03-01T10:00:00Z</date>
  <key>LastJoined</key><string>2025-01-01T00:00:00Z</string></dict>
<key>wifi.network.ssid.Cafe</key><dict>
  <key>SSID</key><data>Q2Fmw6kgTm9pcg==</data><key>AddedAt</key><date>2023-05-01T00:00:00Z</date></dict>
<key>wifi.network.ssid.Broken</key><dict>
  <key>SSID</key><data>//4=</data><key>JoinedByUserAt</key><date>2022-02-02T00:00:00Z</date></dict>
<key>wifi.network.ssid.Text</key><dict>
  <key>SSID</key><string>Other</string><key>joinedAt</key><date>2021-01-01T00:00:00Z</date>
  <key>AddedAt</key><date>2021-06-01T00:00:00Z</date></dict>
<key>wifi.network.ssid.Zulu</key><dict>
  <key>SSID</key><data>SG9tZQ==</data><key>AddedAt</key><date>2019-09-09T00:00:00Z</date></dict>
<key>some.other.key</key><dict><key>AddedAt</key><date>2020-01-01T00:00:00Z</date></dict>
<key>wifi.network.ssid.Undated</key><dict><key>JoinedByUserAt</key><string>yesterday</string></dict>
<key>wifi.network.ssid.List</key><array><date>2020-01-01T00:00:00Z</date></array>
)"_s);
    // Home appears twice: the entry visited last (keys in order) wins.
    const WiFiNetworks::LastJoined expected{
        {u"Home"_s, utc(2019, 9, 9)},
        {u"Café Noir"_s, utc(2023, 5, 1)},
        {u"Broken"_s, utc(2022, 2, 2)},
        {u"Text"_s, utc(2021, 6, 1)},
    };
    // Only keys that start with wifi.network.ssid. and hold a dictionary with a usable date count.
    // A JoinedByUserAt or JoinedBySystemAt date is used when present, and AddedAt otherwise, as
    // Cafe and Text show, because joinedAt in other case and the LastJoined string are ignored.
    // Undated has a string where the date should be, so it gives nothing. Cafe and Zulu take their
    // names from their SSID data, while Broken and Text expect the key's suffix.
    EXPECT_EQ(WiFiNetworks::lastJoined(xml), expected);
    // The binary form of the same plist must give the same result.
    EXPECT_EQ(WiFiNetworks::lastJoined(MacHome::binaryFromXml(xml)), expected);
    // JoinedByUserAt wins here even though AddedAt is later.
    EXPECT_EQ(WiFiNetworks::lastJoined(MacHome::xmlPlist(uR"(<key>wifi.network.ssid.Home</key><dict>
  <key>JoinedByUserAt</key><date>2024-01-01T10:00:00Z</date><key>AddedAt</key><date>2025-01-01T00:00:00Z</date></dict>)"_s)),
              (WiFiNetworks::LastJoined{{u"Home"_s, utc(2024, 1, 1, 10)}}));

    // An empty input, plain text and a binary plist whose top level is an array all give an empty
    // result.
    for (const QByteArray &unusable : {QByteArray(), QByteArray("not a plist"), MacHome::binaryPlist({u"Home"_s})})
        EXPECT_EQ(WiFiNetworks::lastJoined(unusable), WiFiNetworks::LastJoined()) << unusable.toStdString();
}

TEST(WiFiNetworks, ListingDropsTheHeadingAndBlankLines)
{
    struct Case
    {
        QString listing;
        QStringList networks;
    };
    // The heading line and blank lines are dropped and each name is trimmed. U+2028 splits a line
    // as a line break does, and an error line after the heading is kept as if it were a name.
    const Case cases[] = {
        {QStringLiteral("Preferred networks on en0:\n\tHome\n\n  Café Wi-Fi \n\tOffice\n"),
         {QStringLiteral("Home"), QStringLiteral("Café Wi-Fi"), QStringLiteral("Office")}},
        {QStringLiteral("Preferred networks on en0:\r\n\tHome\r\n"), {QStringLiteral("Home")}},
        {u"Preferred networks on en0:\n\t Bob's \"5G\" \\ Ÿ \u2028\tx y\n"_s, {u"Bob's \"5G\" \\ Ÿ"_s, u"x y"_s}},
        {QStringLiteral("Preferred networks on en0:\n"), {}},
        {QStringLiteral("Preferred networks on en9:\nError: en9 is not a Wi-Fi interface.\n"),
         {QStringLiteral("Error: en9 is not a Wi-Fi interface.")}},
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WiFiNetworks::parseList(c.listing), c.networks) << c.listing.toStdString();
}

TEST(WiFiNetworks, ListRunsNetworksetupEveryTime)
{
    FakeTools tools;
    tools.fake(Tool::Networksetup, QStringLiteral("Preferred networks on en0:\n\tHome\n"));
    EXPECT_EQ(WiFiNetworks::list(QStringLiteral("en0")), QStringList{QStringLiteral("Home")});
    EXPECT_EQ(WiFiNetworks::list(QStringLiteral("en0")), QStringList{QStringLiteral("Home")});
    // Two recorded calls show no answer was cached. A missing tool then gives an empty list, which
    // can't be told apart from no networks.
    EXPECT_EQ(tools.calls(Tool::Networksetup).size(), 2);

    tools.missing(Tool::Networksetup);
    EXPECT_TRUE(WiFiNetworks::list(QStringLiteral("en0")).isEmpty());
}

TEST(WiFiNetworks, RemovalScriptQuotesEveryName)
{
    // Each name passes through quoted form of with its quotes and backslashes escaped, and the
    // commands for the names are joined with a semicolon into one administrator script.
    EXPECT_EQ(WiFiNetworks::removalScript(QStringLiteral("en0"), {QStringLiteral("Home"), QStringLiteral(R"(Bob's "5G" \ net)")}),
              QStringLiteral(R"(do shell script "/usr/sbin/networksetup -removepreferredwirelessnetwork " & quoted form of "en0" & " " & quoted form of "Home" & "; " & "/usr/sbin/networksetup -removepreferredwirelessnetwork " & quoted form of "en0" & " " & quoted form of "Bob's \"5G\" \\ net" with administrator privileges)"));
}
