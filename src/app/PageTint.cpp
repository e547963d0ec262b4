/*
 * Looks up the theme colour that tints each page by the page's id, scanning a fixed table in
 * order.
 */
#include "app/PageTint.h"

#include <array>

namespace PageTint {

namespace {

struct Row
{
    const char16_t *pageId;
    Theme::Color tint;
};

constexpr std::array rows{
    Row{u"cleanup", cleanUp},
    Row{u"quick-clean", quickClean},
    Row{u"leftovers", leftovers},
    Row{u"remove-app", removeApp},
    Row{u"wifi", wifi},
    Row{u"addresses", addresses},
    Row{u"by-hand", byHand},
    Row{u"schedule", schedule},
    Row{u"search", search},
    Row{u"privacy-settings", privacy},
    Row{u"photo-locations", photoLocations},
    Row{u"hand-over", handOver},
};

} // namespace

std::optional<Theme::Color> forPage(QStringView pageId)
{
    for (const Row &row : rows) {
        // The id must match exactly, case included.
        if (pageId == QStringView(row.pageId))
            return row.tint;
    }
    // An id without a row, such as the overview, gets no tint.
    return std::nullopt;
}

} // namespace PageTint
