#include "widgets/Spring.h"

#include <cmath>

namespace Spring {

namespace {

constexpr qreal response = 0.5;
constexpr qreal damping = 0.85;
// The envelope exp(-damping * omega * t) is below 0.1 % by then.
constexpr int settled = 650;

qreal position(qreal progress)
{
    if (progress >= 1)
        return 1;
    const qreal omega = 2 * M_PI / response;
    const qreal damped = omega * std::sqrt(1 - damping * damping);
    const qreal t = progress * settled / 1000.0;
    return 1 - std::exp(-damping * omega * t) * (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
}

} // namespace

QEasingCurve curve()
{
    QEasingCurve easing;
    easing.setCustomType(position);
    return easing;
}

int duration()
{
    return settled;
}

} // namespace Spring
