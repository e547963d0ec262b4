// The Word Search page over a real model. Set VELLUMARK_SCREENSHOT_DIR to keep its pictures
// (before, during and after a search, light and dark) for a look.
#include "fixtures/WindowFixture.h"
#include "pages/SearchResultCard.h"
#include "widgets/ClampedLabel.h"
#include "widgets/FigureText.h"
#include "pages/SearchResults.h"
#include "pages/SearchView.h"
#include "widgets/PageHeader.h"
#include "widgets/Theme.h"
#include "window/DetailPane.h"
#include "window/Sidebar.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Builds a finding with a fresh id whose value text counts its items, so three items give "3
// matches".
Finding finding(const QString &label, FindingStatus status, const QList<ReportItem> &items = {})
{
    Finding made;
    made.id = QUuid::createUuid();
    made.label = label;
    made.value = u"%1 matches"_s.arg(items.size());
    made.status = status;
    made.items = items;
    return made;
}

// A report item with a fresh id, the count placed before the text and the optional last field left
// unset.
ReportItem item(const QString &text, const QString &count = {})
{
    return ReportItem{QUuid::createUuid(), count, text, std::nullopt};
}

TEST(SearchResults, BlocksFollowThePlaceAndPeriodOfTheFilter)
{
    const QDateTime now = QDateTime::currentDateTime();
    const ReportItem recent = item(u"Recent https://a.com/"_s);
    const ReportItem old = item(u"Old https://b.org/"_s);
    const ReportItem undated = item(u"Undated"_s);
    // Only two items get dates, one day and 400 days old; the third has no entry in the map.
    const SearchResults::Dates dates{{recent.id(), now.addDays(-1)}, {old.id(), now.addDays(-400)}};
    // Four findings, one of each kind: found with three items, found with none, blocked, and
    // missing.
    const ReportSection history{u"Browsing history"_s, {}, {},
                                {finding(u"Chrome"_s, FindingStatus::found, {recent, old, undated}),
                                 finding(u"Safari"_s, FindingStatus::found),
                                 finding(u"Orion"_s, FindingStatus::blocked),
                                 finding(u"Firefox"_s, FindingStatus::missing)},
                                {}, {}};
    using Period = SearchFilter::Period;
    const struct
    {
        SearchFilter filter;
        QStringList labels;
        qsizetype chromeItems;
    } cases[] = {
        // No filter: every found or blocked finding, with or without items.
        {{}, {u"Chrome"_s, u"Safari"_s, u"Orion"_s}, 3},
        // An active filter drops the cards left without items.
        {{std::nullopt, Period::week}, {u"Chrome"_s}, 1},
        {{std::nullopt, Period::older}, {u"Chrome"_s}, 1},
        {{u"Browsing history"_s, Period::any}, {u"Chrome"_s}, 3},
    };
    // A missing finding never becomes a card. With the week period only the day-old item passes,
    // and with older only the 400-day one, so each case leaves one item and the undated one passes
    // neither. A place filter that names this section keeps all three.
    for (const auto &c : cases) {
        const QList<SearchResults::Card> cards = SearchResults::block(history, c.filter, dates, now);
        QStringList labels;
        for (const SearchResults::Card &card : cards)
            labels << card.finding.label;
        EXPECT_EQ(labels, c.labels);
        // The three-item finding comes first in every case, so its item count is read from the
        // first card.
        ASSERT_FALSE(cards.isEmpty());
        EXPECT_EQ(cards.first().items.size(), c.chromeItems);
    }
    // A filter naming another place does not match this section.
    EXPECT_FALSE(SearchResults::inPlace(history, {u"Downloads"_s, Period::any}));
    // With no dates known, a month period keeps no item, so every card goes, blocked ones too.
    EXPECT_TRUE(SearchResults::block(history, {std::nullopt, Period::month}, {}, now).isEmpty());
}

