/*
 * Checks what the app says about itself: version and build against the values the build defines,
 * the site's pages as folders under the site address, absolute outside addresses, and no app
 * bundle for a test binary run from a plain folder.
 */
#include "platform/AppInfo.h"

#include <gtest/gtest.h>

namespace {

// Every build carries the project's version and build number.
TEST(AppInfo, BuildCarriesTheProjectsVersion)
{
    EXPECT_EQ(AppInfo::version(), QStringLiteral(VELLUMARK_PROJECT_VERSION));
    EXPECT_EQ(AppInfo::build(), QStringLiteral(VELLUMARK_PROJECT_BUILD));
    // The build must set a real version, not the "development" placeholder.
    EXPECT_NE(AppInfo::version(), QStringLiteral("development"));
    EXPECT_EQ(AppInfo::versionDescription(),
              QStringLiteral("Version " VELLUMARK_PROJECT_VERSION " (" VELLUMARK_PROJECT_BUILD ")"));
}

TEST(AppInfo, PagesAreFoldersUnderTheSite)
{
    QString site = AppInfo::website().toString();
    ASSERT_TRUE(AppInfo::website().isValid());
    // Adds a trailing slash if missing, so each page can be compared as the site plus its folder
    // whichever way the site address is written.
    if (!site.endsWith(QLatin1Char('/')))
        site.append(QLatin1Char('/'));
    EXPECT_EQ(AppInfo::privacyPolicy().toString(), site + QStringLiteral("privacy/"));
    EXPECT_EQ(AppInfo::terms().toString(), site + QStringLiteral("terms/"));
    EXPECT_EQ(AppInfo::support().toString(), site + QStringLiteral("support/"));
    EXPECT_EQ(AppInfo::faq().toString(), site + QStringLiteral("faq/"));
    EXPECT_EQ(AppInfo::checksPage().toString(), site + QStringLiteral("checks/"));
    // The query stays a query, never an escaped "?" in the path.
    EXPECT_EQ(AppInfo::news().toString(), site + QStringLiteral("news/?from=app"));
    // The query is read back as a query component, not as part of the path.
    EXPECT_EQ(AppInfo::news().query(), QStringLiteral("from=app"));
}

TEST(AppInfo, OutsideAddressesAreAbsolute)
{
    for (const QUrl &url : {AppInfo::website(), AppInfo::discord(), AppInfo::auditScript()}) {
        EXPECT_TRUE(url.isValid() && !url.isRelative()) << url.toString().toStdString();
    }
    // Only checks that the support address holds an "@".
    EXPECT_TRUE(AppInfo::supportAddress().contains(QLatin1Char('@')));
}

TEST(AppInfo, NoBundleOutsideAnApp)
{
    // The test binary runs from a plain folder.
    EXPECT_EQ(AppInfo::appBundle(), std::nullopt);
    // Even without a bundle the app still knows the path it runs from.
    EXPECT_FALSE(AppInfo::applicationPath().isEmpty());
}

} // namespace
