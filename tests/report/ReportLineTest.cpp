/*
 * Tests ReportLine::decode. It checks which lines decode at all, how escapes and raw UTF-8 become
 * QString, which keys fill which fields, and that texts from one line are independent values. A
 * randomised test also checks that the decoder agrees with HandWrittenLineReader on mutated copies
 * of typical lines. shown flattens a decoded line into one string so two readers' results compare
 * in a single assertion.
 */
#include "fixtures/Printable.h"
#include "report/HandWrittenLineReader.h"
#include "report/Report.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Qt::StringLiterals;

// Every field of a decoded line, or "-" when it did not decode, for comparing two readers.
QString shown(const std::optional<ReportLine> &line)
{
    if (!line)
        return QStringLiteral("-");
    const std::optional<QString> ReportLine::*fields[] = {
        &ReportLine::title, &ReportLine::label, &ReportLine::value, &ReportLine::status, &ReportLine::text,
        &ReportLine::url,   &ReportLine::path,  &ReportLine::dir,   &ReportLine::count,  &ReportLine::date,
        &ReportLine::macos, &ReportLine::user,
    };
    // Starts with t, then each field as "|=text" or "|null", so an empty text and a missing one
    // render differently.
    QString out = line->t;
    for (const auto field : fields)
        out += QStringLiteral("|") + ((*line).*field ? QStringLiteral("=") + *((*line).*field) : QStringLiteral("null"));
    out += line->needFullDiskAccess ? (*line->needFullDiskAccess ? QStringLiteral("|true") : QStringLiteral("|false"))
                                    : QStringLiteral("|null");
    return out;
}

