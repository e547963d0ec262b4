/*
 * Tests SectionIcon::name, which picks a symbol name from the start of a section title, matching
 * case, and falls back to "folder" when nothing matches. A second test asks Symbols::isKnown about
 * the symbol given for each of a list of titles, so every mapping used points at a symbol that can
 * be drawn.
 */
#include "widgets/SectionIcon.h"
#include "widgets/Symbols.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *title;
    const char *symbol;
};

// Titles that only share a word with a key still fall back. "Browsers" is not matched by "Browser
// extensions", and "Remembered" is not matched by "Remembered Wi-Fi networks". The empty title
// also gives "folder".
constexpr Case cases[] = {
    {"Download history", "arrow.down.circle"},
    {"Tor Browser", "network.badge.shield.half.filled"},
    {"Thumbnails and previews", "photo.on.rectangle"},
    {"Recent items and window state", "clock.arrow.circlepath"},
    {"Code editors and IDEs", "chevron.left.forwardslash.chevron.right"},
    {"Photos and messaging", "photo.stack"},
    {"Mail and documents", "envelope"},
    {"Mail", "envelope"},
    {"Location in photos", "location.slash"},
    {"Deep scan", "magnifyingglass"},
    {"Disk encryption", "lock.shield"},
    {"Safari", "safari"},
    {"Chrome profiles", "globe"},
    {"Other browsers", "globe.europe.africa"},
    {"DuckDuckGo", "globe.europe.africa"},
    {"Browser extensions", "puzzlepiece.extension"},
    {"Remembered Wi-Fi networks", "wifi"},
    {"Copies in iCloud", "icloud"},
    // Case-sensitive, from the start only, and "folder" for everything else.
    {"disk encryption", "folder"},
    {"My Mail", "folder"},
    {"Browsers", "folder"},
    {"Remembered", "folder"},
    {"", "folder"},
};

} // namespace

TEST(SectionIcon, SymbolByTitlePrefix)
{
    for (const Case &c : cases) {
        // SCOPED_TRACE labels any failure with the title being checked.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(SectionIcon::name(QString::fromUtf8(c.title)), QString::fromLatin1(c.symbol));
    }
}

TEST(SectionIcon, EverySymbolItGivesIsDrawable)
{
    for (const char *title : {"Disk", "Download", "Safari", "Chrome", "Firefox", "Tor", "Other browsers", "Zen",
                              "LibreWolf", "Waterfox", "Orion", "DuckDuckGo", "Browser extensions", "Cookies",
                              "Code editors", "Keyboard", "iPhone", "Startup items", "Remembered Wi-Fi", "Mail",
                              "Meeting", "Shell", "Thumbnails", "Recent", "Media", "Photos", "Trash", "Activity",
                              "Notification", "Location in photos", "Copies", "Deep", "Unknown"}) {
        // Titles are given in Latin-1 here, unlike the UTF-8 table above, and are tested one by
        // one against the known symbols.
        const QString symbol = SectionIcon::name(QString::fromLatin1(title));
        EXPECT_TRUE(Symbols::isKnown(symbol)) << title << " -> " << symbol.toStdString();
    }
}
