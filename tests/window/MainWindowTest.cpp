/*
 * Drives a MainWindow through the model that WindowFixture provides and checks what the sidebar,
 * toolbar, detail pane and banners show as that model changes. Audits run as shell scripts passed
 * to script(): each printf line emits one JSON record, and waitLine/release pause a running audit
 * at a named point so a test can look at the window mid-run. Because several views refresh on
 * request, tests call settle() before reading them. Selection is a string in the model: a fixed
 * page id, a section title, or nullopt, and the sidebar and detail pane follow it.
 */
#include "fixtures/WindowFixture.h"
#include "pages/AboutText.h"
#include "widgets/AuditingLabel.h"
#include "window/BannerStrip.h"
#include "window/DetailPane.h"
#include "window/EmptyStateView.h"
#include "pages/FindingCard.h"
#include "window/FullDiskAccessBanner.h"
#include "window/MainToolbar.h"
#include "pages/OverviewHeader.h"
#include "pages/OverviewRow.h"
#include "pages/OverviewView.h"
#include "pages/SectionDetailView.h"
#include "window/Sidebar.h"
#include "window/SidebarAccessory.h"
#include "window/SidebarLabel.h"
#include "pages/PageRegistry.h"
#include "pages/UnbuiltPageView.h"
#include "widgets/ClampedLabel.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StatTile.h"
#include "cleanup_ui/CleanupPage.h"
#include "widgets/SymbolLabel.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimeZone>
#include <QToolButton>

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using testing::ElementsAre;

namespace {

// Exact wording the error strip must show after Stop, compared whole so any change to the message
// is caught.
const QString kStopped = u"Audit stopped. The results so far are shown."_s;

// Two sections: Browsers with two found findings (one with extensions) and one missing; Mail with
// one blocked and one found finding.
const QString kReport = uR"sh(
printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Browser extensions"}'
printf '%s\n' '{"t":"about","text":"Extensions can see the pages you visit.","url":"https://help.example.com/ext"}'
printf '%s\n' '{"t":"flag","text":"Two extensions read every site."}'
printf '%s\n' '{"t":"row","label":"Chrome extensions","value":"2 extensions","status":"found"}'
printf '%s\n' '{"t":"loc","path":"'"$HOME"'/Library/Application Support/Google/Chrome/Default/Extensions"}'
printf '%s\n' '{"t":"item","count":"","text":"Grammar Helper (every site)"}'
printf '%s\n' '{"t":"item","count":"12","text":"Coupon Finder","path":"/tmp/coupon"}'
printf '%s\n' '{"t":"row","label":"Safari extensions","value":"1 extension","status":"found"}'
printf '%s\n' '{"t":"row","label":"Firefox extensions","value":"none","status":"missing"}'
printf '%s\n' '{"t":"note","text":"Extensions installed by your company are not listed."}'
printf '%s\n' '{"t":"section","title":"Mail and documents"}'
printf '%s\n' '{"t":"row","label":"Mail recents","value":"locked","status":"blocked"}'
printf '%s\n' '{"t":"row","label":"Recent documents","value":"40 items","status":"found"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":true}'
)sh"_s;

// One window per test, built on the fixture's model and shown at once so isVisible() and geometry
// checks see real layout.
class MainWindowTest : public WindowFixture
{
protected:
    // Showing here matters for checks that use isVisible() or widget geometry; isVisibleTo()
    // checks would pass on a hidden window too.
    MainWindowTest() : window(model) { window.show(); }

