/*
 * Holds the sidebar's fixed rows in display order. Each row carries its tag, English title, symbol
 * name, group and badge kind. The file also answers lookups by tag and gives the translated titles
 * of rows and groups.
 */
#include "SidebarPages.h"

#include "platform/Text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SidebarPages {

const QList<Page> &all()
{
    using enum Group;
    // The titles are only marked for translation here; title() looks each one up through Text::tr
    // at every call, so a language change shows on the next call.
    static const QList<Page> pages = {
        {u"overview", QT_TRANSLATE_NOOP("Vellumark", "Overview"), u"square.grid.2x2", None, Count::None},
        {u"cleanup", QT_TRANSLATE_NOOP("Vellumark", "Clean Up"), u"trash", CleanUp, Count::Plans},
        {u"quick-clean", QT_TRANSLATE_NOOP("Vellumark", "Quick Clean"), u"bolt", CleanUp, Count::None},
        {u"leftovers", QT_TRANSLATE_NOOP("Vellumark", "Leftovers"), u"shippingbox", CleanUp, Count::Leftovers},
        {u"remove-app", QT_TRANSLATE_NOOP("Vellumark", "Remove an App"), u"xmark.app", CleanUp, Count::None},
        {u"wifi", QT_TRANSLATE_NOOP("Vellumark", "Wi-Fi Networks"), u"wifi", CleanUp, Count::WiFiNetworks},
        {u"addresses", QT_TRANSLATE_NOOP("Vellumark", "Remembered Addresses"), u"at", CleanUp, Count::Addresses},
        {u"by-hand", QT_TRANSLATE_NOOP("Vellumark", "By Hand"), u"hand.point.up.left", CleanUp, Count::Guides},
        {u"schedule", QT_TRANSLATE_NOOP("Vellumark", "Schedule"), u"calendar.badge.clock", CleanUp, Count::None},
        {u"search", QT_TRANSLATE_NOOP("Vellumark", "Word Search"), u"text.magnifyingglass", Tools, Count::None},
        {u"privacy-settings", QT_TRANSLATE_NOOP("Vellumark", "Privacy Settings"), u"hand.raised", Tools, Count::None},
        {u"photo-locations", QT_TRANSLATE_NOOP("Vellumark", "Photo Locations"), u"location.slash", Tools, Count::None},
        {u"hand-over", QT_TRANSLATE_NOOP("Vellumark", "Hand Over This Mac"), u"laptopcomputer.and.arrow.down", Tools,
         Count::None},
    };
    return pages;
}

const Page *find(QStringView tag)
{
    const QList<Page> &pages = all();
    // A linear scan in which tags compare exactly.
    const auto it = std::find_if(pages.begin(), pages.end(), [tag](const Page &page) { return page.tag == tag; });
    // The pointer points into the static list, so it stays valid for the rest of the program.
    return it == pages.end() ? nullptr : &*it;
}

QString title(const Page &page)
{
    return Text::tr(page.title);
}

QString groupTitle(Group group)
{
    switch (group) {
    case Group::CleanUp:
        return Text::tr("Clean Up");
    case Group::Tools:
        return Text::tr("Tools");
    // Rows with no group, such as the overview, get an empty heading.
    case Group::None:
        break;
    }
    return {};
}

} // namespace SidebarPages
