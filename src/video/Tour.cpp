/*
 * Carries out the tour's actions: finding named views, gliding the stage cursor to them and
 * drawing a click, and scrolling the detail pane. A view's frame comes from `DemoVideo::targets()`
 * in window points and is checked with `TourRules` before it is aimed at. A click only moves the
 * `Stage` cursor and adds a ripple. Every pause goes through `m_wait`, so the timing of each
 * action is the sum of its waits. A scroll animates the scroll bar of the tallest visible scroll
 * area right of the sidebar.
 */
#include "video/Tour.h"

#include "platform/LoopWait.h"
#include "platform/StandardError.h"
#include "video/DemoVideo.h"
#include "video/Stage.h"
#include "video/TourRules.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Scroll areas left of this belong to the sidebar, not to the page of the detail pane.
constexpr int kDetailPaneLeft = 200;
// Seconds the cursor rests on a view before its ripple, and again after it.
constexpr double kDwell = 0.15;
// Extra seconds after every scroll, even an instant one, before the tour goes on.
constexpr double kScrollSettling = 0.2;
constexpr double kRevealDuration = 0.8;

std::chrono::milliseconds milliseconds(double seconds)
{
    // Rounds to the nearest millisecond; for example 0.15 s gives 150 ms.
    return std::chrono::milliseconds(std::lround(seconds * 1000));
}

// Slow at both ends, as a scroll by hand.
QEasingCurve easeInEaseOut()
{
    // Control points (0.42, 0) and (0.58, 1) are those of the common ease-in-out cubic timing
    // curve.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

// Without a `wait`, pauses run the event loop for that long, so the window and the model keep
// working while the script stands still.
Tour::Tour(AuditModel &model, QWidget &window, Stage &stage, Wait wait)
    : m_model(model), m_window(window), m_stage(stage),
      m_wait(wait ? std::move(wait) : Wait([](double seconds) { waitInEventLoop(milliseconds(seconds)); }))
{
}

std::optional<QRectF> Tour::frame(const QString &name) const
{
    const QHash<QString, QRectF> &targets = DemoVideo::targets();
    const auto found = targets.constFind(name);
    if (found == targets.cend())
        return std::nullopt;
    QRectF rect = *found;
    // The Clear button reports within its sheet, a window of its own over this one.
    if (name == u"clear") {
        if (const QWidget *sheet = Stage::sheet(&m_window))
            rect.translate(sheet->mapToGlobal(QPoint(0, 0)) - m_window.mapToGlobal(QPoint(0, 0)));
    }
    // A centre within 4 points of an edge, or off the window, counts as not found, and the
    // caller's fallback applies.
    if (!TourRules::isOnScreen(rect, m_window.size()))
        return std::nullopt;
    return rect;
}

void Tour::click(const QString &name, std::optional<QPointF> fallback, bool checkbox)
{
    QPointF point;
    if (const std::optional<QRectF> found = frame(name)) {
        point = TourRules::aimPoint(*found, checkbox);
    } else {
        writeToStandardError(u"Demo video: no "_s + name + u" on screen\n"_s);
        if (!fallback)
            return;
        point = *fallback;
    }
    // The travel is measured from where the current movement ends, not from where the cursor is
    // now. At 400 points this gives 0.5 s, and the click comes 0.65 s after the move starts.
    const double travel = TourRules::travelTime(m_stage.moveTarget(), point);
    m_stage.move(point, travel);
    wait(travel + kDwell);
    m_stage.click();
    wait(kDwell);
}

void Tour::scroll(std::optional<double> distance, double duration)
{
    QScrollArea *chosen = nullptr;
    int tallest = -1;
    // `scrollViews` lists outer areas before inner ones, and the comparison is strict, so on equal
    // heights the first found is kept.
    for (QScrollArea *area : scrollViews(&m_window)) {
        // Pages the detail pane holds but does not show are no part of the picture.
        if (!area->isVisible() || area->mapTo(&m_window, QPoint(0, 0)).x() <= kDetailPaneLeft)
            continue;
        const int height = area->widget() ? area->widget()->height() : 0;
        if (height > tallest) {
            chosen = area;
            tallest = height;
        }
    }
    // Returns without waiting when no area qualifies, or when the tallest has no content widget.
    if (!chosen || !chosen->widget())
        return;
    QScrollBar *bar = chosen->verticalScrollBar();
    // The target is clamped to the scroll bar's range; an absent `distance` gives the end of the
    // page.
    const int target = int(std::lround(
        TourRules::scrollTarget(bar->value(), chosen->widget()->height(), chosen->viewport()->height(), distance)));
    if (duration > 0) {
        // Parented to the scroll bar and deleted when it stops, so nothing is leaked even if the
        // tour moves on.
        auto *animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(int(milliseconds(duration).count()));
        animation->setEasingCurve(easeInEaseOut());
        animation->setStartValue(bar->value());
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        bar->setValue(target);
    }
    wait(duration + kScrollSettling);
}

void Tour::reveal(const QString &name)
{
    const QHash<QString, QRectF> &targets = DemoVideo::targets();
    const auto found = targets.constFind(name);
    if (found == targets.cend())
        return;
    // Only a view whose bottom reaches the lowest 80 points is scrolled. In an 800-point window, a
    // view with bottom 760 and centre 740 gives a scroll of 740 − 400 = 340 points.
    if (const std::optional<double> distance = TourRules::revealDistance(*found, m_window.height()))
        scroll(distance, kRevealDuration);
}

QList<QScrollArea *> Tour::scrollViews(QWidget *view)
{
    QList<QScrollArea *> found;
    // The view itself comes first, then each child's subtree in turn, which gives the depth-first
    // order.
    if (auto *area = qobject_cast<QScrollArea *>(view))
        found.append(area);
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A sheet is a window of its own, not part of this one's content.
        if (!child->isWindow())
            found.append(scrollViews(child));
    }
    return found;
}