    Sidebar &sidebar() { return *window.sidebar(); }
    // Children of a sidebar group in order, by Sidebar::tag, so ElementsAre can check both
    // membership and order.
    QStringList rowTags(QTreeWidgetItem *group)
    {
        QStringList tags;
        for (int i = 0; i < group->childCount(); ++i)
            tags << Sidebar::tag(group->child(i));
        return tags;
    }
    // Uses the tag when an item has no text, so the untitled overview row reads "overview" while
    // group headings read by title: at launch this gives overview, Clean Up, Tools.
    QStringList topLevelTexts()
    {
        QStringList texts;
        for (int i = 0; i < sidebar().topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = sidebar().topLevelItem(i);
            texts << (item->text(0).isEmpty() ? Sidebar::tag(item) : item->text(0));
        }
        return texts;
    }
    // Casts the widget set in column 0 of a tag's item; null when the tag has no item or the
    // widget is another type, so callers assert before using it.
    template <typename Row>
    Row *rowWidget(const QString &tag)
    {
        QTreeWidgetItem *item = sidebar().itemForTag(tag);
        return item ? qobject_cast<Row *>(sidebar().itemWidget(item, 0)) : nullptr;
    }
    QString subtitle() { return window.toolbar()->subtitle()->text(); }
    // Null unless the detail pane's current page is exactly of type Page, which is how tests tell
    // which view is up.
    template <typename Page>
    Page *shownPage()
    {
        return qobject_cast<Page *>(window.detail()->currentPage());
    }
    // Forces the sidebar, detail pane and overview to rebuild now, so checks made right after a
    // model change or wait see the current state.
    void settle()
    {
        window.sidebar()->refreshNow();
        window.detail()->refreshNow();
        window.detail()->overview()->refreshNow();
    }

    // Declared in the derived class, the window is built after and destroyed before the fixture's
    // model it was given.
    MainWindow window;
};

TEST_F(MainWindowTest, AtLaunchShowsTheFixedRowsAndTheEmptyState)
{
    EXPECT_EQ(window.windowTitle(), u"Vellumark"_s);
    // Only the three fixed rows exist before any audit; auditGroup() stays null until one starts.
    EXPECT_THAT(topLevelTexts(), ElementsAre(u"overview"_s, u"Clean Up"_s, u"Tools"_s));
    EXPECT_THAT(rowTags(sidebar().topLevelItem(1)),
                ElementsAre(u"cleanup"_s, u"quick-clean"_s, u"leftovers"_s, u"remove-app"_s, u"wifi"_s,
                            u"addresses"_s, u"by-hand"_s, u"schedule"_s));
    EXPECT_THAT(rowTags(sidebar().topLevelItem(2)),
                ElementsAre(u"search"_s, u"privacy-settings"_s, u"photo-locations"_s, u"hand-over"_s));
    EXPECT_EQ(sidebar().auditGroup(), nullptr);
    // The overview row is current at launch even though no report exists yet.
    EXPECT_EQ(sidebar().currentItem(), sidebar().itemForTag(u"overview"_s));
    // Group headers can never be chosen.
    EXPECT_FALSE(sidebar().topLevelItem(1)->flags() & Qt::ItemIsSelectable);

    auto *empty = shownPage<EmptyStateView>();
    ASSERT_NE(empty, nullptr);
    // isVisibleTo() checks the button against its own page, independent of whether that page is on
    // screen.
    EXPECT_TRUE(empty->runButton()->isVisibleTo(empty));
    EXPECT_EQ(empty->runButton()->text(), u"Run Audit"_s);
    EXPECT_EQ(subtitle(), u"The audit only reads. Nothing changes until you choose what to clear."_s);
    EXPECT_FALSE(window.toolbar()->exportButton()->isEnabled());
    EXPECT_TRUE(window.toolbar()->runAction()->isVisible());
    EXPECT_FALSE(window.toolbar()->stopAction()->isVisible());

    // Without a report every selection but a page id shows the empty state.
    model.setSelection(std::nullopt);
    // Clearing the selection still shows the empty state rather than leaving the detail pane
    // blank.
    EXPECT_NE(shownPage<EmptyStateView>(), nullptr);
    model.setSelection(u"cleanup"_s);
    EXPECT_NE(shownPage<CleanupPage>(), nullptr);
    // A page not part of the program yet stands in with its name.
    for (const PageRegistry::Page &page : PageRegistry::all()) {
        if (page.group != PageRegistry::Group::None && !page.make) {
            model.setSelection(page.id.toString());
            EXPECT_NE(shownPage<UnbuiltPageView>(), nullptr);
            break;
        }
    }
}

