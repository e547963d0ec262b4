/*
 * Checks the review text helpers. describe turns each kind of clean-up step into one line and
 * writes paths under the given home from ~. amount turns a plan's row count and byte size into
 * text, and freed sums the bytes of a review's plans.
 */
#include "cleanup_ui/ReviewText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Paths inside this folder are written from ~, and the folder itself becomes a plain ~. Paths
// elsewhere, such as under /Applications or /Library, are kept whole.
const QString home = u"/Users/ann"_s;

// Builds a launch item whose plist path is derived from its label; only the label and the scope
// appear in the text.
LaunchItem item(const QString &label, LaunchItem::Scope scope)
{
    return LaunchItem{u"/x/"_s + label + u".plist"_s, label, scope};
}

} // namespace

TEST(ReviewText, StepLines)
{
    using Scope = LaunchItem::Scope;
    // ForgetWiFi uses "network" only for a count of 1, including for 0. Any daemon among the
    // launch items adds the administrator clause. An empty item list leaves the text ending after
    // the colon and space.
    const struct
    {
        CleanupStep step;
        QString line;
    } cases[] = {
        {Step::Trash{u"/Users/ann/Library/Caches/x"_s}, u"Move to Trash: ~/Library/Caches/x"_s},
        {Step::TrashApp{u"/Applications/Old.app"_s}, u"Move to Trash: /Applications/Old.app"_s},
        {Step::Trash{u"/Users/ann"_s}, u"Move to Trash: ~"_s},
        {Step::ClearTables{u"/Users/ann/h.db"_s, {u"urls"_s}}, u"Back up, clear and compact: ~/h.db"_s},
        {Step::EditDatabase{u"/Library/db"_s, {}, {}}, u"Back up, remove the matching entries and compact: /Library/db"_s},
        {Step::ForgetWiFi{u"en0"_s, {u"Home"_s}},
         u"With an administrator: networksetup -removepreferredwirelessnetwork en0, for 1 network"_s},
        {Step::ForgetWiFi{u"en0"_s, {u"Home"_s, u"Cafe"_s}},
         u"With an administrator: networksetup -removepreferredwirelessnetwork en0, for 2 networks"_s},
        {Step::ForgetWiFi{u"en0"_s, {}},
         u"With an administrator: networksetup -removepreferredwirelessnetwork en0, for 0 networks"_s},
        {Step::DeleteSetting{u"com.apple.finder"_s, u"FXRecentFolders"_s},
         u"Remove setting: com.apple.finder FXRecentFolders"_s},
        {Step::RestartProcess{u"Dock"_s}, u"Restart: Dock"_s},
        {Step::ClearWhereFroms{}, u"Remove the Where from address from downloaded files; the files stay"_s},
        {Step::RemoveLaunchItems{{item(u"a"_s, Scope::User), item(u"b"_s, Scope::User)}},
         u"Stop and move to the Trash: a, b"_s},
        {Step::RemoveLaunchItems{{item(u"a"_s, Scope::User), item(u"d"_s, Scope::Daemon)}},
         u"Stop and move to the Trash: a, d, with an administrator"_s},
        {Step::RemoveLaunchItems{}, u"Stop and move to the Trash: "_s},
        {Step::ForgetSecureSites{u"/Users/ann/Library/Cookies/HSTS.plist"_s}, u"Remove the sites from: ~/Library/Cookies/HSTS.plist"_s},
        {Step::ResetThumbnails{}, u"Run: qlmanage -r cache"_s},
        {Step::EmptyTrash{}, u"Finder: Empty Trash"_s},
        {Step::DeleteLocalSnapshots{}, u"Run: tmutil deletelocalsnapshots, for each local snapshot"_s},
        {Step::PurgePrintJobs{}, u"With an administrator: cancel -a -x"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReviewText::describe(c.step, home), c.line);
}

TEST(ReviewText, AmountAndFreed)
{
    const struct
    {
        std::optional<int> rows;
        std::optional<qint64> bytes;
        QString amount;
    } cases[] = {
        {1, std::nullopt, u"1 entry"_s},
        {0, std::nullopt, u"0 entries"_s},
        {2, 1'500'000, u"2 entries, 1.5 MB"_s},
        {std::nullopt, 0, u"Zero KB"_s},
        {std::nullopt, std::nullopt, {}},
    };
    CleanupReview review;
    for (const auto &c : cases) {
        // The plan is built with designated initializers, so its other fields keep their defaults.
        const CleanupPlan plan{.title = u"p"_s, .bytes = c.bytes, .rows = c.rows};
        EXPECT_EQ(ReviewText::amount(plan), c.amount);
        review.plans.append(plan);
    }
    // Only one plan carries a non-zero byte count, so the sum is 1,500,000; plans without bytes
    // add nothing, and a review with no plans gives 0.
    EXPECT_EQ(ReviewText::freed(review), 1'500'000);
    EXPECT_EQ(ReviewText::freed(CleanupReview{}), 0);
}
