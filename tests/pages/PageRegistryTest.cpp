/*
 * Pins PageRegistry's mapping from page ids to tint colours, the selections that get no tint, and
 * the thirteen entries of the sidebar list with the overview first.
 */
#include "pages/PageRegistry.h"
#include "widgets/PageTint.h"

#include <gtest/gtest.h>

using Theme::Color;

TEST(PageRegistry, EveryPageKeepsItsColour)
{
    // Quick Clean and Hand Over share Orange, so tints are not unique.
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
        EXPECT_EQ(PageRegistry::tint(QString::fromLatin1(c.page)), c.tint) << c.page;
}

TEST(PageRegistry, SectionPagesAndUnknownSelectionsHaveNoPageTint)
{
    EXPECT_EQ(PageTint::audit, Color::Gray);
    EXPECT_EQ(PageTint::quickClean, PageTint::handOver);
    // The overview, a section title, the empty string and a capitalised "Cleanup" all return no
    // tint, so ids must match exactly, case included.
    for (const char *selection : {"overview", "Download history", "", "Cleanup"})
        EXPECT_FALSE(PageRegistry::tint(QString::fromLatin1(selection)).has_value()) << selection;
}

TEST(PageRegistry, TheOverviewAndTwelvePagesInSidebarOrder)
{
    const QList<PageRegistry::Page> &pages = PageRegistry::all();
    ASSERT_EQ(pages.size(), 13);
    EXPECT_EQ(pages.first().id, u"overview");
    // The overview heads the list, yet isPage is false for it. The loop checks that every later
    // entry is a page.
    EXPECT_FALSE(PageRegistry::isPage(u"overview"));
    for (qsizetype i = 1; i < pages.size(); ++i)
        EXPECT_TRUE(PageRegistry::isPage(pages.at(i).id)) << pages.at(i).id.toString().toStdString();
    EXPECT_FALSE(PageRegistry::isPage(u"Download history"));
}