TEST(SearchResults, TextsAndSymbols)
{
    const QStringList terms{u"invoice"_s, u"report"_s};
    // While searching the summary names the terms without a count; after the search a zero count
    // reads "No matches", and one place is singular.
    EXPECT_EQ(SearchResults::summary(0, terms, true), u"Searching for \"invoice\", \"report\""_s);
    EXPECT_EQ(SearchResults::summary(0, terms, false), u"No matches for \"invoice\", \"report\""_s);
    EXPECT_EQ(SearchResults::summary(1, terms, false), u"Matches for \"invoice\", \"report\" in 1 place"_s);
    EXPECT_EQ(SearchResults::summary(2, terms, false), u"Matches for \"invoice\", \"report\" in 2 places"_s);
    EXPECT_EQ(SearchResults::ticked({u"b.org"_s}), u"1 site ticked: b.org"_s);
    // Ticked sites are sorted before joining, so "c.net" and "a.com" come out with "a.com" first.
    EXPECT_EQ(SearchResults::ticked({u"c.net"_s, u"a.com"_s}), u"2 sites ticked: a.com, c.net"_s);
    EXPECT_EQ(SearchResults::placeSymbol(u"Downloads"_s), u"arrow.down.circle"_s);
    // placeSymbol matches titles by exact case: a lowercase "downloads" falls back to the document
    // symbol.
    EXPECT_EQ(SearchResults::placeSymbol(u"downloads"_s), u"doc.text"_s);
    EXPECT_EQ(SearchResults::placeSymbol(u"File and folder names"_s), u"folder"_s);
}

// Two web results of one site and a file, in two places; one place where nothing matched.
const QString kSearch = uR"sh(
printf '%s\n' '{"t":"section","title":"Browsing history"}'
printf '%s\n' '{"t":"row","label":"Chrome (Default) history","value":"2 matches","status":"found"}'
printf '%s\n' '{"t":"item","count":"2025-03-01","text":"Example Domain https://www.example.com/"}'
printf '%s\n' '{"t":"item","count":"2025-03-02","text":"Example pricing https://example.com/pricing"}'
printf '%s\n' '{"t":"row","label":"Safari history","value":"locked","status":"blocked"}'
printf '%s\n' '{"t":"row","label":"Firefox history","value":"1 match","status":"found"}'
printf '%s\n' '{"t":"item","count":"2025-01-20","text":"A page with an example title so long that it cannot fit on three lines of the card, however wide the window is made: it goes on and on about examples of examples, lists every example it can think of, then every example of those, and ends only much later than anyone would read https://example.org/long"}'
if [ -e "$WORK/slow" ]; then while [ ! -e "$WORK/go" ]; do sleep 0.02; done; fi
printf '%s\n' '{"t":"section","title":"File and folder names"}'
printf '%s\n' '{"t":"row","label":"Documents","value":"1 match","status":"found"}'
printf '%s\n' '{"t":"item","count":"2025-02-11","text":"example-invoice.pdf","path":"'"$HOME"'/Documents/example-invoice.pdf"}'
printf '%s\n' '{"t":"section","title":"Downloads"}'
printf '%s\n' '{"t":"row","label":"Recorded downloads","value":"0","status":"missing"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":false}'
)sh"_s;

// Each test writes a PDF at the path of the Documents result and sets kSearch as the fixture's
// script. The script pauses after its first section while a file named slow exists in $WORK, until
// one named go appears; tests use release with those names to hold it and free it.
class SearchViewTest : public WindowFixture
{
protected:
    SearchViewTest()
    {
        Fixture::writeFile(home.path(u"Documents/example-invoice.pdf"_s), "%PDF");
        script(kSearch);
    }
    // A search has ended only when its task exists and has finished and the model no longer
    // reports searching.
    bool ended() { return model.searchTask() && model.searchTask()->isFinished() && !model.isSearching(); }
    // The results are laid out at most once a frame.
    static void settle(const SearchView &view)
    {
        // Waits until the view says its layout matches the model, instead of sleeping a fixed
        // time.
        EXPECT_TRUE(waitFor([&view] { return view.isCurrent(); }));
    }
};

