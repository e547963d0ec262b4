/*
 * Keeps one table row per wizard category with its raw key, translatable title and detail, and
 * symbol name; the accessors index the table by the enum's value, so rows must stay in the enum's
 * declaration order. forSection maps report section titles to categories through a separate
 * ordered list, then a prefix test, and otherwise falls back to apps.
 */
#include "cleanup_ui/WizardCategory.h"

#include "platform/Text.h"

#include <array>

using namespace Qt::StringLiterals;

namespace WizardCategories {

namespace {

// All strings are static literals; title and detail are source texts marked for translation and
// translated on each read.
struct Row
{
    WizardCategory category;
    const char16_t *raw;
    const char *title;
    const char *detail;
    const char16_t *symbol;
};

// Indexed by the enum's numeric value, so browsing must be row 0 and leftovers row 4; reordering
// either the enum or this table mismatches every accessor.
constexpr std::array rows{
    Row{WizardCategory::browsing, u"browsing", QT_TRANSLATE_NOOP("Vellumark", "Browsers and cookies"),
        QT_TRANSLATE_NOOP("Vellumark", "History, downloads lists, caches, cookies and site data in every browser "
                                       "Vellumark can clear."),
        u"globe"},
    Row{WizardCategory::history, u"history", QT_TRANSLATE_NOOP("Vellumark", "History logs and recent items"),
        QT_TRANSLATE_NOOP("Vellumark", "The macOS download log, recent items, saved windows, thumbnails, shell "
                                       "history and print jobs."),
        u"clock.arrow.circlepath"},
    Row{WizardCategory::apps, u"apps", QT_TRANSLATE_NOOP("Vellumark", "App caches and learned data"),
        QT_TRANSLATE_NOOP("Vellumark", "Mail attachments you've opened, Slack and Teams caches, media players, "
                                       "learned spellings and typing."),
        u"app.badge"},
    Row{WizardCategory::backups, u"backups", QT_TRANSLATE_NOOP("Vellumark", "Backups, snapshots and the Trash"),
        QT_TRANSLATE_NOOP("Vellumark", "Old iPhone and iPad backups, local Time Machine snapshots, and emptying the "
                                       "Trash. Usually the most space."),
        u"externaldrive.badge.timemachine"},
    Row{WizardCategory::leftovers, u"leftovers", QT_TRANSLATE_NOOP("Vellumark", "Leftovers from deleted apps"),
        QT_TRANSLATE_NOOP("Vellumark", "Support folders, caches and settings of apps that are no longer installed."),
        u"shippingbox"},
};

const Row &row(WizardCategory category)
{
    // at() throws std::out_of_range for a value past the last row rather than reading beyond the
    // table.
    return rows.at(std::size_t(category));
}

// Section titles, compared exactly; the tests run in this order and the first that holds decides.
struct Sections
{
    WizardCategory category;
    std::initializer_list<const char16_t *> titles;
};

// Apps has no list because it is the fallback. Titles are compared exactly and case-sensitively,
// so a title differing only in case falls through to apps.
const std::array<Sections, 4> sections{{
    {WizardCategory::browsing,
     {u"Safari", u"Chrome-family browsers", u"Firefox", u"Tor Browser", u"Zen", u"LibreWolf", u"Waterfox",
      u"Safari Technology Preview", u"Orion", u"DuckDuckGo", u"Cookies and site data", u"Browser extensions"}},
    {WizardCategory::leftovers, {u"Startup items left by removed apps"}},
    {WizardCategory::backups, {u"iPhone and iPad backups", u"Copies elsewhere", u"Trash and Downloads"}},
    {WizardCategory::history,
     {u"Thumbnails and previews", u"Recent items and window state", u"Shell history, clipboard and printing"}},
}};

} // namespace

const QList<WizardCategory> &all()
{
    // Built once on first call, in table order, which is the enum's order.
    static const QList<WizardCategory> categories = [] {
        QList<WizardCategory> list;
        for (const Row &row : rows)
            list.append(row.category);
        return list;
    }();
    return categories;
}

QString rawValue(WizardCategory category)
{
    // The raw value is a fixed key and is never translated, unlike title and detail.
    return QString::fromUtf16(row(category).raw);
}

QString title(WizardCategory category)
{
    return Text::tr(row(category).title);
}

QString detail(WizardCategory category)
{
    return Text::tr(row(category).detail);
}

QString symbol(WizardCategory category)
{
    return QString::fromUtf16(row(category).symbol);
}

// The first exact match, in list order, decides; failing that, a title beginning with "Download
// history" is history, and any other title, empty included, is apps.
WizardCategory forSection(const QString &sectionTitle)
{
    for (const Sections &listed : sections) {
        for (const char16_t *title : listed.titles) {
            if (sectionTitle == QStringView(title))
                return listed.category;
        }
    }
    if (sectionTitle.startsWith(u"Download history"_s))
        return WizardCategory::history;
    return WizardCategory::apps;
}

} // namespace WizardCategories
