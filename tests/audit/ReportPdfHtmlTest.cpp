/*
 * Checks the HTML that ReportPDF::html builds from the golden report and the fixture clean-up
 * record. It covers the fixed page head and audit heading, single escaping of report texts and the
 * cap of twenty items. It also checks the clean-up block that precedes the audit. Each html() call
 * rebuilds the report from the golden file.
 */
#include "ReportFixture.h"
#include "audit/ReportPDF.h"

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using testing::HasSubstr;
using testing::Not;

namespace {

std::string html(const std::optional<CleanupRecord> &cleanup = std::nullopt)
{
    const ReportBuilder report = ReportFixture::report();
    return ReportPDF::html(report.sections, report.meta, cleanup).toStdString();
}

TEST(ReportPdfHtmlTest, EmptyReportIsTheTitleAndTheAuditHeading)
{
    // No sections, no meta and no clean-up still give the whole page shell, so the start and end
    // strings pin the opening of the style block and the closing audit note.
    const QString document = ReportPDF::html({}, std::nullopt, std::nullopt);
    EXPECT_TRUE(document.startsWith(u"<html><head><meta charset=\"utf-8\"><style>\nbody { font-family: -apple-system, Helvetica; font-size: 10pt; color: #222; }\n"_s));
    EXPECT_TRUE(document.endsWith(
        u"</style></head><body>\n<h1>Vellumark report</h1><br><h2>Audit</h2>"
        "<p class=\"note\">Read-only. Counts, sizes and dates of the traces found.</p></body></html>"_s));
}

TEST(ReportPdfHtmlTest, ReportTextsAreEscapedOnce)
{
    EXPECT_THAT(html(), HasSubstr("<td width=\"45%\">Tom &amp; Jerry &lt;home&gt;</td><td class=\"value\">12 visits</td></tr>"));
    EXPECT_THAT(html(), HasSubstr("<td class=\"item\">A &amp; B &lt;shop&gt;</td>"));
    // A text escaped twice would show "&amp;amp;", which must appear nowhere.
    EXPECT_THAT(html(), Not(HasSubstr("&amp;amp;")));
}

TEST(ReportPdfHtmlTest, FindingsShowTheirValuesAndAtMostTwentyItems)
{
    EXPECT_THAT(html(), HasSubstr("<td class=\"item\">20  site20.example</td>"));
    // Items are listed up to the twentieth; the twenty-first site in the golden report must be
    // dropped.
    EXPECT_THAT(html(), Not(HasSubstr("site21.example")));
    EXPECT_THAT(html(), HasSubstr("<td class=\"item\">312  news.example.com</td>"));
    EXPECT_THAT(html(), HasSubstr("Firefox history</td><td class=\"value\">blocked, needs Full Disk Access</td>"));
    // The empty section still gives its table.
    EXPECT_THAT(html(), HasSubstr("<br><h2>Recent items</h2><table></table></body></html>"));
    // What only the text report carries.
    EXPECT_THAT(html(), Not(HasSubstr("Private windows")));
    EXPECT_THAT(html(), Not(HasSubstr("History.db")));
}

TEST(ReportPdfHtmlTest, CleanUpBlockComesBeforeTheAudit)
{
    // The previous default locale is saved and put back right after building, before any
    // expectation runs, so the US date format cannot leak into later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string document = html(ReportFixture::cleanup());
    QLocale::setDefault(before);
    // The long date style: no weekday.
    EXPECT_THAT(document, HasSubstr("<h2>Clean-up – March 14, 2025 "));
    // The audit's meta line comes first and then the clean-up heading; in each changes row the
    // label leads and the section title follows in a smaller span.
    EXPECT_THAT(document, HasSubstr("<p class=\"meta\">Audit of 2025-03-14 09:26:53, macOS 14.4.1, user ann</p><br><h2>Clean-up"));
    EXPECT_THAT(document, HasSubstr("<table><tr><th>Where</th><th>Before</th><th>After</th></tr>"
                                    "<tr><td>Safari history<br><span class=\"item\">Browser history</span></td>"
                                    "<td class=\"value\">4,000 visits</td><td class=\"value\">1,204 visits</td></tr>"));
    EXPECT_THAT(document, HasSubstr("<td>Cookies &amp; &lt;caches&gt;<br>"));
    EXPECT_THAT(document, HasSubstr("<p>Free space went from 1 GB to 1.5 GB. 250 MB was moved to the Trash, and is freed when the Trash is emptied.</p>"
                                    "<p>Cleared: Safari history.</p><p>Not cleared: Chrome cookies: Chrome is open.</p>"
                                    "<p class=\"note\">Files were moved to the Trash; database entries were removed after a backup, kept for a week.</p>"
                                    "<br><h2>Audit</h2>"));
}

TEST(ReportPdfHtmlTest, CleanUpWithoutChangesSaysSo)
{
    // Emptying the changes and the space leaves the sentence that nothing changed in place of the
    // table, and clearing the failed list drops the "Not cleared" paragraph.
    CleanupRecord record = ReportFixture::cleanup();
    record.changes.clear();
    record.space.reset();
    record.failed.clear();
    const std::string document = html(record);
    EXPECT_THAT(document, HasSubstr("</h2><p>The audit after the clean-up shows no change in the counts.</p><p>Cleared: Safari history.</p><p class=\"note\">"));
    EXPECT_THAT(document, Not(HasSubstr("<th>")));
}

} // namespace
