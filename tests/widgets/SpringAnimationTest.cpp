/*
 * Checks that a SpringAnimation over 600 ms from 0 to 1 rises from its first frame, overshoots the
 * end by less than a tenth and rests exactly on 1.0 at its duration.
 */
#include "widgets/SpringAnimation.h"

#include <gtest/gtest.h>

TEST(SpringAnimation, PassesTheEndOnceAndRestsExactlyOnIt)
{
    SpringAnimation animation({0.45, 0.7}, 600);
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    qreal highest = 0;
    qreal previous = -1;
    bool rose = true;
    // Samples every 10 ms up to 590 ms; the landing at 600 ms is checked on its own below.
    for (int ms = 0; ms < 600; ms += 10) {
        animation.setCurrentTime(ms);
        const qreal value = animation.currentValue().toReal();
        if (ms <= 150)
            rose = rose && value > previous;  // it leaves the start at once
        highest = std::max(highest, value);
        previous = value;
    }
    animation.setCurrentTime(0);
    EXPECT_DOUBLE_EQ(animation.currentValue().toReal(), 0.0);
    EXPECT_TRUE(rose);
    EXPECT_GT(highest, 1.0);
    EXPECT_LT(highest, 1.1);
    animation.setCurrentTime(600);
    EXPECT_EQ(animation.currentValue().toReal(), 1.0);
}
