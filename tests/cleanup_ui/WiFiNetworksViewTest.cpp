/*
 * Tests the Wi-Fi networks view in two ways: first its static helpers for ordering, for finding
 * unused networks and for filtering, then the view itself driven through faked macOS tools. The
 * WiFiPageRoad fixture fakes networksetup so that it lists whatever the work folder's "networks"
 * file holds. It fakes osascript so that it either prints a plist of join dates or records the
 * removal script and replaces "networks" with "after". forgetUnused runs the shared path from
 * listing through reading dates, selecting unused networks and reviewing, to performing the
 * clean-up. The tests then check the outcome, the removal command, a failed confirmation, an empty
 * list, a refused date read, filtering, and what a second page visit keeps or resets.
 */
#include "cleanup_ui/WiFiNetworksView.h"
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/OutcomeView.h"  // CleanupPage.h holds a pointer that needs the whole type
#include "cleanup_ui/WiFiPage.h"
#include "widgets/PageHeader.h"
#include "fakes/FakeTools.h"
#include "fixtures/FindWidget.h"
#include "fixtures/MacHome.h"
#include "fixtures/WindowFixture.h"
#include "widgets/CheckRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/LazyColumn.h"
#include "widgets/SegmentedControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QTimeZone>

using namespace Qt::StringLiterals;

using FindWidget::button;

namespace {

// The second parameter is seconds past the hour; minutes are always zero.
QDateTime utc(int year, int month, int day, int hour = 0, int second = 0)
{
    return {QDate(year, month, day), QTime(hour, 0, second), QTimeZone::utc()};
}

// Titles come only from rows the lazy column has already built, in display order.
QStringList rowNames(const WiFiNetworksView &view)
{
    QStringList names;
    for (QWidget *row : view.rows()->builtRows())
        names.append(row->findChild<CheckRow *>()->title());
    return names;
}

// Only a direct-child FigureLabel counts as the row's date; a row without one, or with it hidden,
// yields "-" so undated rows stay in step with rowNames.
QStringList rowDates(const WiFiNetworksView &view)
{
    QStringList dates;
    for (QWidget *row : view.rows()->builtRows()) {
        const FigureLabel *date = row->findChild<FigureLabel *>(QString(), Qt::FindDirectChildrenOnly);
        dates.append(date && date->isVisibleTo(row) ? date->text() : u"-"_s);
    }
    return dates;
}

} // namespace

TEST(WiFiNetworksOrder, UndatedNetworksComeFirstOldestFirstAndLastNewestFirst)
{
    const QStringList networks{u"A"_s, u"Never1"_s, u"B"_s, u"C"_s, u"Never2"_s, u"D"_s};
    // "Gone" has a date but is not in the list, so ordered must ignore it. A and C share a date,
    // so their relative order shows how ties are kept.
    const WiFiNetworksView::LastJoined dates{
        {u"A"_s, utc(2024, 3, 1)}, {u"B"_s, utc(2023, 1, 1)}, {u"C"_s, utc(2024, 3, 1)}, {u"D"_s, utc(2025, 1, 1)},
        {u"Gone"_s, utc(2020, 1, 1)}};
    struct Case
    {
        std::optional<WiFiNetworksView::LastJoined> dates;
        bool oldestFirst;
        QStringList order;
    };
    // With no table, both directions return the input unchanged, and so does an empty table.
    // Oldest first puts undated networks first and then ascending dates; newest first puts
    // descending dates first and undated networks last. Ties keep input order in both directions
    // (A before C, Never1 before Never2).
    const Case cases[] = {
        {std::nullopt, true, networks},
        {std::nullopt, false, networks},
        {dates, true, {u"Never1"_s, u"Never2"_s, u"B"_s, u"A"_s, u"C"_s, u"D"_s}},
        {dates, false, {u"D"_s, u"A"_s, u"C"_s, u"B"_s, u"Never1"_s, u"Never2"_s}},
        {WiFiNetworksView::LastJoined(), false, networks},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WiFiNetworksView::ordered(networks, c.dates, c.oldestFirst), c.order) << c.oldestFirst;
}