TEST_F(SearchViewTest, ASearchFromTheFieldShowsPlacesCardsAndTicks)
{
    SearchView view(model);
    view.resize(760, 900);
    view.show();
    // The search button starts disabled; one letter still leaves it off, while "example" turns it
    // on.
    EXPECT_FALSE(view.searchButton()->isEnabled());
    view.field()->setText(u"e"_s);
    // setText alone does not emit textEdited, so the signal is sent by hand, as typing would send
    // it.
    Q_EMIT view.field()->textEdited(u"e"_s);
    EXPECT_FALSE(view.searchButton()->isEnabled());
    view.field()->setText(u"example"_s);
    Q_EMIT view.field()->textEdited(u"example"_s);
    ASSERT_TRUE(view.searchButton()->isEnabled());
    view.searchButton()->click();
    ASSERT_TRUE(waitFor([this] { return ended(); }));
    settle(view);

    EXPECT_FALSE(view.progressLine()->isVisible());
    EXPECT_TRUE(view.searchButton()->isVisible());
    EXPECT_EQ(view.summaryLabel()->text(), u"Matches for \"example\" in 3 places"_s);
    EXPECT_EQ(view.siteText()->fullText(), u"Tick web results to forget their sites everywhere: history, downloads, the download log and site icons."_s);
    // Chrome, the blocked Safari, Firefox and Documents.
    QStringList labels;
    for (SearchResultCard *card : view.cards())
        labels << card->finding().label;
    EXPECT_EQ(labels, (QStringList{u"Chrome (Default) history"_s, u"Safari history"_s, u"Firefox history"_s,
                                   u"Documents"_s}));

    // Two rows of one site share one tick; a row of another site keeps its own.
    const QList<SearchResultRow *> rows = view.resultRows();
    ASSERT_EQ(rows.size(), 4);
    ASSERT_TRUE(rows.at(0)->siteBox() && rows.at(1)->siteBox() && rows.at(2)->siteBox());
    EXPECT_EQ(rows.at(3)->siteBox(), nullptr);
    EXPECT_FALSE(view.forgetButton()->isEnabled());
    // Ticking one row puts its site in the model's selection, which ticks every row of that site;
    // forgetting needs a selection and an idle model.
    rows.at(0)->siteBox()->setChecked(true);
    EXPECT_EQ(model.searchSiteSelection(), QSet<QString>{u"example.com"_s});
    EXPECT_TRUE(rows.at(1)->siteBox()->isChecked());
    EXPECT_FALSE(rows.at(2)->siteBox()->isChecked());
    EXPECT_EQ(view.siteText()->fullText(), u"1 site ticked: example.com"_s);
    EXPECT_TRUE(view.forgetButton()->isEnabled());
    model.setIsRunning(true);
    EXPECT_FALSE(view.forgetButton()->isEnabled());
    model.setIsRunning(false);
    // Unticking either row of a site removes the site, so the other row is unticked too; the site
    // is then ticked again.
    rows.at(1)->siteBox()->setChecked(false);
    EXPECT_FALSE(rows.at(0)->siteBox()->isChecked());
    rows.at(0)->siteBox()->setChecked(true);

    // The places without matches fold open like a disclosure, not like a pressed button.
    ASSERT_TRUE(view.emptyToggle()->isVisible());
    EXPECT_EQ(view.emptyToggle()->text(), u"No matches in 1 other places"_s);
    EXPECT_FALSE(view.emptyRows().first()->isVisible());
    view.emptyToggle()->click();
    EXPECT_TRUE(view.emptyRows().first()->isVisible());
    EXPECT_EQ(view.emptyRows().first()->text(), u"Recorded downloads"_s);
    EXPECT_FALSE(view.emptyToggle()->isCheckable());
    EXPECT_FALSE(view.emptyToggle()->isDown());
    view.emptyToggle()->click();
    EXPECT_FALSE(view.emptyRows().first()->isVisible());

    // A filter hides the missing places and the cards without items of that period.
    EXPECT_TRUE(view.filterRow()->isVisible());
    EXPECT_FALSE(view.showAllButton()->isVisible());
    // The week filter leaves no card here and hides the toggle, while the site selection stays as
    // it was.
    model.setSearchFilter({std::nullopt, SearchFilter::Period::week});
    settle(view);
    EXPECT_TRUE(view.cards().isEmpty());
    EXPECT_FALSE(view.emptyToggle()->isVisible());
    EXPECT_EQ(model.searchSiteSelection(), QSet<QString>{u"example.com"_s});

    // "Show All" brings back every card and the places without matches.
    ASSERT_TRUE(view.showAllButton()->isVisible());
    view.showAllButton()->click();
    settle(view);
    // "Show All" resets the filter to its default value, so all four cards return.
    EXPECT_EQ(model.searchFilter(), SearchFilter());
    EXPECT_FALSE(view.showAllButton()->isVisible());
    EXPECT_EQ(view.cards().size(), 4);
    EXPECT_TRUE(view.emptyToggle()->isVisible());
}

