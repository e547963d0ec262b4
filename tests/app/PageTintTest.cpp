/*
 * Checks the colour PageTint assigns to each page name, and that names it does not know get no
 * colour at all.
 */
#include "app/PageTint.h"

#include <gtest/gtest.h>

using Theme::Color;

TEST(PageTint, EveryPageKeepsItsColour)
{
    const struct
    {
        const char *page;
        Color tint;
    } cases[] = {
        {"cleanup", Color::Blue},        {"quick-clean", Color::Orange},     {"leftovers", Color::Brown},
        {"remove-app", Color::Red},      {"wifi", Color::Teal},              {"addresses", Color::Cyan},
        {"by-hand", Color::Green},       {"schedule", Color::Indigo},        {"search", Color::Purple},
        {"privacy-settings", Color::Pink}, {"photo-locations", Color::Mint}, {"hand-over", Color::Orange},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageTint::forPage(QString::fromLatin1(c.page)), c.tint) << c.page;
}

TEST(PageTint, SectionPagesAndUnknownSelectionsHaveNoPageTint)
{
    EXPECT_EQ(PageTint::audit, Color::Gray);
    // The audit tint is a fixed gray, and quickClean is the same constant as handOver.
    EXPECT_EQ(PageTint::quickClean, PageTint::handOver);
    for (const char *selection : {"overview", "Download history", "", "Cleanup"})
        EXPECT_FALSE(PageTint::forPage(QString::fromLatin1(selection)).has_value()) << selection;
}
