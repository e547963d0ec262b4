// The Word Search page over a real model. Set VELLUMARK_SCREENSHOT_DIR to keep its pictures
// (before, during and after a search, light and dark) for a look.
#include "fixtures/WindowFixture.h"
#include "pages/SearchResultCard.h"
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

using namespace Qt::StringLiterals;

namespace {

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
    const SearchResults::Dates dates{{recent.id(), now.addDays(-1)}, {old.id(), now.addDays(-400)}};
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
    for (const auto &c : cases) {
        const QList<SearchResults::Card> cards = SearchResults::block(history, c.filter, dates, now);
        QStringList labels;
        for (const SearchResults::Card &card : cards)
            labels << card.finding.label;
        EXPECT_EQ(labels, c.labels);
        ASSERT_FALSE(cards.isEmpty());
        EXPECT_EQ(cards.first().items.size(), c.chromeItems);
    }
    EXPECT_FALSE(SearchResults::inPlace(history, {u"Downloads"_s, Period::any}));
    EXPECT_TRUE(SearchResults::block(history, {std::nullopt, Period::month}, {}, now).isEmpty());
}

TEST(SearchResults, TextsAndSymbols)
{
    const QStringList terms{u"invoice"_s, u"report"_s};
    EXPECT_EQ(SearchResults::summary(0, terms, true), u"Searching for \"invoice\", \"report\""_s);
    EXPECT_EQ(SearchResults::summary(0, terms, false), u"No matches for \"invoice\", \"report\""_s);
    EXPECT_EQ(SearchResults::summary(1, terms, false), u"Matches for \"invoice\", \"report\" in 1 place"_s);
    EXPECT_EQ(SearchResults::summary(2, terms, false), u"Matches for \"invoice\", \"report\" in 2 places"_s);
    EXPECT_EQ(SearchResults::ticked({u"b.org"_s}), u"1 site ticked: b.org"_s);
    EXPECT_EQ(SearchResults::ticked({u"c.net"_s, u"a.com"_s}), u"2 sites ticked: a.com, c.net"_s);
    EXPECT_EQ(SearchResults::placeSymbol(u"Downloads"_s), u"arrow.down.circle"_s);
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
if [ -e "$WORK/slow" ]; then while [ ! -e "$WORK/go" ]; do sleep 0.02; done; fi
printf '%s\n' '{"t":"section","title":"File and folder names"}'
printf '%s\n' '{"t":"row","label":"Documents","value":"1 match","status":"found"}'
printf '%s\n' '{"t":"item","count":"2025-02-11","text":"example-invoice.pdf","path":"'"$HOME"'/Documents/example-invoice.pdf"}'
printf '%s\n' '{"t":"section","title":"Downloads"}'
printf '%s\n' '{"t":"row","label":"Recorded downloads","value":"0","status":"missing"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":false}'
)sh"_s;

class SearchViewTest : public WindowFixture
{
protected:
    SearchViewTest()
    {
        Fixture::writeFile(home.path(u"Documents/example-invoice.pdf"_s), "%PDF");
        script(kSearch);
    }
    bool ended() { return model.searchTask() && model.searchTask()->isFinished() && !model.isSearching(); }
    static void settle()
    {
        // The results are laid out at most once a frame: the layout's timer, started before, fires first.
        QCoreApplication::processEvents();
        ASSERT_TRUE(runTimersDueWithin(std::chrono::milliseconds(40)));
    }
};

