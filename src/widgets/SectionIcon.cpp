/*
 * Maps a section title to a symbol name. It walks a fixed table of title openings in order and
 * returns the symbol of the first opening the title starts with. When no opening matches, it
 * returns "folder". Several browser openings share one globe symbol.
 */
#include "widgets/SectionIcon.h"

#include <array>

namespace SectionIcon {

namespace {

// One table entry: a title opening and the symbol name returned for it. Both point to UTF-16
// literals with static storage, so the whole table can be constexpr.
struct Row
{
    const char16_t *prefix;
    const char16_t *symbol;
};

// The openings of the section titles the audit script writes. No prefix begins another, so the
// order only matters as the order of the walk.
constexpr std::array rows{
    Row{u"Disk", u"lock.shield"},
    Row{u"Download", u"arrow.down.circle"},
    Row{u"Safari", u"safari"},
    Row{u"Chrome", u"globe"},
    Row{u"Firefox", u"flame"},
    Row{u"Tor", u"network.badge.shield.half.filled"},
    Row{u"Other browsers", u"globe.europe.africa"},
    Row{u"Zen", u"globe.europe.africa"},
    Row{u"LibreWolf", u"globe.europe.africa"},
    Row{u"Waterfox", u"globe.europe.africa"},
    Row{u"Orion", u"globe.europe.africa"},
    Row{u"DuckDuckGo", u"globe.europe.africa"},
    Row{u"Browser extensions", u"puzzlepiece.extension"},
    Row{u"Cookies", u"tray.full"},
    Row{u"Code editors", u"chevron.left.forwardslash.chevron.right"},
    Row{u"Keyboard", u"keyboard"},
    Row{u"iPhone", u"iphone"},
    Row{u"Startup items", u"power"},
    Row{u"Remembered Wi-Fi", u"wifi"},
    Row{u"Mail", u"envelope"},
    Row{u"Meeting", u"video"},
    Row{u"Shell", u"terminal"},
    Row{u"Thumbnails", u"photo.on.rectangle"},
    Row{u"Recent", u"clock.arrow.circlepath"},
    Row{u"Media", u"play.rectangle"},
    Row{u"Photos", u"photo.stack"},
    Row{u"Trash", u"trash"},
    Row{u"Activity", u"chart.bar.xaxis"},
    Row{u"Notification", u"bell.badge"},
    Row{u"Location in photos", u"location.slash"},
    Row{u"Copies", u"icloud"},
    Row{u"Deep", u"magnifyingglass"},
};

} // namespace

QString name(QStringView title)
{
    // A linear walk. startsWith is case-sensitive by default, so "Disk usage" gets "lock.shield"
    // while "disk usage" falls through to "folder".
    for (const Row &row : rows) {
        if (title.startsWith(QStringView(row.prefix)))
            return QString::fromUtf16(row.symbol);
    }
    return QStringLiteral("folder");
}

} // namespace SectionIcon
