/*
 * Pure arithmetic and selection rules for the tour, taking and returning plain values only. `Tour`
 * feeds them frames, window sizes and scroll bar values. Each function can be checked without any
 * widget.
 */
#include "video/TourRules.h"

#include <QLineF>

#include <algorithm>

namespace TourRules {

namespace {
constexpr double kMargin = 4;
// A row whose frame starts at (200, 300) is clicked at (208, 309).
constexpr double kCheckboxX = 8;
constexpr double kCheckboxY = 9;
// A 200-point trip takes 0.25 s and is raised to 0.4 s; a 1200-point trip takes 1.5 s and is
// capped at 1 s.
constexpr double kCursorSpeed = 800;
constexpr double kShortestTravel = 0.4;
constexpr double kLongestTravel = 1.0;
constexpr double kRevealBand = 80;
} // namespace

bool isOnScreen(const QRectF &frame, const QSizeF &window)
{
    const QPointF centre = frame.center();
    return centre.x() >= kMargin && centre.x() < window.width() - kMargin && centre.y() >= kMargin
        && centre.y() < window.height() - kMargin;
}

QPointF aimPoint(const QRectF &frame, bool checkbox)
{
    if (checkbox)
        return frame.topLeft() + QPointF(kCheckboxX, kCheckboxY);
    return frame.center();
}

double travelTime(QPointF from, QPointF to)
{
    return std::clamp(QLineF(from, to).length() / kCursorSpeed, kShortestTravel, kLongestTravel);
}

double scrollTarget(double current, double documentHeight, double clipHeight, std::optional<double> distance)
{
    // Content shorter than the clip gives 0, so every target is then 0.
    const double last = std::max(documentHeight - clipHeight, 0.0);
    if (!distance)
        return last;
    return std::clamp(current + *distance, 0.0, last);
}

std::optional<double> revealDistance(const QRectF &frame, double windowHeight)
{
    if (frame.bottom() > windowHeight - kRevealBand)
        return frame.center().y() - 0.5 * windowHeight;
    return std::nullopt;
}

QStringList planPicks(const QStringList &titles)
{
    QStringList picks;
    if (titles.isEmpty())
        return picks;
    picks.append(titles.first());
    // Each rule takes its first match on its own. For ["Browser history", "Font cache"] the picks
    // are "Browser history", "Browser history", "Font cache".
    const auto history = std::find_if(titles.cbegin(), titles.cend(),
                                      [](const QString &title) { return title.endsWith(u" history"); });
    if (history != titles.cend())
        picks.append(*history);
    const auto cache = std::find_if(titles.cbegin(), titles.cend(),
                                    [](const QString &title) { return title.toLower().contains(u"cache"); });
    if (cache != titles.cend())
        picks.append(*cache);
    return picks;
}

} // namespace TourRules
