/*
 * Paints one rounded capsule per step, and reached steps are filled in accent, the rest in faint
 * secondary. A change of step starts a spring-timed animation from 0 to 1 that repaints on each
 * value, sliding each capsule's width from its old size to its new one.
 */
#include "cleanup_ui/WizardStepIndicator.h"

#include "widgets/Spring.h"
#include "widgets/Theme.h"

#include <QPainter>

namespace {

constexpr int capsuleHeight = 8;
constexpr int spacing = 6;

} // namespace

WizardStepIndicator::WizardStepIndicator(int steps, QWidget *parent) : QWidget(parent), m_steps(steps)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_glide.setStartValue(0.0);
    m_glide.setEndValue(1.0);
    m_glide.setDuration(Spring::duration());
    m_glide.setEasingCurve(Spring::curve());
    connect(&m_glide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void WizardStepIndicator::setCurrent(int step)
{
    // Re-setting the same step does nothing, so a running glide is not restarted.
    if (step == m_current)
        return;
    m_previous = m_current;
    m_current = step;
    m_glide.stop();
    // Without the animation, paintEvent sees it stopped and draws the final widths at once.
    if (!Theme::reduceMotion() && isVisible())
        m_glide.start();
    update();
}

QSize WizardStepIndicator::sizeHint() const
{
    // One capsule at capsuleWidth(true) plus the rest at capsuleWidth(false) with spacing. For 4
    // steps that is w(true) + 3 × (w(false) + 6).
    return {capsuleWidth(true) + (m_steps - 1) * (capsuleWidth(false) + spacing), capsuleHeight};
}

void WizardStepIndicator::paintEvent(QPaintEvent *)
{
    // A stopped glide counts as finished, so progress is 1.
    const qreal progress = m_glide.state() == QAbstractAnimation::Running ? m_glide.currentValue().toReal() : 1.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    qreal x = 0;
    for (int step = 0; step < m_steps; ++step) {
        const qreal before = capsuleWidth(step == m_previous);
        const qreal after = capsuleWidth(step == m_current);
        // Blends the old and new width; for example, 8 to 24 at progress 0.5 gives 16.
        const qreal width = before + (after - before) * progress;
        painter.setBrush(isReached(step) ? Theme::color(Theme::Color::Accent)
                                         : Theme::color(Theme::Color::Secondary, 0.3));
        // A corner radius of half the height gives the capsule fully round ends.
        painter.drawRoundedRect(QRectF(x, 0, width, capsuleHeight), capsuleHeight / 2.0, capsuleHeight / 2.0);
        x += width + spacing;
    }
}
