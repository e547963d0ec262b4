#pragma once

#include "widgets/SpringAnimation.h"

#include <functional>

class QObject;
class QWidget;

// The kit's one way of playing a motion: `apply` is called with the spring's progress from 0 to 1
// (passing 1 a little before it settles there), and `done` once it is over. With Reduce Motion on,
// or while `owner` is not on screen, the motion jumps to its end: apply(1) and done() at once.
namespace Motion {

// The clean-up screens' spring: a response of 0.5 s and a damping fraction of 0.85.
inline constexpr SpringAnimation::Spring standard{0.5, 0.85};
// Milliseconds until a spring of that kind has settled.
int settledMs(SpringAnimation::Spring spring);

// Plays a motion owned by `owner`. A motion of the same `name` that `owner` is still playing
// jumps to its end first, so two never pull one thing different ways.
void play(QWidget *owner, const QString &name, const std::function<void(qreal)> &apply,
          const std::function<void()> &done = {}, SpringAnimation::Spring spring = standard);

// Brings a motion of `name` that `owner` plays to its end at once.
void finish(QObject *owner, const QString &name);
// Whether a motion of `name` (any motion when `name` is empty) plays on `root` or inside it.
bool isPlaying(const QObject *root, const QString &name = {});
// The animation of the motion of `name` that `owner` plays now, or none: for stepping frames by hand.
SpringAnimation *playing(const QObject *owner, const QString &name);

} // namespace Motion
