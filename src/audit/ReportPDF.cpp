/*
 * Builds the printable report as one HTML document and renders it to a PDF file. `html` joins the
 * style-sheet prefix, the heading, an optional line about the audit, an optional clean-up block
 * and one block per section, with every inserted text passed through `escaped`. `write` parses
 * that HTML into a QTextDocument and gives `ReportExport::save` a writer that paints the document
 * page by page onto a QPdfWriter over the device that save supplies. A failure inside the writer
 * reaches the caller as save's description.
 */
#include "audit/ReportPDF.h"

#include "audit/AuditText.h"
#include "audit/ReportExport.h"
#include "audit/ReportText.h"
#include "platform/DateStyle.h"
#include "platform/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

using namespace Qt::StringLiterals;

// The PDF lists at most this many items under a finding. A finding with 35 items shows its first
// 20. The plain-text report lists them all.
constexpr qsizetype kItemsShown = 20;
// Applied to all four sides, in points, through QPageLayout::Point.
constexpr qreal kMargin = 48;

// One CSS rule. The UTF-16 literals let the table below be constexpr.
struct Rule
{
    const char16_t *selector;
    const char16_t *declarations;
};

// Emitted in this order. A later rule adds to an earlier one for the same element: th takes its
// padding from "td, th" and its colour from "th".
constexpr Rule kStyleSheet[] = {
    {u"body", u"font-family: -apple-system, Helvetica; font-size: 10pt; color: #222;"},
    {u"h1", u"font-size: 18pt; margin-bottom: 2pt;"},
    {u"h2", u"font-size: 13pt; margin-top: 14pt; margin-bottom: 4pt;"},
    {u"p.meta, p.note", u"color: #666;"},
    {u"table", u"border-collapse: collapse; width: 100%;"},
    {u"td, th", u"text-align: left; vertical-align: top; padding: 2pt 6pt 2pt 0;"},
    {u"th", u"color: #666; font-weight: normal;"},
    {u"td.value", u"color: #444;"},
    {u".item", u"color: #666; font-size: 9pt;"},
};

// Ends with an open h1, so the caller must append the escaped heading and "</h1>". Each rule
// becomes one "selector { declarations }" line.
QString prefix()
{
    QString text = u"<html><head><meta charset=\"utf-8\"><style>\n"_s;
    for (const Rule &rule : kStyleSheet)
        text += QString::fromUtf16(rule.selector) + u" { "_s + QString::fromUtf16(rule.declarations) + u" }\n"_s;
    return text + u"</style></head><body>\n<h1>"_s;
}

// Escapes the text but not `opening`. The closing tag is always "</p>", so `opening` must be a p
// tag, with or without attributes.
QString paragraph(const QString &text, const QString &opening = u"<p>"_s)
{
    return opening + ReportPDF::escaped(text) + u"</p>"_s;
}

// The clean-up section: a heading with its date, a before-and-after table or a sentence, then the
// freed space, what was cleared, what was not, and a standing note.
QString cleanupBlock(const CleanupRecord &record)
{
    using ReportPDF::escaped;
    // The date is filled in before escaping, so the date text is escaped along with the translated
    // template.
    QString html = u"<br><h2>"_s
        + escaped(Text::fill(Text::tr("Clean-up – %@", "A heading, followed by the clean-up's date and time"),
                             {DateStyle::longWithTime(record.date)}))
        + u"</h2>"_s;
    // With no changes, a sentence takes the place of a table that would have only headings.
    if (record.changes.isEmpty()) {
        html += paragraph(Text::tr("The audit after the clean-up shows no change in the counts."));
    } else {
        html += u"<table><tr>"_s;
        // The three translated headings match the three cells that each change row writes below.
        for (const char *column : {"Where", "Before", "After"})
            html += u"<th>"_s + escaped(Text::tr(column, "A column heading in the before and after table")) + u"</th>"_s;
        html += u"</tr>"_s;
        for (const CleanupRecord::Change &change : record.changes) {
            // One row per change: the label with the section's text beneath it in the smaller
            // .item style, then the before and after values.
            html += u"<tr><td>"_s + escaped(AuditText::label(change.label)) + u"<br><span class=\"item\">"_s
                + escaped(AuditText::text(change.section)) + u"</span></td><td class=\"value\">"_s
                + escaped(AuditText::value(change.before)) + u"</td><td class=\"value\">"_s
                + escaped(AuditText::value(change.after)) + u"</td></tr>"_s;
        }
        html += u"</table>"_s;
    }
    // Only when the record carries a space value.
    if (record.space)
        html += paragraph(record.space->summary());
    // Cleared titles go through AuditText::label, while the failed entries below are joined as
    // they stand.
    if (!record.done.isEmpty()) {
        QStringList done;
        for (const QString &title : record.done)
            done << AuditText::label(title);
        html += paragraph(Text::fill(Text::tr("Cleared: %@.", "Followed by a list of what a clean-up cleared"),
                                     {done.join(u"; "_s)}));
    }
    if (!record.failed.isEmpty())
        html += paragraph(Text::fill(Text::tr("Not cleared: %@.", "Followed by a list of what a clean-up couldn't clear"),
                                     {record.failed.join(u"; "_s)}));
    // Added to every clean-up block, including one that changed nothing.
    html += paragraph(
        Text::tr("Files were moved to the Trash; database entries were removed after a backup, kept for a week."),
        u"<p class=\"note\">"_s);
    return html;
}