// A text longer than three lines ends in an ellipsis within three lines; a count's digits all
// take one width, so a column of dates does not jitter.
TEST_F(SearchViewTest, RowsAndTheSiteLineCutLongTextsAndSetDigitsInCells)
{
    SearchView view(model);
    view.resize(560, 900);
    view.show();
    model.setSearchText(u"example"_s);
    model.startSearch();
    ASSERT_TRUE(waitFor([this] { return ended(); }));
    settle(view);
    const QList<SearchResultRow *> rows = view.resultRows();
    ASSERT_EQ(rows.size(), 4);
    // Each label keeps the full text; only the long row is cut, and its shown text, minus the
    // ellipsis, is a prefix of the full text, which also becomes its tooltip.
    for (SearchResultRow *row : rows) {
        ClampedLabel *text = row->textLabel();
        EXPECT_EQ(text->fullText(), row->item().text());
        const bool cut = text->fullText().startsWith(u"A page with"_s);
        EXPECT_EQ(text->text().endsWith(u"…"_s), cut) << text->text().toStdString();
        // The allowed height is three line spacings plus 2 pixels of slack.
        EXPECT_LE(text->height(), text->fontMetrics().lineSpacing() * 3 + 2);
        if (cut) {
            EXPECT_TRUE(text->fullText().startsWith(text->text().chopped(1)));
            EXPECT_EQ(text->toolTip(), text->fullText());
        }
        ASSERT_NE(row->countText(), nullptr);
        // The count cell shows the item's count, the date string from the script.
        EXPECT_EQ(row->countText()->text(), row->item().count());
    }

    // So many ticked sites that their line runs past two lines: it ends with an ellipsis there.
    QSet<QString> sites;
    // Forty site names make a selection line far longer than two lines at this width.
    for (int i = 0; i < 40; ++i)
        sites.insert(u"site-number-%1.example.com"_s.arg(i));
    model.setSearchSiteSelection(sites);
    ClampedLabel *line = view.siteText();
    // The cut can land after the next layout, so the test waits for the ellipsis to appear.
    ASSERT_TRUE(waitFor([line] { return line->text().endsWith(u"…"_s); })) << line->text().toStdString();
    // Sites are sorted as strings, so site-number-0 comes first.
    EXPECT_TRUE(line->fullText().startsWith(u"40 sites ticked: site-number-0.example.com, "_s));
    EXPECT_TRUE(line->fullText().startsWith(line->text().chopped(1)));
    EXPECT_LE(line->height(), line->fontMetrics().lineSpacing() * 2 + 2);
    EXPECT_EQ(line->toolTip(), line->fullText());

    // Two dates of equal length but different digits must measure the same width in the count
    // cell's font, which holds only if all digits share one width.
    FigureText narrow(u"2011-11-11"_s);
    FigureText wide(u"2088-08-08"_s);
    narrow.setFont(rows.first()->countText()->font());
    wide.setFont(rows.first()->countText()->font());
    EXPECT_EQ(narrow.sizeHint().width(), wide.sizeHint().width());
}

TEST_F(SearchViewTest, StoppingShowsTheMessageAndKeepsTheResults)
{
    // Only slow is released, and go is never made in this test, so the script waits after its
    // first section and the search can end only by being stopped.
    release(u"slow"_s);
    SearchView view(model);
    view.resize(760, 900);
    view.show();
    model.setSearchText(u"example"_s);
    model.startSearch();
    // The first section arrives while the script waits, so the view is checked mid-search.
    ASSERT_TRUE(waitFor([this] { return model.searchSections().size() == 1; }));
    settle(view);
    EXPECT_TRUE(view.stopButton()->isVisible());
    EXPECT_FALSE(view.field()->isEnabled());
    EXPECT_TRUE(view.progressLine()->isVisible());
    view.stopButton()->click();
    ASSERT_TRUE(waitFor([this] { return ended(); }));
    settle(view);
    EXPECT_EQ(view.errorLabel()->text(), u"Search stopped. The results so far are shown."_s);
    EXPECT_TRUE(view.errorLabel()->isVisible());
    // Only the first section's three cards, the blocked one among them, remain after the stop.
    EXPECT_EQ(view.cards().size(), 3);
}

// A search of 2,000 results in 40 cards of 50, in four places; every other item dated today.
QList<ReportSection> manyResults(SearchResults::Dates &dates)
{
    QList<ReportSection> sections;
    for (int place = 0; place < 4; ++place) {
        ReportSection section;
        section.title = u"Place %1"_s.arg(place);
        for (int card = 0; card < 10; ++card) {
            QList<ReportItem> items;
            for (int i = 0; i < 50; ++i) {
                // Sites cycle through seven hosts by i % 7 and counts through the days 01 to 28;
                // the even items, 25 per card, are dated now.
                items.append(item(u"Result %1.%2.%3 https://site-%4.example.com/"_s.arg(place).arg(card).arg(i).arg(i % 7),
                                  u"2025-03-%1"_s.arg(i % 28 + 1, 2, 10, QChar(u'0'))));
                if (i % 2 == 0)
                    dates.insert(items.last().id(), QDateTime::currentDateTime());
            }
            section.findings.append(finding(u"Card %1.%2"_s.arg(place).arg(card), FindingStatus::found, items));
        }
        sections.append(section);
    }
    return sections;
}

