/*
 * Table-driven tests for the small pure rules behind the main window: which page a sidebar
 * selection opens, the window's title and subtitle, how report paths and extension names are
 * shown, the link title in the About text, and the overview's section summaries and change looks.
 * Each case is fed to the function under test, and where a table is used, the case's input is
 * streamed after EXPECT_EQ so a failing row names itself. The section helper builds reports
 * directly, without running an audit.
 */
#include "pages/AboutText.h"
#include "window/DetailRoute.h"
#include "pages/OverviewView.h"
#include "pages/ReportDisplay.h"
#include "window/WindowText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a report section with the given title and one finding per status. Every finding gets a
// fresh UUID and the same placeholder text, so only the status differs, which is all the summary
// test counts.
ReportSection section(const QString &title, QList<FindingStatus> statuses = {})
{
    ReportSection result{title, {}, {}, {}, {}, {}};
    for (FindingStatus status : statuses)
        result.findings.append(Finding{QUuid::createUuid(), u"x"_s, {}, status, {}, {}, {}, {}, {}});
    return result;
}

TEST(DetailRouteTest, SelectionPicksThePage)
{
    using namespace DetailRoute;
    // Two sections share the title Browsers so the first-wins rule can be checked, and the
    // lowercase wifi title collides with a page id.
    const QList<ReportSection> report{section(u"Browsers"_s), section(u"Safari"_s), section(u"Browsers"_s),
                                      section(u"wifi"_s)};
    struct Case
    {
        std::optional<QString> selection;
        QList<ReportSection> sections;
        Route expected;
    };
    // With no sections, page ids still open their page and everything else gives Empty. With
    // sections, page ids still win, an exact title gives its index, and anything else falls back
    // to Overview, including overview, no selection, an unknown title and a title that differs
    // only in case.
    const Case cases[] = {
        {u"overview"_s, {}, Empty{}},
        {std::nullopt, {}, Empty{}},
        {u"cleanup"_s, {}, Page{u"cleanup"_s}},
        {u"hand-over"_s, report, Page{u"hand-over"_s}},
        // A section titled like a page id still opens the page.
        {u"wifi"_s, report, Page{u"wifi"_s}},
        {u"Safari"_s, report, Section{1}},
        // Of two sections with one title the first wins.
        {u"Browsers"_s, report, Section{0}},
        {u"overview"_s, report, Overview{}},
        {std::nullopt, report, Overview{}},
        // A title from an earlier report, and the untranslated comparison.
        {u"Mail"_s, report, Overview{}},
        {u"safari"_s, report, Overview{}},
        {u"Safari"_s, {}, Empty{}},
    };
    // The selection is streamed on failure, with (none) for the nullopt rows.
    for (const Case &c : cases)
        EXPECT_EQ(route(c.selection, c.sections), c.expected) << c.selection.value_or(u"(none)"_s).toStdString();
}

TEST(WindowTextTest, SubtitleFollowsTheAudit)
{
    const ReportMeta meta{u"2025-03-14 09:26"_s, u"14.4"_s, u"ann"_s};
    // While running, the status text is shown as given, whether or not an earlier report exists.
    EXPECT_EQ(WindowText::subtitle(true, u"Browsers"_s, meta), u"Browsers"_s);
    EXPECT_EQ(WindowText::subtitle(true, u"Starting"_s, std::nullopt), u"Starting"_s);
    // Idle with no report, a fixed line replaces the status text, which is ignored.
    EXPECT_EQ(WindowText::subtitle(false, u"Browsers"_s, std::nullopt),
              u"The audit only reads. Nothing changes until you choose what to clear."_s);
    // Idle with a report, the date and system version fill the template, and the user field is not
    // shown.
    EXPECT_EQ(WindowText::subtitle(false, {}, meta), u"Last run 2025-03-14 09:26, macOS 14.4"_s);
    // Empty fields leave the punctuation in place rather than dropping the parts.
    EXPECT_EQ(WindowText::subtitle(false, {}, ReportMeta{{}, {}, {}}), u"Last run , macOS "_s);
    // Outside text is inserted, never read as a format.
    EXPECT_EQ(WindowText::subtitle(false, {}, ReportMeta{u"%@ %lld"_s, u"%1$@"_s, {}}),
              u"Last run %@ %lld, macOS %1$@"_s);
    // The title is Audit while running and the program's name when idle.
    EXPECT_EQ(WindowText::title(true), u"Audit"_s);
    EXPECT_EQ(WindowText::title(false), u"Vellumark"_s);
}

