/*
 * Checks how Placeholders::fill puts values into a format string, either in order or by position.
 */
#include "platform/Placeholders.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char16_t *format;
    QStringList values;
    const char16_t *expected;
};

TEST(Placeholders, FillsInOrderAndByPosition)
{
    // Only %@, %lld and positional forms such as %2$@ are filled, and %% becomes one percent sign.
    // A lone % and %d stay as written, and a placeholder with no value left keeps its text, as the
    // Missing case shows.
    const Case cases[] = {
        {u"Version %@ (%@)", {u"1.2"_s, u"45"_s}, u"Version 1.2 (45)"},
        {u"%lld items in %@", {u"3"_s, u"Safari"_s}, u"3 items in Safari"},
        {u"%2$@ before %1$@", {u"one"_s, u"two"_s}, u"two before one"},
        {u"100%% sure, %@", {u"yes"_s}, u"100% sure, yes"},
        {u"A lone % and %d stay", {u"x"_s}, u"A lone % and %d stay"},
        {u"Missing %@ and %@", {u"one"_s}, u"Missing one and %@"},
        // Values are data: their own placeholders are never filled.
        {u"Site %@ then %@", {u"%@ %2$@ %%"_s, u"b"_s}, u"Site %@ %2$@ %% then b"},
    };
    for (const Case &c : cases) {
        const QString format = QString::fromUtf16(c.format);
        EXPECT_EQ(Placeholders::fill(format, c.values), QString::fromUtf16(c.expected)) << format.toStdString();
    }
}

} // namespace