TEST_F(SearchViewTest, ASearchFromTheFieldShowsPlacesCardsAndTicks)
{
    SearchView view(model);
    view.resize(760, 900);
    view.show();
    EXPECT_FALSE(view.searchButton()->isEnabled());
    view.field()->setText(u"e"_s);
    Q_EMIT view.field()->textEdited(u"e"_s);
    EXPECT_FALSE(view.searchButton()->isEnabled());
    view.field()->setText(u"example"_s);
    Q_EMIT view.field()->textEdited(u"example"_s);
    ASSERT_TRUE(view.searchButton()->isEnabled());
    view.searchButton()->click();
    ASSERT_TRUE(waitFor([this] { return ended(); }));
    settle();

    EXPECT_FALSE(view.progressLine()->isVisible());
    EXPECT_TRUE(view.searchButton()->isVisible());
    const QList<QLabel *> labels = view.results()->findChildren<QLabel *>();
    const auto shows = [&labels](const QString &text) {
        return std::any_of(labels.begin(), labels.end(), [&text](QLabel *label) { return label->text() == text; });
    };
    EXPECT_TRUE(shows(u"Matches for \"example\" in 2 places"_s));
    EXPECT_TRUE(shows(u"Tick web results to forget their sites everywhere: history, downloads, the download log and site icons."_s));
    // Chrome, the blocked Safari and Documents.
    ASSERT_EQ(view.cards().size(), 3);

    // Two rows of one site share one tick.
    const auto &boxes = view.cards().first()->siteBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_FALSE(view.forgetButton()->isEnabled());
    boxes.first().first->setChecked(true);
    EXPECT_EQ(model.searchSiteSelection(), QSet<QString>{u"example.com"_s});
    EXPECT_TRUE(boxes.last().first->isChecked());
    EXPECT_TRUE(shows(u"1 site ticked: example.com"_s));
    EXPECT_TRUE(view.forgetButton()->isEnabled());
    model.setIsRunning(true);
    EXPECT_FALSE(view.forgetButton()->isEnabled());
    model.setIsRunning(false);

    // A filter hides the missing places and the cards without items of that period.
    model.setSearchFilter({std::nullopt, SearchFilter::Period::week});
    settle();
    EXPECT_TRUE(view.cards().isEmpty());
    EXPECT_EQ(model.searchSiteSelection(), QSet<QString>{u"example.com"_s});
}

TEST_F(SearchViewTest, StoppingShowsTheMessageAndKeepsTheResults)
{
    release(u"slow"_s);
    SearchView view(model);
    view.show();
    model.setSearchText(u"example"_s);
    model.startSearch();
    ASSERT_TRUE(waitFor([this] { return model.searchSections().size() == 1; }));
    settle();
    EXPECT_TRUE(view.stopButton()->isVisible());
    EXPECT_FALSE(view.field()->isEnabled());
    EXPECT_TRUE(view.progressLine()->isVisible());
    view.stopButton()->click();
    ASSERT_TRUE(waitFor([this] { return ended(); }));
    settle();
    EXPECT_EQ(view.errorLabel()->text(), u"Search stopped. The results so far are shown."_s);
    EXPECT_TRUE(view.errorLabel()->isVisible());
    EXPECT_EQ(view.cards().size(), 2);
}

class SearchScreenshots : public SearchViewTest
{
protected:
    SearchScreenshots() { Theme::setReduceMotion(true); }
    ~SearchScreenshots() override
    {
        Theme::setReduceMotion(false);
        Theme::apply(Theme::Scheme::Light);
    }
    void shoot(MainWindow &window, const QString &name)
    {
        window.sidebar()->refreshNow();
        window.detail()->refreshNow();
        settle();
        for (PageHeader *header : window.findChildren<PageHeader *>()) {
            if (header->isVisible()) {
                EXPECT_TRUE(waitFor([header] { return header->badgeOpacity() >= 1.0; }));
            }
        }
        EXPECT_TRUE(window.grab().toImage().save(QDir(folder).filePath(name + u".png"_s))) << name.toStdString();
    }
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
        QFile::remove(work.filePath(u"go"_s));
        release(u"slow"_s);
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

        release(u"go"_s);
        ASSERT_TRUE(waitFor([&] { return fresh.searchTask()->isFinished() && !fresh.isSearching(); }));
        fresh.setSearchSiteSelection({u"example.com"_s});
        shoot(window, u"search-after"_s + suffix);
    }
}

} // namespace