TEST(WiFiNetworksOrder, UnusedMeansStrictlyLongerAgoThanTheChosenDays)
{
    const QDateTime now = utc(2025, 6, 1, 12);
    // "Exactly" is 180 days before now to the second, "OneMore" is one second earlier, and
    // "Future" lies after now.
    const WiFiNetworksView::LastJoined dates{{u"Exactly"_s, now.addSecs(-180 * 86400)},
                                             {u"OneMore"_s, now.addSecs(-180 * 86400 - 1)},
                                             {u"Future"_s, now.addDays(400)}};
    struct Case
    {
        QString network;
        std::optional<WiFiNetworksView::LastJoined> dates;
        int days;
        bool unused;
    };
    // Unused means strictly older than the threshold: 180 days exactly is not unused, one second
    // more is. A future date is never unused. A network missing from a read table counts as unused
    // even when the table is empty, but with no table read (nullopt) nothing is unused.
    const Case cases[] = {
        {u"Exactly"_s, dates, 180, false}, {u"OneMore"_s, dates, 180, true}, {u"OneMore"_s, dates, 365, false},
        {u"Future"_s, dates, 90, false},   {u"Never"_s, dates, 730, true},   {u"Never"_s, WiFiNetworksView::LastJoined(), 90, true},
        {u"Never"_s, std::nullopt, 90, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WiFiNetworksView::isUnused(c.network, c.dates, c.days, now), c.unused) << c.network.toStdString() << c.days;
    // Matching is a case-insensitive substring test, so "HOME" keeps both "Home" and "home 5G".
    EXPECT_EQ(WiFiNetworksView::filtered({u"Home"_s, u"home 5G"_s, u"Café  Noir"_s, u"Office"_s}, u"HOME"_s),
              (QStringList{u"Home"_s, u"home 5G"_s}));
    // The filter is not trimmed: two spaces match only the name that contains two consecutive
    // spaces.
    EXPECT_EQ(WiFiNetworksView::filtered({u"Home"_s, u"Café  Noir"_s}, u"  "_s), QStringList{u"Café  Noir"_s});
}

class WiFiPageRoad : public WindowFixture
{
protected:
    WiFiPageRoad()
    {
        tools.fake(Tool::Ps);
        // The audit script prints only a done record that asks for no Full Disk Access.
        script(u"printf '%s\\n' '{\"t\":\"done\",\"needFullDiskAccess\":false}'\n"_s);
        // Names are tab-indented as in a networksetup listing; the apostrophe and double quotes
        // exercise quoting in the removal command.
        remember(u"\tHome\n\tOffice\n\tBob's \"5G\"\n"_s);
        // -listallhardwareports reports Wi-Fi on en0. Any other call prints the preferred-networks
        // header for the device in $2 and then the current "networks" file, so each relisting
        // reflects the latest removal.
        tools.fakeScript(Tool::Networksetup, u"WORK='%1'\ncase \"$1\" in\n"
                                             u"-listallhardwareports) printf 'Hardware Port: Wi-Fi\\nDevice: en0\\n' ;;\n"
                                             u"*) printf 'Preferred networks on %s:\\n' \"$2\"; cat \"$WORK/networks\" ;;\nesac"_s
                                                 .arg(work.path()));
        // Dates are relative to the real clock, so with the default 180 days Home (400 days) is
        // unused and Office (10 days) is not. Bob's network has no entry and so counts as never
        // joined.
        const QString old = QDateTime::currentDateTimeUtc().addDays(-400).toString(Qt::ISODate);
        const QString recent = QDateTime::currentDateTimeUtc().addDays(-10).toString(Qt::ISODate);
        // Home carries JoinedByUserAt and Office carries AddedAt; the sorted order later shows
        // Office as dated, so the date read accepts both keys.
        Fixture::writeFile(work.filePath(u"known.plist"_s),
                           MacHome::xmlPlist(u"<key>wifi.network.ssid.Home</key><dict><key>JoinedByUserAt</key><date>%1</date></dict>"
                                             u"<key>wifi.network.ssid.Office</key><dict><key>AddedAt</key><date>%2</date></dict>"_s
                                                 .arg(old, recent)));
        // The date read prints the known networks; the removal leaves what "$WORK/after" holds.
        tools.fakeScript(Tool::Osascript, u"WORK='%1'\ncase \"$2\" in\n*plutil*) cat \"$WORK/known.plist\" ;;\n"
                                          u"*) printf '%s' \"$2\" > \"$WORK/removal\"; cp \"$WORK/after\" \"$WORK/networks\"; "
                                          u"if [ -e \"$WORK/break\" ]; then rm \"%2\"; fi ;;\nesac"_s
                                              .arg(work.path(), tools.folder() + u"/networksetup"_s));
        model.setSelection(u"wifi"_s);
    }

    // The model outlives every read it started: the listing and the audit after a clean-up end first.
    void TearDown() override
    {
        // Waiting for the global pool and the model's running and cleaning flags, then processing
        // events, delivers queued results before the model goes away.
        EXPECT_TRUE(waitFor([this] {
            return QThreadPool::globalInstance()->activeThreadCount() == 0 && !model.isRunning() && !model.isCleaning();
        }));
        QCoreApplication::processEvents();
    }

    // Replaces the list that the faked networksetup prints on its next call.
    void remember(const QString &networks) { Fixture::writeFile(work.filePath(u"networks"_s), networks.toUtf8()); }

    // Lists, reads the dates, ticks the unused networks and confirms the review.
    void forgetUnused(WiFiNetworksView &view)
    {
        // The faked removal copies this file over "networks", so after the clean-up only Office is
        // listed.
        Fixture::writeFile(work.filePath(u"after"_s), "\tOffice\n");
        ASSERT_TRUE(waitFor([&] { return model.wifiNetworks().has_value(); }));
        EXPECT_EQ(rowNames(view), (QStringList{u"Home"_s, u"Office"_s, u"Bob's \"5G\""_s}));
        // Before dates are read, rows keep the listed order and none shows a date.
        EXPECT_EQ(rowDates(view), (QStringList{u"-"_s, u"-"_s, u"-"_s}));

        button(view, u"Show Last Used…"_s)->click();
        // Once dates are known, the button that reads them is hidden.
        ASSERT_TRUE(waitFor([&] { return model.wifiLastJoined().has_value() && !model.isReadingWiFiDates(); }));
        EXPECT_FALSE(button(view, u"Show Last Used…"_s)->isVisibleTo(&view));
        // Oldest first: never joined, then Home, then Office.
        EXPECT_EQ(rowNames(view), (QStringList{u"Bob's \"5G\""_s, u"Home"_s, u"Office"_s}));
        EXPECT_EQ(rowDates(view).first(), u"Never joined"_s);
        EXPECT_TRUE(rowDates(view).at(1).startsWith(u"Last used "_s));

        // "Gone" is not listed. Selecting unused networks adds Home and Bob's network to the
        // selection and keeps "Gone", while Office is too recent.
        model.setWifiSelection({u"Gone"_s});
        button(view, u"Select Unused For"_s)->click();
        EXPECT_EQ(model.wifiSelection(), (QSet<QString>{u"Gone"_s, u"Home"_s, u"Bob's \"5G\""_s}));
        ASSERT_TRUE(button(view, u"Review…"_s)->isEnabled());
        button(view, u"Review…"_s)->click();
        ASSERT_TRUE(model.cleanupReview());
        const QList<CleanupPlan> plans = model.cleanupReview()->plans;
        ASSERT_EQ(plans.size(), 1);
        // The single step forgets only the selected names that are listed, on the en0 device found
        // from the hardware ports; "Gone" is dropped.
        EXPECT_EQ(plans.first().steps, (QList<CleanupStep>{Step::ForgetWiFi{u"en0"_s, {u"Home"_s, u"Bob's \"5G\""_s}}}));
        // The review is cleared and the reviewed plans are performed directly.
        model.setCleanupReview(std::nullopt);
        model.performCleanup(plans);
        ASSERT_TRUE(waitFor([&] { return model.cleanupOutcome().has_value() && !model.isCleaning(); }));
    }

    FakeTools tools;
};

TEST_F(WiFiPageRoad, ForgottenNetworksLeaveTheList)
{
    WiFiNetworksView view(model);
    view.show();
    forgetUnused(view);

    // Two names were forgotten, so the done entry counts 2.
    EXPECT_EQ(model.cleanupOutcome()->done, QStringList{u"Forget 2 Wi-Fi networks"_s});
    QFile removal(work.filePath(u"removal"_s));
    ASSERT_TRUE(removal.open(QIODevice::ReadOnly));
    // Both removals go into one osascript call run with administrator privileges, each argument
    // passed through quoted form, with the double quotes in Bob's network escaped inside the
    // AppleScript string.
    EXPECT_EQ(QString::fromUtf8(removal.readAll()),
              uR"(do shell script "/usr/sbin/networksetup -removepreferredwirelessnetwork " & quoted form of "en0" & " " & quoted form of "Home" & "; " & "/usr/sbin/networksetup -removepreferredwirelessnetwork " & quoted form of "en0" & " " & quoted form of "Bob's \"5G\"" with administrator privileges)"_s);
    // After the removal the model relists, the view follows, and the whole selection, "Gone"
    // included, is cleared.
    ASSERT_TRUE(waitFor([&] { return model.wifiNetworks() == QStringList{u"Office"_s}; }));
    EXPECT_EQ(rowNames(view), QStringList{u"Office"_s});
    EXPECT_TRUE(model.wifiSelection().isEmpty());
}

TEST_F(WiFiPageRoad, AListingThatCannotBeMadeAfterTheRemovalFailsTheStep)
{
    WiFiNetworksView view(model);
    view.show();
    // When the "break" file exists, the faked removal deletes the fake networksetup, so the
    // listing that should confirm the removal cannot run.
    Fixture::writeFile(work.filePath(u"break"_s), {});
    forgetUnused(view);

    // The removal command itself succeeded, yet the step counts as failed because no listing could
    // confirm it.
    EXPECT_TRUE(model.cleanupOutcome()->done.isEmpty());
    EXPECT_EQ(model.cleanupOutcome()->failed,
              QStringList{u"Forget 2 Wi-Fi networks: The Wi-Fi networks couldn't be listed to confirm their removal."_s});
}

TEST_F(WiFiPageRoad, AnEmptyListShowsOnlyItsCountAndLookAgain)
{
    remember({});
    WiFiNetworksView view(model);
    view.show();
    // The count label reads "Looking…" until the listing arrives; the same label later shows the
    // count.
    const QLabel *count = FindWidget::label(view, u"Looking…"_s);
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(waitFor([&] { return model.wifiNetworks().has_value(); }));
    EXPECT_EQ(count->text(), u"0 remembered"_s);
    // With nothing listed, the filter and Review are hidden, while Look Again and the date read
    // stay available.
    EXPECT_FALSE(view.filterField()->isVisibleTo(&view));
    EXPECT_FALSE(button(view, u"Review…"_s)->isVisibleTo(&view));
    EXPECT_TRUE(button(view, u"Look Again"_s)->isVisibleTo(&view));
    EXPECT_TRUE(button(view, u"Show Last Used…"_s)->isVisibleTo(&view));
}

TEST_F(WiFiPageRoad, ARefusedDateReadOffersTheButtonAgain)
{
    // This replaces the fixture's osascript with one that exits 1 and prints a user-cancel error.
    tools.fake(Tool::Osascript, {}, 1, u"execution error: User canceled. (-128)"_s);
    WiFiNetworksView view(model);
    view.show();
    ASSERT_TRUE(waitFor([&] { return model.wifiNetworks().has_value(); }));
    button(view, u"Show Last Used…"_s)->click();
    // The button is disabled while the read runs and enabled again after the failure, because no
    // dates were obtained.
    EXPECT_FALSE(button(view, u"Show Last Used…"_s)->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !model.isReadingWiFiDates(); }));
    EXPECT_TRUE(button(view, u"Show Last Used…"_s)->isEnabled());
    EXPECT_TRUE(button(view, u"Select Shown"_s)->isVisibleTo(&view));

    // With the filter hiding some, "Select Shown" adds the shown ones and "Select None" clears all.
    model.setWifiSelection({u"Home"_s});
    // The filter is case-insensitive, so "HOME" leaves only Home.
    view.filterField()->setText(u"HOME"_s);
    EXPECT_EQ(rowNames(view), QStringList{u"Home"_s});
    // "off" shows only Office. Home is hidden but stays selected.
    view.filterField()->setText(u"off"_s);
    button(view, u"Select Shown"_s)->click();
    EXPECT_EQ(model.wifiSelection(), (QSet<QString>{u"Home"_s, u"Office"_s}));
    button(view, u"Select None"_s)->click();
    EXPECT_TRUE(model.wifiSelection().isEmpty());
    // An empty selection disables Review.
    EXPECT_FALSE(button(view, u"Review…"_s)->isEnabled());
}

