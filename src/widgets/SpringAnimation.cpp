/*
 * Animates a real number along the step response of an underdamped spring. travelled() computes
 * that response from the spring's undamped period and its damping fraction.
 */
#include "widgets/SpringAnimation.h"

#include <QtMath>

#include <cmath>

SpringAnimation::SpringAnimation(Spring spring, int durationMs, QObject *parent)
    : QVariantAnimation(parent), m_spring(spring)
{
    setDuration(durationMs);
}

qreal SpringAnimation::travelled(Spring spring, qreal seconds)
{
    const qreal omega = 2 * M_PI / spring.response;
    // The formula needs damping below 1. At exactly 1, damped is 0 and the sine term divides by
    // it.
    const qreal damped = omega * std::sqrt(1 - spring.damping * spring.damping);
    return 1 - std::exp(-spring.damping * omega * seconds) *
                   (std::cos(damped * seconds) + spring.damping * omega / damped * std::sin(damped * seconds));
}

QVariant SpringAnimation::interpolated(const QVariant &from, const QVariant &to, qreal progress) const
{
    // The last frame is the end value itself, not the spring's last trace of motion.
    if (progress >= 1)
        return to;
    const qreal start = from.toReal();
    return start + (to.toReal() - start) * travelled(m_spring, progress * duration() / 1000.0);
}