TEST(ReportLine, DecodesOnlyStrictWellTypedObjects)
{
    struct Case { QByteArray line; bool decodes; };
    // Accepted lines show surrounding whitespace, null texts and unknown keys with nested values.
    // Refused ones cover wrong value types, a missing or null "t", trailing bytes, malformed
    // numbers and literals, bad escapes and lone surrogates, raw control bytes and very deep
    // nesting.
    const Case cases[] = {
        {R"({"t":"row","label":"L","value":"V","status":"found"})", true},
        {R"(  { "t" : "row" , "label" : null }	)", true},
        {R"({"t":"item","count":null,"text":"x"})", true},
        {R"({"t":"done","needFullDiskAccess":false})", true},
        {R"({"t":"done","needFullDiskAccess":null})", true},
        {R"({"t":"row","extra":42})", true},
        {R"({"t":"row","extra":{"a":[1,-2.5e+3,true,false,null,{"b":"c"}],"d":{}},"e":[]})", true},
        {R"({"t":"row","n":0,"m":-0.5,"k":1E9})", true},
        {R"({"t":"item","count":3})", false},
        {R"({"t":"row","label":true})", false},
        {R"({"t":3})", false},
        {R"({"t":null})", false},
        {R"({"label":"no type"})", false},
        {R"({})", false},
        {R"({"t":"done","needFullDiskAccess":"yes"})", false},
        {R"({"t":"done","needFullDiskAccess":1})", false},
        {R"(["t","row"])", false},
        {R"("row")", false},
        {"", false},
        {"plain text", false},
        {R"({"t":"row",})", false},
        {R"({"t":"row"} x)", false},
        {R"({"t":"row"}{"t":"row"})", false},
        {R"({"t":"row"}})", false},
        {R"({"t":"row"} [])", false},
        {R"({"t":"row","extra":[1 2]})", false},
        {R"({"t":"row","extra":{"a":1 "b":2}})", false},
        {R"({"t":"row" "label":"x"})", false},
        {R"({"t":"row")", false},
        {R"({"t":"row","extra":[1,]})", false},
        {R"({"t":"row","extra":01})", false},
        {R"({"t":"row","extra":1.})", false},
        {R"({"t":"row","extra":-})", false},
        {R"({"t":"row","extra":tru})", false},
        {R"({"t":"row","extra":{"a" 1}})", false},
        {R"({"t":"row","extra":{1:2}})", false},
        {R"({"t":"row","extra":'x'})", false},
        {R"({"t":"row","label":"a\x"})", false},
        {R"({"t":"row","label":"\u12"})", false},
        {R"({"t":"row","label":"\ud83d"})", false},
        {R"({"t":"row","label":"\ude00"})", false},
        {R"({"t":"row","label":"\ud83d\u0041"})", false},
        {R"({"t":"row","extra":"\ud83d x"})", false},
        {"{\"t\":\"row\",\"label\":\"tab\there\"}", false},
        {"{\"t\":\"row\"}\xff", false},
        {QByteArray("{\"t\":\"row\",\"label\":\"a\0b\"}", 25), false},
        {QByteArray(100000, '[') + QByteArray(100000, ']'), false},
        // A number no double can hold is refused, even where it is not read.
        {R"({"t":"row","extra":1e400})", false},
        {R"({"t":"row","extra":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportLine::decode(c.line).has_value(), c.decodes) << c.line.left(80).toStdString();
}

TEST(ReportLine, DecodesStringsExactly)
{
    const std::optional<ReportLine> line = ReportLine::decode(
        "{\"t\":\"note\",\"text\":\"q\\\"b\\\\s\\/n\\n\\r\\t\\b\\f \\u00e9\\u0000 \\ud83d\\ude00 \xc3\xa9 bad\xff\",\"url\":\"\"}");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->t, QStringLiteral("note"));
    EXPECT_EQ(line->text, QString::fromUtf16(u"q\"b\\s/n\n\r\t\b\f \u00e9") + QChar(0) +
                              QString::fromUtf16(u" \U0001F600 \u00e9 bad\uFFFD"));
    // The empty url is present and empty, unlike title, which never appears in the line.
    EXPECT_EQ(line->url, QString());
    EXPECT_FALSE(line->title);
}

TEST(ReportLine, ReadsEveryFieldAndOnlyItsOwnKey)
{
    // "label" appears twice and the last value wins. "Title" and "macOS" differ in case from known
    // keys, so their non-string values are only skipped. The escaped key overrides the earlier
    // "title".
    const std::optional<ReportLine> line = ReportLine::decode(
        R"({"t":"x","title":"1","label":"2","value":"3","status":"4","text":"5","url":"6","path":"7",)"
        R"("dir":"8","count":"9","date":"10","macos":"11","user":"12","needFullDiskAccess":true,)"
        R"("Title":5,"macOS":[],"\u0074itle":"escaped key","label":"last wins"})");
    ASSERT_TRUE(line);
    const std::optional<QString> ReportLine::*fields[] = {
        &ReportLine::title, &ReportLine::label, &ReportLine::value, &ReportLine::status, &ReportLine::text,
        &ReportLine::url,   &ReportLine::path,  &ReportLine::dir,   &ReportLine::count,  &ReportLine::date,
        &ReportLine::macos, &ReportLine::user,
    };
    const QStringList expected = {QStringLiteral("escaped key"), QStringLiteral("last wins"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                  QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                                  QStringLiteral("11"), QStringLiteral("12")};
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ((*line).*fields[i], expected[i]) << i;
    EXPECT_EQ(line->needFullDiskAccess, true);
}

// Texts come out as QString::fromUtf8 reads their unescaped bytes, whatever their length and
// however many other texts the line holds.
TEST(ReportLine, ReadsTextsAsUtf8)
{
    // json is the text as written between quotes; unescaped is the bytes QString::fromUtf8 must
    // read to give the same text.
    struct Case { QByteArray json; QByteArray unescaped; };
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {R"(caf\u00e9 \u20ac \ud83d\ude00)", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xdf\xbf \xef\xbf\xbd",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xdf\xbf \xef\xbf\xbd"},
        // A leading byte order mark is dropped, one only; elsewhere it stays.
        {"\xef\xbb\xbfx", "\xef\xbb\xbfx"},
        {R"(\ufeff)", "\xef\xbb\xbf"},
        {R"(\ufeff\ufeffx)", "\xef\xbb\xbf\xef\xbb\xbfx"},
        {R"(x\ufeff)", "x\xef\xbb\xbf"},
        {R"(a\u0000b)", QByteArray("a\0b", 3)},
        {QByteArray(5000, 'x'), QByteArray(5000, 'x')},
    };
    for (const Case &c : cases) {
        // The same text is placed in count and in path with another text between, so each of
        // several texts in one line must come out whole.
        const QByteArray json = R"({"t":"item","count":")" + c.json + R"(","text":"2","path":")" + c.json + R"("})";
        const std::optional<ReportLine> line = ReportLine::decode(json);
        ASSERT_TRUE(line) << json.toStdString();
        // expected also goes through QString::fromUtf8, so whatever it does with a leading byte
        // order mark or an invalid byte applies to both sides.
        const QString expected = QString::fromUtf8(c.unescaped);
        EXPECT_EQ(printable(line->count.value_or(u"-"_s)), printable(expected)) << json.toStdString();
        EXPECT_EQ(printable(line->path.value_or(u"-"_s)), printable(expected)) << json.toStdString();
        EXPECT_EQ(line->text, u"2"_s);
        EXPECT_EQ(line->count->isNull(), expected.isNull());
        // Reads one past the size to check that the decoded text is followed by a zero character.
        EXPECT_EQ(line->count->constData()[line->count->size()], QChar(0)) << "not terminated";
    }
}

// The texts of one line are independent values: changing or keeping one never shows in another.
TEST(ReportLine, TextsOfOneLineAreIndependent)
{
    std::optional<ReportLine> line = ReportLine::decode(R"({"t":"item","count":"12","text":"news","path":"/a/b"})");
    ASSERT_TRUE(line);
    // A copy grown on its own must leave the line's count as it was, and editing the line's texts
    // in place must not touch each other.
    QString count = *line->count;
    count.append(u"345678901234567890"_s);
    line->text->append(u'!');
    line->path->replace(0, 1, u"#"_s);
    EXPECT_EQ(count, u"12345678901234567890"_s);
    EXPECT_EQ(line->count, u"12"_s);
    EXPECT_EQ(line->text, u"news!"_s);
    EXPECT_EQ(line->path, u"#a/b"_s);

    // The last holder of a text may grow it in place; that never reaches texts still held.
    line = ReportLine::decode(R"({"t":"item","count":"12","text":"news","path":"/a/b"})");
    ASSERT_TRUE(line);
    QString kept = *line->count;
    QString path = *line->path;
    // Once the line is gone each copy is its text's only holder; growing one must leave the other
    // as it was.
    line.reset();
    kept.append(u"--------"_s);
    EXPECT_EQ(kept, u"12--------"_s);
    EXPECT_EQ(path, u"/a/b"_s);
    path.append(u"/c"_s);
    EXPECT_EQ(path, u"/a/b/c"_s);
    EXPECT_EQ(kept, u"12--------"_s);
}

// The reader agrees with the hand-written one it replaced over lines of the script's kinds,
// each mutated a few times: bytes changed to JSON's own characters or to bytes that are not
// UTF-8, dropped, inserted, repeated, or the line cut short.
TEST(ReportLine, AgreesWithTheHandWrittenReaderOverMutatedLines)
{
    // Covers each record type, slash and unicode escapes, raw UTF-8, an escaped key, a duplicate
    // key ending in null, and surrounding whitespace.
    const QByteArray seeds[] = {
        R"({"t":"meta","date":"2024-05-01T10:00:00Z","macos":"14.4.1","user":"ann"})",
        R"({"t":"section","title":"Browser history"})",
        R"({"t":"about","text":"Every page you opened.","url":"https:\/\/example.com\/help"})",
        R"({"t":"row","label":"Caf\u00e9 profile","value":"1,234 entries","status":"blocked"})",
        R"({"t":"loc","path":"\/Users\/ann\/Library\/Safari\/History.db","dir":"\/Users\/ann\/Library\/Safari"})",
        R"({"t":"item","count":"17","text":"news \"example\" \ud83d\ude00","path":null})",
        R"({"t":"note","text":"tab\there\\ \u0000 \b\f\r\n"})",
        R"({"t":"done","needFullDiskAccess":true,"extra":[1,-2.5,{"a":null,"b":[false]}]})",
        "{\"t\":\"flag\",\"text\":\"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80\",\"\\u0074\":\"x\"}",
        " { \"t\" : \"row\" , \"label\" : \"a\" , \"label\" : null }\t",
    };
    // Replacement bytes: JSON punctuation, the letters and digits that start literals, escapes and
    // numbers, whitespace, and a few bytes outside ASCII.
    const QByteArray alphabet = QByteArrayLiteral("{}[]\":,\\/ntfrlseu0123456789-+.Ee \t\x01\x7f\x80\xbf\xc3\xe2\xed\xf0\xff");
    // A fixed seed makes every run produce the same mutated lines.
    std::mt19937 random(20240501);
    const auto below = [&random](qsizetype bound) {
        // Uniform in [0, bound); bound must be positive, which the loop's non-empty check
        // guarantees.
        return static_cast<qsizetype>(std::uniform_int_distribution<qint64>(0, bound - 1)(random));
    };
    int decoded = 0;
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        for (const QByteArray &seed : seeds) {
            QByteArray line = seed;
            // One to three mutations, stopping early once the line is empty.
            for (qsizetype mutations = below(3) + 1; mutations > 0 && !line.isEmpty(); --mutations) {
                const qsizetype at = below(line.size());
                switch (below(5)) {
                case 0: line[at] = alphabet[below(alphabet.size())]; break;
                case 1: line.remove(at, 1); break;
                case 2: line.insert(at, alphabet[below(alphabet.size())]); break;
                // Repeats up to six bytes starting at the chosen position.
                case 3: line.insert(at, line.mid(at, below(6) + 1)); break;
                default: line.truncate(at); break;
                }
            }
            const std::optional<ReportLine> expected = HandWrittenLineReader::decode(line);
            const std::optional<ReportLine> actual = ReportLine::decode(line);
            // Stops at the first disagreement and prints the mutated line.
            ASSERT_EQ(printable(shown(actual)), printable(shown(expected))) << line.toStdString();
            decoded += expected ? 1 : 0;
            ++compared;
        }
    }
    // Both outcomes are well represented.
    EXPECT_GT(decoded, compared / 10);
    EXPECT_LT(decoded, compared * 9 / 10);
}

} // namespace
