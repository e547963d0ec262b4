#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>

// The arithmetic of the demo tour's actions and its choice of clean-ups, over plain values. All
// points are window points: origin at the top-left of the recording window, y downwards.
namespace TourRules {

// Whether `frame`'s centre lies on a window of `window` size, 4 points in from every edge; the
// left and top edges count as inside, the right and bottom ones do not.
bool isOnScreen(const QRectF &frame, const QSizeF &window);

// Where a click on `frame` aims: the check box at the left end of a list row, else the centre.
QPointF aimPoint(const QRectF &frame, bool checkbox);

// Seconds the cursor takes from `from` to `to`: 800 points a second, between 0.4 s and 1 s.
double travelTime(QPointF from, QPointF to);

// The offset a scroll ends at: the end when `distance` is absent, else `current` + `distance`,
// always within 0 and the document's height less the clip's.
double scrollTarget(double current, double documentHeight, double clipHeight, std::optional<double> distance);

// How far to scroll so that a view reaching into the lowest 80 points of a window `windowHeight`
// high comes to its vertical middle; nothing for a view already comfortably visible or above.
std::optional<double> revealDistance(const QRectF &frame, double windowHeight);

// Up to three clean-ups to tick, in this order: the first of `titles`, the first history (a title
// ending with " history") and the first cache (a title containing "cache" in any case). A rule
// that finds nothing is dropped; the same title may be picked twice.
QStringList planPicks(const QStringList &titles);

} // namespace TourRules