TEST(ReportDisplayTest, HomeIsShortenedOnlyForItselfAndBelow)
{
    struct Case
    {
        QString path;
        QString home;
        QString shown;
    };
    // Home becomes ~ only when the path equals it or continues with a slash right after it. A
    // trailing slash on home is tolerated, and an empty home or empty path leaves the path as it
    // is.
    const Case cases[] = {
        {u"/Users/ann/Library/Safari/History.db"_s, u"/Users/ann"_s, u"~/Library/Safari/History.db"_s},
        {u"/Users/ann"_s, u"/Users/ann"_s, u"~"_s},
        {u"/Users/ann/"_s, u"/Users/ann"_s, u"~/"_s},
        {u"/Library/Caches"_s, u"/Users/ann"_s, u"/Library/Caches"_s},
        // Another user whose name begins like ours keeps the whole path.
        {u"/Users/alice/x"_s, u"/Users/al"_s, u"/Users/alice/x"_s},
        {u"/Users/ann/x"_s, u"/Users/ann/"_s, u"~/x"_s},
        {u"/Users/ann/x"_s, u""_s, u"/Users/ann/x"_s},
        {u""_s, u"/Users/ann"_s, u""_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportDisplay::displayPath(c.path, c.home), c.shown) << c.path.toStdString();
}

TEST(ReportDisplayTest, EverySiteOnlyAtTheVeryEnd)
{
    struct Case
    {
        QString text;
        std::optional<QString> name;
    };
    // Only an exact lowercase " (every site)" at the very end counts, and the text before it is
    // returned even when empty. Other case, a missing space, trailing text or a trailing space all
    // give no name.
    const Case cases[] = {
        {u"Grammar Helper (every site)"_s, u"Grammar Helper"_s},
        {u" (every site)"_s, u""_s},
        {u"Grammar Helper (Every Site)"_s, std::nullopt},
        {u"Grammar Helper (every site) v2"_s, std::nullopt},
        {u"Grammar Helper(every site)"_s, std::nullopt},
        {u"Grammar Helper (every site) "_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportDisplay::everySiteName(c.text), c.name) << c.text.toStdString();
}

TEST(AboutTextTest, LinkTitleNamesTheHost)
{
    struct Case
    {
        QString url;
        QString title;
    };
    // The host is shown as it appears in the URL, with punycode left encoded. URLs with no host,
    // such as mailto and file, get the generic wording.
    const Case cases[] = {
        {u"https://support.example.com/kb/123?x=1"_s, u"Read more on support.example.com"_s},
        {u"https://www.example.org"_s, u"Read more on www.example.org"_s},
        {u"https://xn--bcher-kva.example/"_s, u"Read more on xn--bcher-kva.example"_s},
        {u"mailto:ann@example.com"_s, u"Read more on the web"_s},
        {u"file:///Users/ann/readme.html"_s, u"Read more on the web"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AboutText::linkTitle(QUrl(c.url)), c.title) << c.url.toStdString();
}

TEST(OverviewTextTest, SectionSummary)
{
    using enum FindingStatus;
    struct Case
    {
        QList<FindingStatus> statuses;
        QString summary;
    };
    // Counts appear in a fixed order, traces, then blocked, then not present, and zero counts are
    // left out. An empty section reads Nothing checked.
    const Case cases[] = {
        {{}, u"Nothing checked"_s},
        {{found, found, missing, missing, missing}, u"2 with traces, 3 not present"_s},
        {{blocked, blocked}, u"2 blocked"_s},
        {{blocked, missing, missing}, u"1 blocked, 2 not present"_s},
        {{found, blocked, missing}, u"1 with traces, 1 blocked, 1 not present"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OverviewView::summary(section(u"S"_s, c.statuses)), c.summary);
}

TEST(OverviewTextTest, ChangeKindsShareLooksByDirection)
{
    using Kind = AuditChange::Kind;
    // Kinds that point the same way share an icon: grew with more, and fewer with shrank. Growth
    // is orange, while shrinking and disappearing are green.
    EXPECT_EQ(OverviewView::look(Kind::grew).symbol, OverviewView::look(Kind::more).symbol);
    EXPECT_EQ(OverviewView::look(Kind::grew).color, Theme::Color::Orange);
    EXPECT_EQ(OverviewView::look(Kind::fewer).symbol, OverviewView::look(Kind::shrank).symbol);
    EXPECT_EQ(OverviewView::look(Kind::shrank).color, Theme::Color::Green);
    EXPECT_EQ(OverviewView::look(Kind::appeared).symbol, u"plus.circle.fill");
    EXPECT_EQ(OverviewView::look(Kind::gone).color, Theme::Color::Green);
}

} // namespace