TEST_F(MainWindowTest, SelectionFollowsTheModelBothWays)
{
    model.setSelection(u"wifi"_s);
    EXPECT_EQ(sidebar().currentItem(), sidebar().itemForTag(u"wifi"_s));
    EXPECT_TRUE(sidebar().currentItem()->isSelected());

    sidebar().setCurrentItem(sidebar().itemForTag(u"photo-locations"_s));
    EXPECT_EQ(model.selection(), u"photo-locations"_s);

    // A title no report contains clears the sidebar selection instead of leaving the previous row
    // marked.
    model.setSelection(u"a section no report has"_s);
    EXPECT_TRUE(sidebar().selectedItems().isEmpty());
}

TEST_F(MainWindowTest, HeadingsTakeNoClickAndArrowKeysStepOverThem)
{
    QTreeWidgetItem *cleanUpHeading = sidebar().topLevelItem(1);
    QTreeWidgetItem *toolsHeading = sidebar().topLevelItem(2);
    model.setSelection(u"wifi"_s);
    for (QTreeWidgetItem *heading : {cleanUpHeading, toolsHeading}) {
        // Clicks the middle of each heading with a full press and release, the press carrying
        // LeftButton in its button state and the release none, as a real click would.
        const QPointF at = sidebar().visualItemRect(heading).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, sidebar().viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sidebar().viewport(), &click);
        }
        // The model keeps the row chosen before the click, naming the heading in the failure
        // output.
        EXPECT_EQ(model.selection(), u"wifi"_s) << heading->text(0).toStdString();
        EXPECT_EQ(sidebar().currentItem(), sidebar().itemForTag(u"wifi"_s));
        EXPECT_TRUE(sidebar().currentItem()->isSelected());
    }

    // Each step starts from a selection, sends one key and names the row that must be selected
    // after. Down from schedule, the last Clean Up row, lands on search because the Tools heading
    // is skipped; Up and Home on overview stay put because it is first; End goes to the last
    // selectable row.
    const struct
    {
        const char *from;
        Qt::Key key;
        const char *to;
    } steps[] = {
        {"overview", Qt::Key_Down, "cleanup"},
        {"cleanup", Qt::Key_Up, "overview"},
        {"schedule", Qt::Key_Down, "search"},
        {"search", Qt::Key_Up, "schedule"},
        {"overview", Qt::Key_Up, "overview"},
        {"overview", Qt::Key_Home, "overview"},
        {"cleanup", Qt::Key_End, "hand-over"},
    };
    for (const auto &step : steps) {
        model.setSelection(QString::fromLatin1(step.from));
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
        QApplication::sendEvent(&sidebar(), &press);
        EXPECT_EQ(model.selection(), QString::fromLatin1(step.to)) << step.from << " " << step.key;
        // Exactly one row stays selected, so a heading never becomes selected alongside it.
        EXPECT_EQ(sidebar().selectedItems().size(), 1) << step.from << " " << step.key;
    }
}

TEST_F(MainWindowTest, BadgesCountLoadedListsAndHideWhenAbsentOrEmpty)
{
    // Reads the badge text of a fixed page row in the sidebar.
    const auto count = [this](const QString &tag) { return rowWidget<PageRow>(tag)->accessory()->countText(); };
    // No badge before the list is loaded, and none for an empty list either; only a non-empty list
    // shows its size.
    EXPECT_EQ(count(u"leftovers"_s), QString());
    model.setLeftovers(QList<Leftover>{});
    EXPECT_EQ(count(u"leftovers"_s), QString());
    // Three default-built entries; only the count reaches the badge.
    model.setLeftovers(QList<Leftover>(3));
    EXPECT_EQ(count(u"leftovers"_s), u"3"_s);

    model.setWifiNetworks(QStringList{u"Home"_s, u"Café"_s});
    EXPECT_EQ(count(u"wifi"_s), u"2"_s);
    // Setting the list back to nullopt removes the badge again.
    model.setWifiNetworks(std::nullopt);
    EXPECT_EQ(count(u"wifi"_s), QString());

    model.setRememberedAddresses(QList<RememberedAddress>(4));
    EXPECT_EQ(count(u"addresses"_s), u"4"_s);
    // A loaded list gives a count but no lock.
    EXPECT_FALSE(rowWidget<PageRow>(u"addresses"_s)->accessory()->isLocked());
}

