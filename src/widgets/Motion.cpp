/*
 * Runs each named motion as a SpringAnimation child of its owner. A marker property tags these
 * animations, so lookups by name ignore other animations that share the name. play first ends any
 * unfinished motion of that name. It then either applies the end state at once or starts an
 * animation that deletes itself when stopped.
 */
#include "widgets/Motion.h"

#include "widgets/Theme.h"

#include <QWidget>

#include <cmath>

namespace Motion {

namespace {

const char *const motionProperty = "vellumarkMotion";

} // namespace

int settledMs(SpringAnimation::Spring spring)
{
    // The envelope exp(-damping * omega * t) has fallen below 0.1 % by then.
    const qreal omega = 2 * M_PI / spring.response;
    // For the standard spring, omega is 2π/0.5 ≈ 12.57; times 0.85 that is ≈ 10.68. ln 1000 ≈ 6.91
    // divided by that gives 0.647 s, so 647 ms.
    return int(std::ceil(std::log(1000.0) / (spring.damping * omega) * 1000));
}

void play(QWidget *owner, const QString &name, const std::function<void(qreal)> &apply,
          const std::function<void()> &done, SpringAnimation::Spring spring)
{
    finish(owner, name);
    if (Theme::reduceMotion() || !owner->isVisible()) {
        apply(1);
        if (done)
            done();
        return;
    }
    auto *animation = new SpringAnimation(spring, settledMs(spring), owner);
    animation->setObjectName(name);
    animation->setProperty(motionProperty, true);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [apply](const QVariant &value) { apply(value.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, owner, [done] {
        if (done)
            done();
    });
    // Progress 0 is applied at once, so the start state is in place before the first animation
    // tick.
    apply(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void finish(QObject *owner, const QString &name)
{
    if (SpringAnimation *previous = playing(owner, name))
        previous->setCurrentTime(previous->duration());
}

bool isPlaying(const QObject *root, const QString &name)
{
    const auto all = root->findChildren<SpringAnimation *>(name);
    return std::any_of(all.cbegin(), all.cend(), [](const SpringAnimation *animation) {
        return animation->property(motionProperty).toBool() && animation->state() == QAbstractAnimation::Running;
    });
}

SpringAnimation *playing(const QObject *owner, const QString &name)
{
    for (SpringAnimation *animation : owner->findChildren<SpringAnimation *>(name, Qt::FindDirectChildrenOnly)) {
        // A paused motion counts here. isPlaying accepts running ones only and searches all
        // descendants, not just direct children.
        if (animation->property(motionProperty).toBool() && animation->state() != QAbstractAnimation::Stopped)
            return animation;
    }
    return nullptr;
}

} // namespace Motion
