/*
 * Folds decoded report lines into a ReportBuilder and compares a text rendering of its state with
 * expected text. FoldsRecordsByPosition covers how each record type attaches to the last section
 * or finding. The other tests check found and blocked counts, distinct identities, that copied
 * section lists stay apart from the builder, and that taking copies at any rhythm leaves both the
 * fold and its identities unchanged. describe, ids and fold are shared by all tests, and fold
 * expects every line it gets to decode.
 */
#include "report/Report.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QString shown(const std::optional<QString> &text)
{
    // A present text is quoted and an absent one shows "-", so an empty string ('') stays
    // distinguishable from a missing one.
    return text ? QLatin1Char('\'') + *text + QLatin1Char('\'') : QStringLiteral("-");
}

QString shown(const std::optional<QUrl> &url)
{
    // A URL is shown through its string form with the same quoting, so a missing link shows "-".
    return url ? shown(url->toString()) : QStringLiteral("-");
}

// Sections as text, one line per section, finding and item.
QStringList describe(const QList<ReportSection> &sections)
{
    QStringList out;
    for (const ReportSection &section : sections) {
        // One line per section with notes and flags joined by commas, then its findings indented
        // one space and their items two.
        out << QStringLiteral("section '%1' about %2 url %3 notes [%4] flags [%5]")
                   .arg(section.title, shown(section.about), shown(section.url), section.notes.join(u','),
                        section.flags.join(u','));
        for (const Finding &finding : section.findings) {
            out << QStringLiteral(" row '%1' '%2' %3 path %4 folder %5 about %6 url %7")
                       .arg(finding.label, finding.value, rawValue(finding.status), shown(finding.path),
                            shown(finding.folder), shown(finding.about), shown(finding.url));
            for (const ReportItem &item : finding.items)
                out << QStringLiteral("  item '%1' '%2' path %3").arg(item.count(), item.text(), shown(item.path()));
        }
    }
    return out;
}

// The builder's whole state as text.
QString describe(const ReportBuilder &builder)
{
    QStringList out;
    // The meta line appears only once a meta record has been applied; the access line always
    // appears.
    if (builder.meta)
        out << QStringLiteral("meta '%1' '%2' '%3'").arg(builder.meta->date, builder.meta->macOS, builder.meta->user);
    out << QStringLiteral("access %1").arg(builder.needsFullDiskAccess ? QStringLiteral("needed") : QStringLiteral("fine"));
    out << describe(builder.sections);
    return out.join(u'\n');
}

// Every finding's and item's identity, in report order.
QList<QUuid> ids(const QList<ReportSection> &sections)
{
    // Walks findings and their items depth first, which is the order new records are appended in.
    QList<QUuid> out;
    for (const ReportSection &section : sections) {
        for (const Finding &finding : section.findings) {
            out << finding.id;
            for (const ReportItem &item : finding.items)
                out << item.id();
        }
    }
    return out;
}

ReportBuilder fold(const QList<const char *> &lines)
{
    ReportBuilder builder;
    for (const char *text : lines) {
        // Lines that fail to decode record a test failure naming the line and are skipped, so the
        // rest still folds.
        const std::optional<ReportLine> line = ReportLine::decode(QByteArrayView(text));
        EXPECT_TRUE(line.has_value()) << text;
        if (line)
            builder.apply(*line);
    }
    return builder;
}

// One table row: a name printed on failure, the JSON lines in order, and the full describe text
// expected after folding them.
struct FoldCase
{
    const char *name;
    QList<const char *> lines;
    const char *expected;
};

