/*
 * Draws eight spokes around the centre, each fading by how far it lies behind the current step. A
 * timer advances the step every 90 ms; the show and hide events start and stop that timer.
 */
#include "widgets/Spinner.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
constexpr int spokes = 8;
constexpr int interval = 90;
} // namespace

Spinner::Spinner(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step wraps at eight, so it is always a valid spoke index.
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void Spinner::setDiameter(int pixels)
{
    m_diameter = pixels;
    updateGeometry();
    update();
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = std::min(width(), height());
    const QPointF centre = QRectF(rect()).center();
    // The spinner is drawn in the square of the smaller side, a pixel in from its edge. Each spoke
    // runs from 45% of that radius out to the edge.
    const qreal outer = size / 2 - 1;
    const qreal inner = outer * 0.45;
    QColor color = palette().color(QPalette::WindowText);
    const qreal alpha = color.alphaF();
    QPen pen(color, std::max(1.5, size / 10), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (m_step - i + spokes) % spokes;
        // Age 0 keeps the full alpha, while age 7 keeps 1 - 0.8 * 7 / 8 = 0.3 of it.
        color.setAlphaF(float(alpha * (1.0 - 0.8 * age / spokes)));
        pen.setColor(color);
        painter.setPen(pen);
        const qreal angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}
