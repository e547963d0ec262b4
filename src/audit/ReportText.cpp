/*
 * Builds the plain-text report as a list of lines joined by line feeds. `make` writes the heading,
 * an optional line about the audit and a read-only note, then hands each section to
 * `appendSection`. `appendSection` writes a blank line, the upper-cased title, any about text,
 * link and flags, each finding through `appendFinding`, and the notes. `shownValue` and `itemText`
 * are also used by the PDF report, so both reports word values and items alike.
 */
#include "audit/ReportText.h"

#include "audit/AuditText.h"
#include "platform/AppInfo.h"
#include "platform/Text.h"

namespace {

using namespace Qt::StringLiterals;

// Findings and notes are indented by two blanks, and a finding's details by four.
const QString kFindingIndent = u"  "_s;
const QString kDetailIndent = u"    "_s;

// FullyEncoded percent-encodes spaces and non-ASCII characters, so the address stays one unbroken
// token in the text.
QString moreLine(const QUrl &url)
{
    return Text::fill(Text::tr("More: %@", "Followed by a web address"), {url.toString(QUrl::FullyEncoded)});
}

// A finding's line, then its path, every item, its about text and its link, each on its own line
// and in that order.
void appendFinding(QStringList &lines, const Finding &finding)
{
    lines << kFindingIndent + AuditText::label(finding.label) + u": "_s + ReportText::shownValue(finding);
    if (finding.path)
        lines << kDetailIndent + *finding.path;
    for (const ReportItem &item : finding.items)
        lines << kDetailIndent + ReportText::itemText(item);
    if (finding.about) {
        // The text is looked up first, and an empty result adds no line rather than a blank
        // indented one.
        if (const QString about = AuditText::text(*finding.about); !about.isEmpty())
            lines << kDetailIndent + about;
    }
    if (finding.url)
        lines << kDetailIndent + moreLine(*finding.url);
}

void appendSection(QStringList &lines, const ReportSection &section)
{
    // Becomes an empty line between sections once the lines are joined.
    lines << QString();
    // Translated first: the upper-cased heading is that of the translation. QString::toUpper is
    // the default Unicode mapping, whatever the user's locale.
    lines << AuditText::text(section.title).toUpper();
    if (section.about) {
        if (const QString about = AuditText::text(*section.about); !about.isEmpty())
            lines << about;
    }
    if (section.url)
        lines << moreLine(*section.url);
    // Each flag gets a "! " prefix so that it stands out from the findings.
    for (const QString &flag : section.flags)
        lines << u"! "_s + AuditText::text(flag);
    for (const Finding &finding : section.findings)
        appendFinding(lines, finding);
    // Notes come after all the findings, at the finding indent.
    for (const QString &note : section.notes)
        lines << kFindingIndent + AuditText::text(note);
}

} // namespace

namespace ReportText {

QString heading()
{
    // The %@ is filled with the product name from AppInfo.
    return Text::fill(Text::tr("%@ report", "The heading of a saved report"), {AppInfo::productName.toString()});
}

QString shownValue(const Finding &finding)
{
    // A blocked status replaces the value, whatever the value holds.
    if (finding.status == FindingStatus::blocked)
        return Text::tr("blocked, needs Full Disk Access");
    return AuditText::value(finding.value);
}

QString itemText(const ReportItem &item)
{
    // With a count of "3" and the text "file.txt", the result is "3  file.txt". An empty count
    // gives "file.txt" alone.
    const QString count = item.count();
    if (count.isEmpty())
        return item.text();
    return count + u"  "_s + item.text();
}

QString make(const QList<ReportSection> &sections, const std::optional<ReportMeta> &meta)
{
    QStringList lines;
    lines << heading();
    if (meta)
        lines << Text::fill(Text::tr("%@, macOS %@, user %@", "The audit's date, macOS version and user name"),
                            {meta->date, meta->macOS, meta->user});
    lines << Text::tr("Read-only audit. Nothing on this Mac was changed.");
    for (const ReportSection &section : sections)
        appendSection(lines, section);
    // Lines are joined with line feeds and one is added at the end. With no sections, the report
    // is the heading lines alone.
    return lines.join(u'\n') + u'\n';
}

} // namespace ReportText