TEST(ReportBuilder, FoldsRecordsByPosition)
{
    const FoldCase cases[] = {
        {"records attach to the last section and its last finding",
         {R"({"t":"section","title":"A"})", R"({"t":"row","label":"a1"})", R"({"t":"section","title":"B"})",
          R"({"t":"row","label":"b1"})", R"({"t":"row","label":"b2"})", R"({"t":"item","count":"3","text":"x"})",
          R"({"t":"note","text":"n"})", R"({"t":"flag","text":"f"})"},
         "access fine\n"
         "section 'A' about - url - notes [] flags []\n"
         " row 'a1' '' found path - folder - about - url -\n"
         "section 'B' about - url - notes [n] flags [f]\n"
         " row 'b1' '' found path - folder - about - url -\n"
         " row 'b2' '' found path - folder - about - url -\n"
         "  item '3' 'x' path -"},
        {"a row before any section is dropped but still raises the flag",
         {R"({"t":"row","label":"early","status":"blocked"})", R"({"t":"section","title":"S"})"},
         "access needed\nsection 'S' about - url - notes [] flags []"},
        {"done sets the flag either way, a done without the key leaves it, later records still count",
         {R"({"t":"section","title":"S"})", R"({"t":"row","label":"r","status":"blocked"})",
          R"({"t":"done","needFullDiskAccess":false})", R"({"t":"done"})", R"({"t":"row","label":"after"})"},
         "access fine\nsection 'S' about - url - notes [] flags []\n"
         " row 'r' '' blocked path - folder - about - url -\n"
         " row 'after' '' found path - folder - about - url -"},
        {"status words match exactly, anything else is found",
         {R"({"t":"section"})", R"({"t":"row","status":"Blocked"})", R"({"t":"row","status":""})",
          R"({"t":"row","status":"error"})", R"({"t":"row","status":"missing"})"},
         "access fine\nsection '' about - url - notes [] flags []\n"
         " row '' '' found path - folder - about - url -\n"
         " row '' '' found path - folder - about - url -\n"
         " row '' '' found path - folder - about - url -\n"
         " row '' '' missing path - folder - about - url -"},
        {"a later meta replaces the earlier one whole",
         {R"({"t":"meta","date":"d1","macos":"14.5","user":"ann"})", R"({"t":"meta","date":"d2"})"},
         "meta 'd2' '' ''\naccess fine"},
        {"about goes to the section before its first row, then to the last row, replacing link and all",
         {R"({"t":"section","title":"S"})", R"({"t":"about","text":"sec","url":"https://a.example/s"})",
          R"({"t":"row","label":"r"})", R"({"t":"about","text":"first","url":"https://a.example/r"})",
          R"({"t":"about","text":"second"})"},
         "access fine\nsection 'S' about 'sec' url 'https://a.example/s' notes [] flags []\n"
         " row 'r' '' found path - folder - about 'second' url -"},
        {"an empty url gives no link, a missing text an empty explanation",
         {R"({"t":"section","title":"S"})", R"({"t":"about","url":""})"},
         "access fine\nsection 'S' about '' url - notes [] flags []"},
        {"the first loc with a path wins",
         {R"({"t":"section"})", R"({"t":"row","label":"r"})", R"({"t":"loc","path":"/a","dir":"/d"})",
          R"({"t":"loc","path":"/b","dir":"/e"})"},
         "access fine\nsection '' about - url - notes [] flags []\n"
         " row 'r' '' found path '/a' folder '/d' about - url -"},
        {"a loc with only a folder leaves the path open for the next",
         {R"({"t":"section"})", R"({"t":"row","label":"r"})", R"({"t":"loc","dir":"/d"})",
          R"({"t":"loc","path":"/b"})", R"({"t":"loc","path":"/c","dir":"/x"})"},
         "access fine\nsection '' about - url - notes [] flags []\n"
         " row 'r' '' found path '/b' folder - about - url -"},
        {"an empty loc path is a path",
         {R"({"t":"section"})", R"({"t":"row","label":"r"})", R"({"t":"loc","path":""})",
          R"({"t":"loc","path":"/b","dir":"/d"})"},
         "access fine\nsection '' about - url - notes [] flags []\n"
         " row 'r' '' found path '' folder - about - url -"},
        {"items need a row; an empty item path is none",
         {R"({"t":"item","text":"lost"})", R"({"t":"section"})", R"({"t":"item","text":"lost too"})",
          R"({"t":"loc","path":"/lost"})", R"({"t":"row"})", R"({"t":"item","text":"kept","path":""})",
          R"({"t":"item","path":"/p"})"},
         "access fine\nsection '' about - url - notes [] flags []\n"
         " row '' '' found path - folder - about - url -\n"
         "  item '' 'kept' path -\n"
         "  item '' '' path '/p'"},
        {"sections with one title stay apart",
         {R"({"t":"section","title":"S"})", R"({"t":"section","title":"S"})", R"({"t":"note","text":"n"})"},
         "access fine\nsection 'S' about - url - notes [] flags []\nsection 'S' about - url - notes [n] flags []"},
        {"unknown types, records before any section and keys a type does not read change nothing",
         {R"({"t":"note","text":"early"})", R"({"t":"flag","text":"early"})", R"({"t":"about","text":"early"})",
          R"({"t":"section","title":"S","text":"ignored"})", R"({"t":"Row","label":"x"})", R"({"t":"summary"})",
          R"({"t":"row","label":"r","url":"https://ignored.example","path":"/ignored"})",
          R"({"t":"item","text":"i","label":"ignored"})"},
         "access fine\nsection 'S' about - url - notes [] flags []\n"
         " row 'r' '' found path - folder - about - url -\n"
         "  item '' 'i' path -"},
    };
    for (const FoldCase &c : cases)
        EXPECT_EQ(describe(fold(c.lines)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(ReportBuilder, CountsAndIdentities)
{
    // Statuses found, blocked, missing and none give a found count of 2, since a row without a
    // status counts as found, and a blocked count of 1. Missing counts in neither. The two items
    // attach to the last row.
    const ReportBuilder builder =
        fold({R"({"t":"section"})", R"({"t":"row","status":"found"})", R"({"t":"row","status":"blocked"})",
              R"({"t":"row","status":"missing"})", R"({"t":"row"})", R"({"t":"item"})", R"({"t":"item"})"});
    const ReportSection &section = builder.sections.constFirst();
    EXPECT_EQ(section.foundCount(), 2);
    EXPECT_EQ(section.blockedCount(), 1);

    // Four findings plus two items make six identities; a set of size 6 shows that all are
    // distinct, and none may be the null QUuid.
    QSet<QUuid> ids;
    for (const Finding &finding : section.findings)
        ids.insert(finding.id);
    for (const ReportItem &item : section.findings.constLast().items)
        ids.insert(item.id());
    EXPECT_EQ(ids.size(), 6);
    EXPECT_FALSE(ids.contains(QUuid()));
}

TEST(ReportBuilder, PublishedReportsAreIndependentCopies)
{
    ReportBuilder builder = fold({R"({"t":"section","title":"S"})", R"({"t":"row","label":"r"})"});
    // The copy is taken before the item and loc arrive, so it must keep showing the row without
    // them.
    QList<ReportSection> published = builder.sections;
    builder.apply(*ReportLine::decode(R"({"t":"item","text":"later"})"));
    builder.apply(*ReportLine::decode(R"({"t":"loc","path":"/later"})"));
    EXPECT_TRUE(published.constFirst().findings.constFirst().items.isEmpty());
    EXPECT_FALSE(published.constFirst().findings.constFirst().path);

    // Changing the copy must not reach the builder, which also still holds the item added after
    // the copy.
    published.first().title = QStringLiteral("changed");
    EXPECT_EQ(builder.sections.constFirst().title, QStringLiteral("S"));
    EXPECT_EQ(builder.sections.constFirst().findings.constFirst().items.size(), 1);
}

// Copies handed out after some records, kept by their holder or let go at the next one, each show
// the report as folded up to then, and the fold goes on to the same report with the same identities.
TEST(ReportBuilder, PublishingRhythmChangesNothing)
{
    // Twenty-four lines touching every record type, including records that go back to a section's
    // or row's about and path.
    const QList<const char *> lines = {
        R"({"t":"meta","date":"d","macos":"14.5","user":"ann"})", R"({"t":"section","title":"A"})",
        R"({"t":"about","text":"sec"})", R"({"t":"note","text":"n"})", R"({"t":"row","label":"a1"})",
        R"({"t":"item","text":"i1"})", R"({"t":"about","text":"row"})", R"({"t":"item","text":"i2"})",
        R"({"t":"loc","path":"/p"})", R"({"t":"row","label":"a2","status":"blocked"})", R"({"t":"item","text":"i3"})",
        R"({"t":"flag","text":"f"})", R"({"t":"section","title":"B"})", R"({"t":"about","text":"b"})",
        R"({"t":"row","label":"b1"})", R"({"t":"item","text":"i4"})", R"({"t":"item","text":"i5"})",
        R"({"t":"row","label":"b2"})", R"({"t":"section","title":"C"})", R"({"t":"note","text":"c"})",
        R"({"t":"row","label":"c1"})", R"({"t":"loc","path":"/c","dir":"/d"})", R"({"t":"item","text":"i6"})",
        R"({"t":"done","needFullDiskAccess":true})"};
    // false keeps only the latest copy, dropping the earlier one each time; true holds every copy
    // at once.
    for (const bool keepEvery : {false, true}) {
        for (const int every : {1, 2, 3, 5, 100}) {
            const std::string name = "every " + std::to_string(every) + (keepEvery ? ", all kept" : ", latest kept");
            ReportBuilder builder;
            QList<std::pair<qsizetype, QList<ReportSection>>> kept;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                builder.apply(*ReportLine::decode(QByteArrayView(lines.at(i))));
                if ((i + 1) % every != 0)
                    continue;
                if (!keepEvery)
                    kept.clear();
                kept.append({i + 1, builder.sections});
            }
            const ReportBuilder whole = fold(lines);
            EXPECT_EQ(describe(builder), describe(whole)) << name;
            const QList<QUuid> final = ids(builder.sections);
            for (const auto &[count, sections] : kept) {
                // Each copy must match a fresh fold of the same prefix of lines.
                EXPECT_EQ(describe(sections), describe(fold(lines.first(count)).sections))
                    << name << " after " << count;
                // Fresh folds get fresh identities, so identities are checked against this
                // builder's final ones: a copy's ids must be the first ids of the final report,
                // unchanged. For example, the copy after 6 lines holds a1 and i1, which must be
                // the final list's first two.
                EXPECT_EQ(ids(sections), final.first(ids(sections).size())) << name << " after " << count;
            }
        }
    }
}

} // namespace
