#include "widgets/Spring.h"

#include "widgets/SpringAnimation.h"

namespace Spring {

namespace {

constexpr SpringAnimation::Spring spring{0.5, 0.85};
// The envelope exp(-damping * omega * t) is below 0.1 % by then.
constexpr int settled = 650;

qreal position(qreal progress)
{
    if (progress >= 1)
        return 1;
    return SpringAnimation::travelled(spring, progress * settled / 1000.0);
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