// The item rows the user sees, in order, scrolling from the top to the end of the page.
QList<ReportItem> scrollThrough(SearchView &view)
{
    QList<ReportItem> seen;
    QSet<QUuid> met;
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(0);
    for (;;) {
        // Events are processed first so that rows made for the new scroll position exist and are
        // placed.
        QCoreApplication::processEvents();
        // Row geometry is compared against a band that starts at the scroll value and is as tall
        // as the viewport.
        const QRect screen(0, bar->value(), view.viewport()->width(), view.viewport()->height());
        QList<SearchResultRow *> shown;
        for (SearchResultRow *row : view.resultRows()) {
            if (row->isVisible() && row->geometry().intersects(screen))
                shown.append(row);
        }
        // Sorting by y makes the seen order follow the screen rather than the row list; ids
        // already met are skipped because each half-page step overlaps the one before it.
        std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (SearchResultRow *row : std::as_const(shown)) {
            if (!met.contains(row->item().id())) {
                met.insert(row->item().id());
                seen.append(row->item());
            }
        }
        // Stops once the bar has reached its maximum; each step moves half a viewport.
        if (bar->value() >= bar->maximum())
            return seen;
        bar->setValue(bar->value() + view.viewport()->height() / 2);
    }
}

TEST_F(SearchViewTest, ScrollingShowsEveryOneOfThousandsOfResultsInOrder)
{
    SearchResults::Dates dates;
    const QList<ReportSection> sections = manyResults(dates);
    model.setSearchedTerms({u"result"_s});
    model.setSearchSections(sections);
    model.setSearchDates(dates);
    model.setSearchSiteSelection({u"site-3.example.com"_s});
    SearchView view(model);
    view.resize(760, 700);
    view.show();
    settle(view);
    // Rows are made as they come into view, not all at once.
    EXPECT_LT(view.resultRows().size(), 200);

    // Item ids in model order; with recentOnly, only the even items, the ones dated now.
    const auto expected = [&sections](bool recentOnly) {
        QList<QUuid> ids;
        for (const ReportSection &section : sections) {
            for (const Finding &finding : section.findings) {
                for (qsizetype i = 0; i < finding.items.size(); ++i) {
                    if (!recentOnly || i % 2 == 0)
                        ids.append(finding.items.at(i).id());
                }
            }
        }
        return ids;
    };
    const auto idsOf = [](const QList<ReportItem> &items) {
        QList<QUuid> ids;
        for (const ReportItem &each : items)
            ids.append(each.id());
        return ids;
    };
    // Each of the 2,000 items must be seen exactly once, in model order.
    const QList<ReportItem> seen = scrollThrough(view);
    EXPECT_EQ(idsOf(seen), expected(false));
    // A row made long after a tick shows it, and only rows of that site.
    for (SearchResultRow *row : view.resultRows())
        EXPECT_EQ(row->siteBox()->isChecked(), row->site() == u"site-3.example.com"_s);

    // A filter keeps the rows of what it still shows and drops only the others.
    QHash<QUuid, SearchResultRow *> before;
    for (SearchResultRow *row : view.resultRows())
        before.insert(row->item().id(), row);
    model.setSearchFilter({std::nullopt, SearchFilter::Period::week});
    settle(view);
    const QList<SearchResultRow *> after = view.resultRows();
    ASSERT_FALSE(after.isEmpty());
    for (SearchResultRow *row : after)
        EXPECT_EQ(before.value(row->item().id()), row);
    // The first card's value shows how many of its 50 items the week filter keeps: the 25 even
    // ones.
    EXPECT_EQ(view.cards().first()->valueText(), u"25 shown of 50 matches"_s);
    EXPECT_EQ(idsOf(scrollThrough(view)), expected(true));
}

