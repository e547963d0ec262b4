/*
 * Draws the application badge, using the window icon when running from an application bundle and
 * otherwise a painted fallback of a rounded gradient square with a white magnifying glass. The
 * static paint() holds all the drawing, so other views can draw the badge into any rectangle;
 * paintEvent only calls it over the widget's own rect.
 */
#include "sheets/AppMark.h"

#include "platform/AppInfo.h"
#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Continuous corners are approximated by circular ones of the same radius.
void paintDrawnBadge(QPainter &painter, const QRectF &rect)
{
    // Only the width sets the corner radius and symbol size, so the rect is expected to be square.
    const qreal size = rect.width();
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, Theme::color(Theme::Color::Indigo));
    fill.setColorAt(1, Theme::color(Theme::Color::Blue));
    QPainterPath badge;
    // The corner radius is 23% of the side: a 104-pixel badge gets corners of about 24 pixels.
    badge.addRoundedRect(rect, 0.23 * size, 0.23 * size);
    painter.fillPath(badge, fill);

    // The symbol takes half the side, centred: for 104 pixels, a 52-pixel square starting 26
    // pixels in.
    const qreal symbol = 0.5 * size;
    const QRectF symbolRect(rect.center().x() - symbol / 2, rect.center().y() - symbol / 2, symbol, symbol);
    Symbols::render(painter, u"magnifyingglass", symbolRect, Theme::color(Theme::Color::White));
}

} // namespace

AppMark::AppMark(int size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
    // Decoration only: screen readers skip it.
    setFocusPolicy(Qt::NoFocus);
}

void AppMark::paint(QPainter &painter, const QRectF &rect)
{
    // save and restore keep these render hints from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Outside a bundle the icon stays null, so the drawn badge is used; a bundle with no window
    // icon set falls back to it too.
    const QIcon icon = AppInfo::appBundle() ? QGuiApplication::windowIcon() : QIcon();
    if (!icon.isNull())
        icon.paint(&painter, rect.toAlignedRect());
    else
        paintDrawnBadge(painter, rect);
    painter.restore();
}

void AppMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect());
}