TEST_F(MainWindowTest, DuringAnAuditTheTitleAuditingRowAndSectionsFollow)
{
    // The audit pauses at "first" until released, then emits one section, then pauses at "second"
    // before the last section and done.
    script(waitLine(u"first"_s) + uR"(
printf '%s\n' '{"t":"section","title":"Browser extensions"}'
printf '%s\n' '{"t":"row","label":"Chrome extensions","value":"2","status":"found"}'
)"_s + waitLine(u"second"_s) + uR"(
printf '%s\n' '{"t":"section","title":"Mail and documents"}'
printf '%s\n' '{"t":"done"}'
)"_s);
    // A stale section title, so the test can see the audit move the selection to the overview.
    model.setSelection(u"Some old section"_s);
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));

    EXPECT_EQ(window.windowTitle(), u"Audit"_s);
    // An audit that starts away from a page id shows the overview.
    EXPECT_EQ(model.selection(), u"overview"_s);
    EXPECT_EQ(subtitle(), u"Starting"_s);
    EXPECT_TRUE(window.toolbar()->stopAction()->isVisible());
    EXPECT_FALSE(window.toolbar()->runAction()->isVisible());
    EXPECT_FALSE(window.toolbar()->exportButton()->isEnabled());
    QTreeWidgetItem *audit = sidebar().auditGroup();
    ASSERT_NE(audit, nullptr);
    // While running, the audit group holds a single unselectable row carrying the auditing label.
    ASSERT_EQ(audit->childCount(), 1);
    EXPECT_FALSE(audit->child(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_NE(sidebar().itemWidget(audit->child(0), 0)->findChild<AuditingLabel *>(), nullptr);
    // Trying to make the auditing row current leaves the selection on the overview.
    sidebar().setCurrentItem(audit->child(0));
    EXPECT_EQ(model.selection(), u"overview"_s);
    auto *empty = shownPage<EmptyStateView>();
    ASSERT_NE(empty, nullptr);
    // Run is hidden on the empty state while an audit is already running.
    EXPECT_FALSE(empty->runButton()->isVisibleTo(empty));

    release(u"first"_s);
    ASSERT_TRUE(waitFor([this] { return model.sections().size() == 1; }));
    settle();
    EXPECT_THAT(rowTags(sidebar().auditGroup()), ElementsAre(u"Browser extensions"_s));
    EXPECT_EQ(subtitle(), u"Browser extensions"_s);
    EXPECT_NE(shownPage<OverviewView>(), nullptr);
    // The freed tile shows an ellipsis and the header takes no input until the audit ends.
    EXPECT_EQ(window.detail()->overview()->header()->freedTile()->value(), u"…"_s);
    EXPECT_FALSE(window.detail()->overview()->header()->takesInput());

    release(u"second"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    settle();
    EXPECT_EQ(window.windowTitle(), u"Vellumark"_s);
    // The second section is added after the first, keeping report order.
    EXPECT_THAT(rowTags(sidebar().auditGroup()), ElementsAre(u"Browser extensions"_s, u"Mail and documents"_s));
}

TEST_F(MainWindowTest, AfterTheAuditOverviewAndSectionPagesShowTheReport)
{
    script(kReport);
    // kReport's done line asks for Full Disk Access, which the banner check below relies on.
    audit();
    settle();

    EXPECT_EQ(subtitle(), u"Last run 2025-03-14 09:26, macOS 14.4"_s);
    EXPECT_TRUE(window.toolbar()->exportButton()->isEnabled());
    auto *overview = shownPage<OverviewView>();
    ASSERT_NE(overview, nullptr);
    // Three rows have status found (two in the first section, one in the second), so three places
    // with traces.
    EXPECT_EQ(overview->header()->placesTile()->value(), u"3"_s);
    EXPECT_EQ(overview->header()->placesTile()->caption(), u"places with traces"_s);
    EXPECT_NE(overview->header()->freeTile()->value(), u"…"_s);
    EXPECT_TRUE(overview->header()->takesInput());
    ASSERT_EQ(overview->sectionRows().size(), 2);
    // First section: two found and one missing row; second: one found and one blocked.
    EXPECT_EQ(overview->sectionRows().at(0)->detail(), u"2 with traces, 1 not present"_s);
    EXPECT_EQ(overview->sectionRows().at(1)->detail(), u"1 with traces, 1 blocked"_s);
    EXPECT_EQ(overview->sectionRows().at(1)->systemImage(), u"envelope"_s);
    // The first audit has nothing to compare with.
    EXPECT_FALSE(overview->changesSection()->isVisibleTo(overview));

    // Sidebar rows: traces counted, a lock where macOS refused.
    auto *browsers = rowWidget<SidebarRow>(u"Browser extensions"_s);
    auto *mail = rowWidget<SidebarRow>(u"Mail and documents"_s);
    ASSERT_TRUE(browsers && mail);
    // The badge counts found rows only: two for the first section, one for the second, which also
    // gets a lock and a tooltip counting its blocked row.
    EXPECT_EQ(browsers->accessory()->countText(), u"2"_s);
    EXPECT_FALSE(browsers->accessory()->isLocked());
    EXPECT_EQ(browsers->accessory()->toolTip(), QString());
    EXPECT_EQ(mail->accessory()->countText(), u"1"_s);
    EXPECT_TRUE(mail->accessory()->isLocked());
    EXPECT_EQ(mail->accessory()->toolTip(), u"1 blocked by macOS"_s);

    // The Full Disk Access banner shows once the audit met a refused place.
    BannerStrip *banners = window.detail()->banners();
    EXPECT_TRUE(banners->accessBanner()->isVisibleTo(banners));
    // Set Up only raises the model's flag; the sheet itself is not checked here.
    banners->accessBanner()->setUpButton()->click();
    EXPECT_TRUE(model.showAccessSetup());

    // A click on a section row opens that section's page.
    Q_EMIT overview->sectionRows().at(0)->clicked();
    EXPECT_EQ(model.selection(), u"Browser extensions"_s);
    EXPECT_EQ(sidebar().currentItem(), sidebar().itemForTag(u"Browser extensions"_s));
    auto *page = shownPage<SectionDetailView>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->flagRows().size(), 1);
    EXPECT_EQ(page->flagRows().first()->text(), u"Two extensions read every site."_s);
    // One card per row in the section, plus one flag and one note row from the report.
    ASSERT_EQ(page->cards().size(), 3);
    ASSERT_EQ(page->noteRows().size(), 1);
    FindingCard *chrome = page->cards().first();
    // The label shows the path with the home folder as ~, while the tooltip keeps the full path
    // under the fixture's home.
    EXPECT_EQ(chrome->pathLabel()->fullText(), u"~/Library/Application Support/Google/Chrome/Default/Extensions"_s);
    EXPECT_EQ(chrome->pathLabel()->toolTip(),
              home.path(u"Library/Application Support/Google/Chrome/Default/Extensions"_s));
    ASSERT_EQ(chrome->itemRows().size(), 2);
    ItemRow *grammar = chrome->itemRows().at(0);
    // The "(every site)" suffix becomes a badge and leaves the text; an empty count hides the
    // count label and a missing path hides the show button.
    EXPECT_EQ(grammar->fullText(), u"Grammar Helper"_s);
    EXPECT_FALSE(grammar->everySiteBadge()->isHidden());
    EXPECT_TRUE(grammar->countLabel()->isHidden());
    EXPECT_TRUE(grammar->showButton()->isHidden());
    // With a count and a path, both the count label and the show button appear.
    ItemRow *coupon = chrome->itemRows().at(1);
    EXPECT_EQ(coupon->fullText(), u"Coupon Finder"_s);
    EXPECT_TRUE(coupon->everySiteBadge()->isHidden());
    EXPECT_EQ(coupon->countLabel()->text(), u"12"_s);
    EXPECT_FALSE(coupon->showButton()->isHidden());
    // A finding without a path, items or explanation shows none of them.
    FindingCard *firefox = page->cards().at(2);
    EXPECT_TRUE(firefox->pathRow()->isHidden());
    EXPECT_TRUE(firefox->itemList()->isHidden());
    EXPECT_TRUE(firefox->about()->isHidden());
    EXPECT_EQ(firefox->valueLabel()->text(), u"none"_s);

    // The other section reuses the page, updated in place.
    model.setSelection(u"Mail and documents"_s);
    // Same pointer: switching sections refills the existing page instead of building a new one,
    // and clears flags and notes the new section lacks.
    EXPECT_EQ(shownPage<SectionDetailView>(), page);
    EXPECT_EQ(page->cards().size(), 2);
    EXPECT_TRUE(page->flagRows().isEmpty());
    EXPECT_TRUE(page->noteRows().isEmpty());
}

TEST_F(MainWindowTest, ChangesSinceTheLastAuditShowTwelveAndCountTheRest)
{
    // The second audit differs from the first in 14 findings.
    QString first = u"printf '%s\\n' '{\"t\":\"section\",\"title\":\"Recent items\"}'\n"_s
                    u"printf '%s\\n' '{\"t\":\"row\",\"label\":\"Base\",\"value\":\"1\",\"status\":\"found\"}'\n"_s;
    QString second = first;
    for (int i = 0; i < 14; ++i) {
        second += u"printf '%s\\n' '{\"t\":\"row\",\"label\":\"List %1\",\"value\":\"3 items\",\"status\":\"found\"}'\n"_s
                      .arg(i);
    }
    const QString done = u"printf '%s\\n' '{\"t\":\"done\"}'\n"_s;
    // Two audits in a row, so the second has an earlier report to compare against.
    script(first + done);
    audit();
    script(second + done);
    audit();
    settle();

    OverviewView *overview = window.detail()->overview();
    ASSERT_EQ(model.changesSinceLast().size(), 14);
    EXPECT_TRUE(overview->changesSection()->isVisibleTo(overview));
    // The abbreviated date style with the time, whatever the locale's short format.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    model.setLastAuditDate(QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc()));
    EXPECT_THAT(overview->changesTitle()->text().toStdString(),
                testing::MatchesRegex("Since your last audit, Mar 1[45], 2025 [0-9]+:[0-9]+.*"));
    QLocale::setDefault(before);
    // Of 14 changes only 12 rows are shown and the other 2 are counted in the line below.
    EXPECT_EQ(overview->changeRows().size(), 12);
    EXPECT_FALSE(overview->nothingChanged()->isVisibleTo(overview));
    EXPECT_EQ(overview->moreChanges()->text(), u"And 2 more changes."_s);
    EXPECT_EQ(overview->changeRows().first()->systemImage(), u"plus.circle.fill"_s);
    // A change row's detail starts with its section title before ": ".
    EXPECT_EQ(overview->changeRows().first()->detail().section(u": "_s, 0, 0), u"Recent items"_s);
    Q_EMIT overview->changeRows().first()->clicked();
    EXPECT_EQ(model.selection(), u"Recent items"_s);

    // The same report again: nothing changed.
    audit();
    settle();
    EXPECT_TRUE(overview->changeRows().isEmpty());
    EXPECT_FALSE(overview->nothingChanged()->isHidden());
    EXPECT_TRUE(overview->moreChanges()->isHidden());
}

TEST_F(MainWindowTest, StopKeepsThePartialReportAndSaysSo)
{
    // The "never" pause is never released, so the audit can only end through Stop.
    script(uR"(
printf '%s\n' '{"t":"section","title":"Browser extensions"}'
printf '%s\n' '{"t":"row","label":"Chrome extensions","value":"2","status":"found"}'
)"_s + waitLine(u"never"_s));
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.sections().size() == 1; }));
    window.toolbar()->stopAction()->trigger();
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    settle();

    BannerStrip *banners = window.detail()->banners();
    EXPECT_TRUE(banners->errorStrip()->isVisibleTo(banners));
    // Plain text, so the message is never read as markup.
    EXPECT_EQ(banners->errorText()->text(), kStopped);
    EXPECT_EQ(banners->errorText()->textFormat(), Qt::PlainText);
    // Sections received before Stop stay in the sidebar and can still be exported.
    EXPECT_THAT(rowTags(sidebar().auditGroup()), ElementsAre(u"Browser extensions"_s));
    EXPECT_TRUE(window.toolbar()->exportButton()->isEnabled());
    EXPECT_TRUE(window.toolbar()->runAction()->isVisible());
}

