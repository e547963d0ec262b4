#pragma once

#include <QVariantAnimation>

// An animation of a number that moves as a damped spring released at its start value: it
// passes the end value a little and settles on it when the animation ends.
class SpringAnimation : public QVariantAnimation
{
    Q_OBJECT
public:
    struct Spring
    {
        qreal response; // seconds of one swing, were the spring not damped
        qreal damping;  // fraction of the damping that would stop it without passing the end
    };

    SpringAnimation(Spring spring, int durationMs, QObject *parent = nullptr);

    // How far the spring has come, `seconds` after its release: 0 at the start, 1 at rest.
    static qreal travelled(Spring spring, qreal seconds);

protected:
    QVariant interpolated(const QVariant &from, const QVariant &to, qreal progress) const override;

private:
    Spring m_spring;
};
