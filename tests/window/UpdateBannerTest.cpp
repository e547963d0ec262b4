/*
 * Checks that UpdateBanner reflects an Updater's state: a release row, a message row, or nothing
 * at all. A release takes priority over a message, and the release row's second line shows the
 * failure, else the status, else the notes. Most tests share the app-wide Updater::shared()
 * instance, so the fixture clears every field the tests set once each test ends. The download test
 * builds its own Updater from a website setup instead.
 */
#include "window/UpdateBanner.h"
#include "updater/Updater.h"
#include "widgets/ClampedLabel.h"
#include "widgets/LinkButton.h"
#include "fakes/OpenedUrls.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Shown = UpdateBanner::Shown;

namespace {

class UpdateBannerTest : public testing::Test
{
protected:
    // Resets each field the tests set on the shared instance, so the next test starts with nothing
    // to show.
    ~UpdateBannerTest() override
    {
        updater.setAvailable(std::nullopt);
        updater.setUpToDate(false);
        updater.setProgress(std::nullopt);
        updater.setStatus({});
        updater.setFailed({});
    }

    Updater &updater = Updater::shared();
    // Declared after the reference, so the banner is built on the updater it names.
    UpdateBanner banner{updater};
};

TEST_F(UpdateBannerTest, NothingToSayTakesNoSpace)
{
    EXPECT_EQ(banner.current(), Shown::Nothing);
    EXPECT_TRUE(banner.isHidden());
}

TEST_F(UpdateBannerTest, ReleaseRowWinsAndItsSecondLineFollowsFailureStatusNotes)
{
    banner.resize(700, 200);
    banner.show();
    updater.setUpToDate(true);
    // Up to date and a release at once: the release row is shown.
    updater.setAvailable(Updater::Release{.version = u"2.1"_s, .notes = u"Faster audits.\nNew tools.\nFixes.\nMore."_s});
    EXPECT_EQ(banner.current(), Shown::Release);
    EXPECT_EQ(banner.releaseTitle()->text(), u"Vellumark 2.1 is available"_s);
    // Four lines of notes show as the first two followed by an ellipsis.
    EXPECT_EQ(banner.releaseNotes()->text(), u"Faster audits.\nNew tools.…"_s);
    EXPECT_EQ(banner.releaseNotes()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(banner.releaseDetail()->isHidden());

    // A status replaces the notes on the second line, and a failure then replaces the status.
    updater.setStatus(u"Installing…"_s);
    EXPECT_EQ(banner.releaseDetail()->text(), u"Installing…"_s);
    EXPECT_TRUE(banner.releaseNotes()->isHidden());
    updater.setFailed(u"The download couldn't be unpacked."_s);
    EXPECT_EQ(banner.releaseDetail()->text(), u"The download couldn't be unpacked."_s);

    updater.setFailed({});
    updater.setStatus({});
    // Without notes, status or failure the release row has no second line.
    updater.setAvailable(Updater::Release{.version = u"2.1"_s});
    EXPECT_TRUE(banner.releaseDetail()->isHidden());
    EXPECT_TRUE(banner.releaseNotes()->isHidden());
}

TEST_F(UpdateBannerTest, ProgressReplacesTheButtonFromZero)
{
    updater.setAvailable(Updater::Release{.version = u"2.1"_s});
    EXPECT_FALSE(banner.installButton()->isHidden());
    EXPECT_TRUE(banner.progressBar()->isHidden());
    // A progress of zero still has a value, so it already swaps the install button for the bar.
    updater.setProgress(0.0);
    EXPECT_TRUE(banner.installButton()->isHidden());
    EXPECT_FALSE(banner.progressBar()->isHidden());
    EXPECT_EQ(banner.progressBar()->value(), 0);
    updater.setProgress(0.5);
    // Progress is a fraction, so 0.5 maps to half of the bar's maximum.
    EXPECT_EQ(banner.progressBar()->value(), banner.progressBar()->maximum() / 2);
}

TEST_F(UpdateBannerTest, OkClearsBothMessages)
{
    // Up to date plus a failure shows the message row, not the release row.
    updater.setUpToDate(true);
    updater.setFailed(u"No connection."_s);
    EXPECT_EQ(banner.current(), Shown::Message);
    EXPECT_TRUE(banner.messageText()->text().startsWith(u"Vellumark "_s));
    EXPECT_TRUE(banner.messageText()->text().endsWith(u" is the newest version."_s));
    // OK clears both the up-to-date flag and the failure, leaving nothing to show.
    banner.okButton()->click();
    EXPECT_FALSE(updater.upToDate());
    EXPECT_TRUE(updater.failed().isEmpty());
    EXPECT_EQ(banner.current(), Shown::Nothing);

    updater.setFailed(u"<b>No</b> connection."_s);
    EXPECT_EQ(banner.messageText()->text(), u"<b>No</b> connection."_s);
    // A failure holding markup is shown literally.
    EXPECT_EQ(banner.messageText()->textFormat(), Qt::PlainText);
}

TEST(UpdateBannerDownloadTest, TheReleaseRowLinksToTheSitesDownloadPage)
{
    // The download page is the site's address with download/ appended; a path without a trailing
    // slash gets one first, so a site ending in shop leads to shop/download/.
    const struct
    {
        const char *website;
        const char *page;
    } cases[] = {
        {"https://example.com/", "https://example.com/download/"},
        {"https://example.com/shop", "https://example.com/shop/download/"},
    };
    for (const auto &c : cases) {
        Updater::Setup setup;
        setup.website = QUrl(QString::fromUtf8(c.website));
        Updater updater(setup);
        UpdateBanner banner(updater);
        banner.show();
        // The link stays hidden until a release is available.
        EXPECT_FALSE(banner.downloadLink()->isVisible()) << c.website << ": nothing to download yet";

        updater.setAvailable(Updater::Release{.version = u"2.1"_s, .notes = u"Faster audits."_s});
        ASSERT_TRUE(banner.downloadLink()->isVisible()) << c.website;
        EXPECT_EQ(banner.downloadLink()->text(), u"Download…"_s);
        // Below the second line of the release row.
        EXPECT_GT(banner.downloadLink()->mapTo(&banner, QPoint()).y(),
                  banner.releaseNotes()->mapTo(&banner, QPoint()).y());

        // Collects the https URLs the banner opens so the test can compare them instead of
        // launching a browser.
        OpenedUrls browser(u"https"_s);
        banner.downloadLink()->click();
        EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QString::fromUtf8(c.page))}) << c.website;
    }
}

} // namespace

