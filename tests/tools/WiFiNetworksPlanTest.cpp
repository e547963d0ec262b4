/*
 * Checks the Wi-Fi cleanup plan. One network is named in the title and several are counted. All
 * go, in the order given and with the given interface, into a single ForgetWiFi step that frees no
 * bytes or rows, quits nothing and isn't permanent.
 */
#include "tools/WiFiNetworksPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(WiFiNetworksPlan, OnePlanForgettingTheNetworksInTheOrderGiven)
{
    const CleanupPlan one = WiFiNetworks::plan(u"en0"_s, {u"Home"_s});
    // The quoted name checks that the detail text puts names in exactly as given, quotes and all.
    const CleanupPlan three = WiFiNetworks::plan(u"en1"_s, {u"Office"_s, u"Café \"5G\""_s, u"Home"_s});

    EXPECT_EQ(one.title, u"Forget Home"_s);
    EXPECT_EQ(three.title, u"Forget 3 Wi-Fi networks"_s);
    EXPECT_EQ(three.detail, u"Remove Office, Café \"5G\", Home from the networks this Mac remembers. It won't join them "
                            u"again without the password, and iCloud Keychain removes them from your other devices too. "
                            u"macOS asks for an administrator's name and password."_s);
    EXPECT_EQ(three.steps, (QList<CleanupStep>{Step::ForgetWiFi{u"en1"_s, {u"Office"_s, u"Café \"5G\""_s, u"Home"_s}}}));
    EXPECT_TRUE(three.quit.isEmpty());
    EXPECT_FALSE(three.bytes || three.rows || three.isPermanent);
}
