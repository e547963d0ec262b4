/*
 * Paints the banner rows: Banner::fill lays a colour over the window background, and BannerRow
 * paints its whole rect that way with its tint at a fixed low opacity, repainting whenever the
 * tint changes.
 */
#include "window/Banner.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr qreal tintOpacity = 0.14;
}

namespace Banner {

void fill(QPainter &painter, const QRect &rect, const QColor &color)
{
    // The opaque background goes first, so the faded colour blends with the window's background
    // and not with whatever lies below the row.
    painter.fillRect(rect, Theme::color(Theme::Color::WindowBackground));
    painter.fillRect(rect, color);
}

} // namespace Banner

BannerRow::BannerRow(Theme::Color tint, QWidget *parent) : QFrame(parent), m_row(new QHBoxLayout(this)), m_tint(tint)
{
    m_row->setContentsMargins(10, 10, 10, 10);
    m_row->setSpacing(10);
    Theme::setTextStyle(this, Theme::TextStyle::Callout);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BannerRow::setTint(Theme::Color tint)
{
    m_tint = tint;
    update();
}

void BannerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Banner::fill(painter, rect(), Theme::color(m_tint, tintOpacity));
}
