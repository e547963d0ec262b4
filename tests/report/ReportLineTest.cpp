#include "report/Report.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportLine, DecodesOnlyStrictWellTypedObjects)
{
    struct Case { QByteArray line; bool decodes; };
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
    EXPECT_EQ(line->url, QString());
    EXPECT_FALSE(line->title);
}

TEST(ReportLine, ReadsEveryFieldAndOnlyItsOwnKey)
{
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

} // namespace