// A search that grows batch by batch keeps the rows it has already made.
TEST_F(SearchViewTest, ANewBatchKeepsTheRowsMadeBefore)
{
    SearchResults::Dates dates;
    // One place with one card, first holding three of its items and then six, while the model says
    // the search is still running.
    QList<ReportSection> sections = manyResults(dates).mid(0, 1);
    ReportSection &first = sections.first();
    first.findings = first.findings.mid(0, 1);
    const QList<ReportItem> all = first.findings.first().items;
    first.findings.first().items = all.mid(0, 3);
    model.setIsSearching(true);
    model.setSearchSections(sections);
    SearchView view(model);
    view.resize(760, 900);
    view.show();
    settle(view);
    const QList<SearchResultRow *> rows = view.resultRows();
    ASSERT_EQ(rows.size(), 3);
    const int lastHeight = rows.last()->height();

    first.findings.first().items = all.mid(0, 6);
    model.setSearchSections(sections);
    settle(view);
    const QList<SearchResultRow *> grown = view.resultRows();
    ASSERT_EQ(grown.size(), 6);
    // The first three rows are the same objects after the batch, in the same order.
    EXPECT_EQ(grown.mid(0, 3), rows);
    // The row that ended the card no longer carries its bottom padding.
    EXPECT_LT(rows.last()->height(), lastHeight);
    EXPECT_EQ(grown.last()->height(), lastHeight);
}

class SearchScreenshots : public SearchViewTest
{
protected:
    // Motion is reduced so that the pictures do not catch animations midway; the destructor
    // restores motion and the light scheme for later tests.
    SearchScreenshots() { Theme::setReduceMotion(true); }
    ~SearchScreenshots() override
    {
        Theme::setReduceMotion(false);
        Theme::apply(Theme::Scheme::Light);
    }
    // Refreshes the sidebar and the detail pane at once, waits for the search page to settle and
    // for every visible header's badge to be fully opaque, then saves the window's picture as
    // name.png in folder.
    void shoot(MainWindow &window, const QString &name)
    {
        window.sidebar()->refreshNow();
        window.detail()->refreshNow();
        if (auto *page = qobject_cast<SearchView *>(window.detail()->currentPage()))
            settle(*page);
        for (PageHeader *header : window.findChildren<PageHeader *>()) {
            if (header->isVisible()) {
                EXPECT_TRUE(waitFor([header] { return header->badgeOpacity() >= 1.0; }));
            }
        }
        EXPECT_TRUE(window.grab().toImage().save(QDir(folder).filePath(name + u".png"_s))) << name.toStdString();
    }
    // The temporary folder is used only when VELLUMARK_SCREENSHOT_DIR is unset; it is declared
    // before folder because folder's initializer reads its path.
    QTemporaryDir fallback;
    QString folder = qEnvironmentVariableIsSet("VELLUMARK_SCREENSHOT_DIR")
                         ? qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR")
                         : fallback.path();
};

TEST_F(SearchScreenshots, BeforeDuringAndAfterASearch)
{
    QDir().mkpath(folder);
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        // Removing go and releasing slow makes each scheme's search pause after its first section,
        // so the "during" picture shows partial results.
        QFile::remove(work.filePath(u"go"_s));
        release(u"slow"_s);
        // A new model for each scheme, over the same defaults, with the search page selected.
        AuditModel fresh(defaults);
        fresh.setSelection(u"search"_s);
        MainWindow window(fresh);
        window.resize(window.minimumSize());
        window.show();
        fresh.setSearchText(u"example, invoice"_s);
        shoot(window, u"search-before"_s + suffix);
        ASSERT_NE(qobject_cast<SearchView *>(window.detail()->currentPage()), nullptr);

        fresh.startSearch();
        ASSERT_TRUE(waitFor([&] { return fresh.searchSections().size() == 1; }));
        shoot(window, u"search-during"_s + suffix);

        // Making go lets the script run to its end.
        release(u"go"_s);
        ASSERT_TRUE(waitFor([&] { return fresh.searchTask()->isFinished() && !fresh.isSearching(); }));
        fresh.setSearchSiteSelection({u"example.com"_s});
        shoot(window, u"search-after"_s + suffix);

        // The result rows themselves, with the places without matches open below them.
        auto *page = qobject_cast<SearchView *>(window.detail()->currentPage());
        ASSERT_NE(page, nullptr);
        page->emptyToggle()->click();
        // A larger window with the first row scrolled into view for the last picture.
        window.resize(window.minimumSize().width() + 200, window.minimumSize().height() + 150);
        page->scrollToRow(0);
        shoot(window, u"search-results"_s + suffix);
    }
}

} // namespace