TEST_F(MainWindowTest, AnAuditWithoutSectionsLeavesNoAuditGroup)
{
    // The audit waits at "go" and then finishes without any section.
    script(waitLine(u"go"_s) + uR"(printf '%s\n' '{"t":"done"}')"_s);
    model.start();
    ASSERT_TRUE(waitFor([this] { return model.isRunning(); }));
    // While running the audit group exists for its auditing row; it is removed when the finished
    // report has no sections.
    EXPECT_NE(sidebar().auditGroup(), nullptr);
    release(u"go"_s);
    ASSERT_TRUE(waitFor([this] { return !model.isRunning(); }));
    EXPECT_EQ(sidebar().auditGroup(), nullptr);
    EXPECT_NE(shownPage<EmptyStateView>(), nullptr);
}

// A page id selected before the run is kept; only non-page selections move to the overview.
TEST_F(MainWindowTest, StartingOnAPageKeepsThePage)
{
    script(uR"(printf '%s\n' '{"t":"done"}')"_s);
    model.setSelection(u"wifi"_s);
    audit();
    EXPECT_EQ(model.selection(), u"wifi"_s);
}

TEST_F(MainWindowTest, AtTheSmallestSizeEveryPageShowsEveryToolbarButton)
{
    window.resize(window.minimumSize());
    // The content below the toolbar is what can't be made smaller.
    ASSERT_TRUE(waitFor([this] { return window.centralWidget()->size() == QSize(860, 540); }));
    MainToolbar *bar = window.toolbar();
    // Every registered page is selected in turn, and processEvents lets the toolbar lay out its
    // actions for that page before they are checked.
    for (const PageRegistry::Page &page : PageRegistry::all()) {
        model.setSelection(page.id.toString());
        settle();
        QCoreApplication::processEvents();
        for (QAction *item : bar->actions()) {
            QWidget *widget = bar->widgetForAction(item);
            // Skips hidden actions, actions without a widget, and the subtitle, which is checked
            // separately below.
            if (!item->isVisible() || !widget || widget == bar->subtitle())
                continue;
            // A button the bar had no room for is hidden and listed behind its chevron instead.
            EXPECT_TRUE(widget->isVisible()) << page.id.toString().toStdString() << ": " << widget->metaObject()->className();
            // Each visible button must lie wholly inside the toolbar.
            EXPECT_TRUE(bar->rect().contains(widget->geometry())) << page.id.toString().toStdString();
        }
        const QRect subtitle = bar->subtitle()->geometry();
        EXPECT_TRUE(bar->rect().contains(subtitle)) << page.id.toString().toStdString();
    }
}

TEST_F(MainWindowTest, AccessBannerHidesWhileAnAuditRuns)
{
    BannerStrip *banners = window.detail()->banners();
    // The flags are set directly on the model, with no audit script.
    model.setNeedsFullDiskAccess(true);
    EXPECT_TRUE(banners->accessBanner()->isVisibleTo(banners));
    model.setIsRunning(true);
    EXPECT_FALSE(banners->accessBanner()->isVisibleTo(banners));
    model.setIsRunning(false);
    EXPECT_TRUE(banners->accessBanner()->isVisibleTo(banners));
    // Toggling the running flag alone never shows the error strip.
    EXPECT_FALSE(banners->errorStrip()->isVisibleTo(banners));
}

} // namespace