// A section as a heading and a two-column table. The label column takes 45% of the width, and item
// rows leave it empty so that they sit under the value.
QString sectionBlock(const ReportSection &section)
{
    using ReportPDF::escaped;
    QString html = u"<br><h2>"_s + escaped(AuditText::text(section.title)) + u"</h2><table>"_s;
    for (const Finding &finding : section.findings) {
        html += u"<tr><td width=\"45%\">"_s + escaped(AuditText::label(finding.label)) + u"</td><td class=\"value\">"_s
            + escaped(ReportText::shownValue(finding)) + u"</td></tr>"_s;
        // QList::first(n) needs n no larger than the list, hence the std::min. An empty list shows
        // no item rows.
        for (const ReportItem &item : finding.items.first(std::min(finding.items.size(), kItemsShown)))
            html += u"<tr><td></td><td class=\"item\">"_s + escaped(ReportText::itemText(item)) + u"</td></tr>"_s;
    }
    return html + u"</table>"_s;
}

// The user's paper: Letter where the US measurement system is used, A4 elsewhere.
QPageSize defaultPaper()
{
    // QLocale() is the default locale. Only the US system gets Letter; the UK imperial system is a
    // separate value and gets A4.
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

namespace ReportPDF {

// The ampersand must be replaced first. Otherwise the entities made for "<" and ">" would be
// escaped again, turning "<" into "&amp;lt;" instead of "&lt;". Quotes are left as they are; every
// use here puts the text inside element content.
QString escaped(const QString &text)
{
    QString result = text;
    result.replace(u'&', u"&amp;"_s);
    result.replace(u'<', u"&lt;"_s);
    result.replace(u'>', u"&gt;"_s);
    return result;
}

// Order in the document: heading, audit line, clean-up record, then the Audit heading with its
// note, then every section in the order given.
QString html(const QList<ReportSection> &sections, const std::optional<ReportMeta> &meta,
             const std::optional<CleanupRecord> &cleanup)
{
    QString html = prefix() + escaped(ReportText::heading()) + u"</h1>"_s;
    // The date, version and user fill the translated template, and the filled text is escaped as a
    // whole.
    if (meta)
        html += paragraph(Text::fill(Text::tr("Audit of %@, macOS %@, user %@", "The audit's date, macOS version and user name"),
                                     {meta->date, meta->macOS, meta->user}),
                          u"<p class=\"meta\">"_s);
    if (cleanup)
        html += cleanupBlock(*cleanup);
    html += u"<br><h2>"_s + escaped(Text::tr("Audit", "A heading in the PDF report")) + u"</h2>"_s
        + paragraph(Text::tr("Read-only. Counts, sizes and dates of the traces found."), u"<p class=\"note\">"_s);
    for (const ReportSection &section : sections)
        html += sectionBlock(section);
    return html + u"</body></html>"_s;
}

// Returns nullopt on success, or the description of the failure.
std::optional<QString> write(const QString &html, const QString &path)
{
    QTextDocument document;
    document.setHtml(html);
    // HTML that yields an empty document fails here, before save is called, so the file at `path`
    // is not touched.
    if (document.isEmpty())
        return ReportExport::genericWriteError();
    return ReportExport::save(path, [&document](QIODevice &device) -> std::optional<QString> {
        // The PDF is written straight into the device that save hands over.
        QPdfWriter pdf(&device);
        pdf.setPageSize(defaultPaper());
        pdf.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
        // Laid out for the PDF's resolution, as wide as the printable area, in pages as long as it.
        document.documentLayout()->setPaintDevice(&pdf);
        // The page margins are already set on the writer. The document's own default margin would
        // be added inside them.
        document.setDocumentMargin(0);
        // The printable rectangle in the writer's device pixels, which are the units the painter
        // uses on the PDF.
        const QSizeF page = pdf.pageLayout().paintRectPixels(pdf.resolution()).size();
        // Setting the page size makes the document break its content into pages of this height,
        // which is what pageCount then counts.
        document.setPageSize(page);
        QPainter painter;
        // A painter that cannot start on the writer ends the write with the generic error.
        if (!painter.begin(&pdf))
            return ReportExport::genericWriteError();
        // The writer starts with one page, so a new page is added only from the second on. Page n
        // shows the document slice from n × height to (n + 1) × height. With a height of 1000
        // pixels, page 1 draws y 1000 to 2000 at the top of its sheet.
        for (int number = 0; number < document.pageCount(); ++number) {
            if (number > 0)
                pdf.newPage();
            const QRectF shown(QPointF(0, number * page.height()), page);
            // Saving and restoring keeps each page's translation from adding to the previous ones.
            painter.save();
            painter.translate(0, -shown.top());
            document.drawContents(&painter, shown);
            painter.restore();
        }
        // end() reports whether the output could be finished. nullopt tells save that the content
        // is complete.
        if (!painter.end())
            return ReportExport::genericWriteError();
        return std::nullopt;
    });
}

} // namespace ReportPDF
