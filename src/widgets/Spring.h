#pragma once

#include <QEasingCurve>

// The clean-up screens' one spring (a response of 0.5 s and a damping fraction of 0.85) as an
// easing curve that has settled at the end of its duration: panels, their scroll, lists, figures.
namespace Spring {

QEasingCurve curve();
// Milliseconds until the spring has settled.
int duration();

} // namespace Spring
