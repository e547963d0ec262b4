#include "fakes/FakeTools.h"
#include "platform/WiFiNetworks.h"

#include <gtest/gtest.h>

TEST(WiFiNetworks, ListingDropsTheHeadingAndBlankLines)
{
    struct Case
    {
        QString listing;
        QStringList networks;
    };
    const Case cases[] = {
        {QStringLiteral("Preferred networks on en0:\n\tHome\n\n  Café Wi-Fi \n\tOffice\n"),
         {QStringLiteral("Home"), QStringLiteral("Café Wi-Fi"), QStringLiteral("Office")}},
        {QStringLiteral("Preferred networks on en0:\r\n\tHome\r\n"), {QStringLiteral("Home")}},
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
    EXPECT_EQ(tools.calls(Tool::Networksetup).size(), 2);

    tools.missing(Tool::Networksetup);
    EXPECT_TRUE(WiFiNetworks::list(QStringLiteral("en0")).isEmpty());
}

TEST(WiFiNetworks, RemovalScriptQuotesEveryName)
{
    EXPECT_EQ(WiFiNetworks::removalScript(QStringLiteral("en0"), {QStringLiteral("Home"), QStringLiteral(R"(Bob's "5G" \ net)")}),
              QStringLiteral(R"(do shell script "/usr/sbin/networksetup -removepreferredwirelessnetwork " & quoted form of "en0" & " " & quoted form of "Home" & "; " & "/usr/sbin/networksetup -removepreferredwirelessnetwork " & quoted form of "en0" & " " & quoted form of "Bob's \"5G\" \\ net" with administrator privileges)"));
}
