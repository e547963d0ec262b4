#include "window/UpdateBanner.h"
#include "updater/Updater.h"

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
    ~UpdateBannerTest() override
    {
        updater.setAvailable(std::nullopt);
        updater.setUpToDate(false);
        updater.setProgress(std::nullopt);
        updater.setStatus({});
        updater.setFailed({});
    }

    Updater &updater = Updater::shared();
    UpdateBanner banner{updater};
};

TEST_F(UpdateBannerTest, NothingToSayTakesNoSpace)
{
    EXPECT_EQ(banner.current(), Shown::Nothing);
    EXPECT_TRUE(banner.isHidden());
}

TEST_F(UpdateBannerTest, ReleaseRowWinsAndItsSecondLineFollowsFailureStatusNotes)
{
    updater.setUpToDate(true);
    updater.setAvailable(Updater::Release{.version = u"2.1"_s, .notes = u"Faster audits.\nNew tools.\nFixes.\nMore."_s});
    EXPECT_EQ(banner.current(), Shown::Release);
    EXPECT_EQ(banner.releaseTitle()->text(), u"Vellumark 2.1 is available"_s);
    EXPECT_EQ(banner.releaseDetail()->text(), u"Faster audits.\nNew tools.…"_s);
    EXPECT_EQ(banner.releaseDetail()->textFormat(), Qt::PlainText);

    updater.setStatus(u"Installing…"_s);
    EXPECT_EQ(banner.releaseDetail()->text(), u"Installing…"_s);
    updater.setFailed(u"The download couldn't be unpacked."_s);
    EXPECT_EQ(banner.releaseDetail()->text(), u"The download couldn't be unpacked."_s);

    updater.setFailed({});
    updater.setStatus({});
    updater.setAvailable(Updater::Release{.version = u"2.1"_s});
    EXPECT_TRUE(banner.releaseDetail()->isHidden());
}

TEST_F(UpdateBannerTest, ProgressReplacesTheButtonFromZero)
{
    updater.setAvailable(Updater::Release{.version = u"2.1"_s});
    EXPECT_FALSE(banner.installButton()->isHidden());
    EXPECT_TRUE(banner.progressBar()->isHidden());
    updater.setProgress(0.0);
    EXPECT_TRUE(banner.installButton()->isHidden());
    EXPECT_FALSE(banner.progressBar()->isHidden());
    EXPECT_EQ(banner.progressBar()->value(), 0);
    updater.setProgress(0.5);
    EXPECT_EQ(banner.progressBar()->value(), banner.progressBar()->maximum() / 2);
}

TEST_F(UpdateBannerTest, OkClearsBothMessages)
{
    updater.setUpToDate(true);
    updater.setFailed(u"No connection."_s);
    EXPECT_EQ(banner.current(), Shown::Message);
    EXPECT_TRUE(banner.messageText()->text().startsWith(u"Vellumark "_s));
    EXPECT_TRUE(banner.messageText()->text().endsWith(u" is the newest version."_s));
    banner.okButton()->click();
    EXPECT_FALSE(updater.upToDate());
    EXPECT_TRUE(updater.failed().isEmpty());
    EXPECT_EQ(banner.current(), Shown::Nothing);

    updater.setFailed(u"<b>No</b> connection."_s);
    EXPECT_EQ(banner.messageText()->text(), u"<b>No</b> connection."_s);
    EXPECT_EQ(banner.messageText()->textFormat(), Qt::PlainText);
}

} // namespace
