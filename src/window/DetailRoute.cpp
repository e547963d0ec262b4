/*
 * Chooses the detail route by checking page ids first, then section titles in list order, then
 * whether any sections exist.
 */
#include "window/DetailRoute.h"

#include "pages/PageRegistry.h"

namespace DetailRoute {

Route route(const std::optional<QString> &selection, const QList<ReportSection> &sections)
{
    if (selection) {
        if (PageRegistry::isPage(*selection))
            return Page{*selection};
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (sections.at(i).title == *selection)
                return Section{i};
        }
    }
    // A selection that matches nothing still gives Empty while there are no sections.
    if (sections.isEmpty())
        return Empty{};
    return Overview{};
}

} // namespace DetailRoute