TEST_F(WiFiPageRoad, TheFirstVisitListsAndALaterOneStartsAfresh)
{
    {
        // The page lives inside this block so that it is destroyed before the second visit.
        std::unique_ptr<CleanupPage> page(WiFiPage::make(model));
        EXPECT_EQ(page->header()->title(), u"Wi-Fi Networks"_s);
        page->show();
        ASSERT_TRUE(waitFor([&] { return model.wifiNetworks().has_value(); }));
        auto *view = qobject_cast<WiFiNetworksView *>(page->content());
        ASSERT_NE(view, nullptr);
        // Ticking the first row (Home, as no dates were read) writes the selection to the model;
        // the filter and day changes exist only in the view.
        view->rows()->builtRows().first()->findChild<CheckRow *>()->setChecked(true);
        view->filterField()->setText(u"Ho"_s);
        view->setUnusedDays(730);
    }
    // The first visit made two networksetup calls, one for the hardware ports and one for the
    // listing.
    EXPECT_EQ(tools.calls(Tool::Networksetup).size(), 2);

    std::unique_ptr<CleanupPage> again(WiFiPage::make(model));
    again->show();
    QCoreApplication::processEvents();
    // No new calls: the second page reuses the model's listing instead of running networksetup
    // again.
    EXPECT_EQ(tools.calls(Tool::Networksetup).size(), 2);
    auto *view = qobject_cast<WiFiNetworksView *>(again->content());
    // View settings return to their defaults (empty filter, 180 days, oldest first), while the
    // model's selection survives and shows as ticked.
    EXPECT_TRUE(view->filterField()->text().isEmpty());
    EXPECT_EQ(view->unusedDays(), 180);
    EXPECT_TRUE(view->oldestFirst());
    EXPECT_EQ(model.wifiSelection(), QSet<QString>{u"Home"_s});
    EXPECT_TRUE(view->rows()->builtRows().first()->findChild<CheckRow *>()->isChecked());
}
