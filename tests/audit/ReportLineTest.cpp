/*
 * Checks that ReportLine::decode accepts typed JSON objects, ignoring extra keys. It refuses other
 * shapes: a numeric or absent "t", an item with a count but no text, a string flag, an array,
 * empty input and plain text.
 */
#include "audit/Report.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportLine, DecodesOnlyWellTypedObjects)
{
    struct Case { const char *line; bool decodes; };
    const Case cases[] = {
        {R"({"t":"row","label":"L","value":"V","status":"found"})", true},
        {R"({"t":"item","count":null,"text":"x"})", true},
        {R"({"t":"done","needFullDiskAccess":false})", true},
        {R"({"t":"row","extra":42})", true},
        {R"({"t":"item","count":3})", false},
        {R"({"t":3})", false},
        {R"({"label":"no type"})", false},
        {R"({"t":"done","needFullDiskAccess":"yes"})", false},
        {R"(["t","row"])", false},
        {"", false},
        {"plain text", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportLine::decode(QByteArrayView(c.line)).has_value(), c.decodes) << c.line;
}

} // namespace
