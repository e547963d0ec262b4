/*
 * Keeps the table of fixed pages in one static list that is built on the first call and kept for
 * the rest of the program, and answers lookups on it by id. find scans that list in order, and
 * isPage and tint both build on find, so an id missing from the table gives false or no tint.
 * Titles are stored as English keys marked with QT_TRANSLATE_NOOP and are only passed to Text::tr
 * when title is called.
 */
#include "pages/PageRegistry.h"

#include "cleanup_ui/ByHandView.h"
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/CleanupView.h"
#include "cleanup_ui/LeftoversPage.h"
#include "cleanup_ui/QuickCleanView.h"
#include "cleanup_ui/ScheduleView.h"
#include "cleanup_ui/WiFiPage.h"
#include "pages/AddressesPage.h"
#include "pages/HandOverPage.h"
#include "pages/PhotoLocationsPage.h"
#include "pages/PrivacySettingsView.h"
#include "pages/RemoveAppPage.h"
#include "pages/SearchView.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"

#include <algorithm>

namespace PageRegistry {

// The list is a function-local static, so it is built once, and the references and Page pointers
// handed out point into the same storage on every call.
const QList<Page> &all()
{
    using enum Group;
    using namespace PageTint;
    // Row order is sidebar order. The overview row has group None, no tint and a null factory.
    // Every other row has a CleanUp or Tools group, a PageTint colour and a factory: either a
    // page's static function or a lambda that creates the page for the model.
    static const QList<Page> pages = {
        {u"overview", QT_TRANSLATE_NOOP("Vellumark", "Overview"), u"square.grid.2x2", None, Count::None, {}, nullptr},
        {u"cleanup", QT_TRANSLATE_NOOP("Vellumark", "Clean Up"), u"trash", CleanUp, Count::Plans, cleanUp,
         &CleanupView::page},
        {u"quick-clean", QT_TRANSLATE_NOOP("Vellumark", "Quick Clean"), u"bolt", CleanUp, Count::None, quickClean,
         &QuickCleanView::page},
        {u"leftovers", QT_TRANSLATE_NOOP("Vellumark", "Leftovers"), u"shippingbox", CleanUp, Count::Leftovers,
         leftovers, [](AuditModel &model) -> QWidget * { return new LeftoversPage(model); }},
        {u"remove-app", QT_TRANSLATE_NOOP("Vellumark", "Remove an App"), u"xmark.app", CleanUp, Count::None, removeApp,
         [](AuditModel &model) -> QWidget * { return new RemoveAppPage(model); }},
        {u"wifi", QT_TRANSLATE_NOOP("Vellumark", "Wi-Fi Networks"), u"wifi", CleanUp, Count::WiFiNetworks, wifi,
         [](AuditModel &model) -> QWidget * { return WiFiPage::make(model); }},
        {u"addresses", QT_TRANSLATE_NOOP("Vellumark", "Remembered Addresses"), u"at", CleanUp, Count::Addresses,
         addresses, [](AuditModel &model) -> QWidget * { return AddressesPage::make(model); }},
        {u"by-hand", QT_TRANSLATE_NOOP("Vellumark", "By Hand"), u"hand.point.up.left", CleanUp, Count::Guides, byHand,
         &ByHandView::page},
        {u"schedule", QT_TRANSLATE_NOOP("Vellumark", "Schedule"), u"calendar.badge.clock", CleanUp, Count::None,
         schedule, &ScheduleView::page},
        {u"search", QT_TRANSLATE_NOOP("Vellumark", "Word Search"), u"text.magnifyingglass", Tools, Count::None, search,
         [](AuditModel &model) -> QWidget * { return new SearchView(model); }},
        {u"privacy-settings", QT_TRANSLATE_NOOP("Vellumark", "Privacy Settings"), u"hand.raised", Tools, Count::None,
         privacy, [](AuditModel &model) -> QWidget * { return new PrivacySettingsView(model); }},
        {u"photo-locations", QT_TRANSLATE_NOOP("Vellumark", "Photo Locations"), u"location.slash", Tools, Count::None,
         photoLocations, [](AuditModel &model) -> QWidget * { return new PhotoLocationsPage(model); }},
        {u"hand-over", QT_TRANSLATE_NOOP("Vellumark", "Hand Over This Mac"), u"laptopcomputer.and.arrow.down", Tools,
         Count::None, handOver, [](AuditModel &model) -> QWidget * { return new HandOverPage(model); }},
    };
    return pages;
}

const Page *find(QStringView id)
{
    const QList<Page> &pages = all();
    // Ids are compared by content, and when ids repeat the first row wins. Example: find(u"wifi")
    // returns the sixth row.
    const auto it = std::find_if(pages.begin(), pages.end(), [id](const Page &page) { return page.id == id; });
    return it == pages.end() ? nullptr : &*it;
}

bool isPage(QStringView id)
{
    const Page *page = find(id);
    // The overview has a row, but its group is None, so isPage(u"overview") is false, just as it
    // is for an unknown id.
    return page && page->group != Group::None;
}

std::optional<Theme::Color> tint(QStringView id)
{
    const Page *page = find(id);
    // Both a missing row and the overview row give std::nullopt, the overview because its row
    // stores an empty tint.
    return page ? page->tint : std::nullopt;
}

QString title(const Page &page)
{
    // The table holds the English wording, which is looked up here at call time rather than when
    // the static list was built.
    return Text::tr(page.title);
}

QString groupTitle(Group group)
{
    // Group::None has no heading and falls through to the empty string. The switch lists every
    // enumerator and has no default, so compilers can flag a newly added group.
    switch (group) {
    case Group::CleanUp:
        return Text::tr("Clean Up");
    case Group::Tools:
        return Text::tr("Tools");
    case Group::None:
        break;
    }
    return {};
}

} // namespace PageRegistry
