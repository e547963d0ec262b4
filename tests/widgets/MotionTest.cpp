/*
 * Tests Motion, which runs named animations keyed by an owner widget and a name. A motion really
 * plays only while its owner is on screen and Reduce Motion is off. In every other case it jumps
 * straight to its end, and it always ends by reporting progress 1.0 and calling its done callback
 * once. Starting a motion under a name already playing first settles the old one. SymbolView's
 * bounce and replaceName run through Motion and leave the same symbol name whether or not they
 * animate.
 */
#include "widgets/Motion.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include "fixtures/WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Reduce Motion back off whatever a test does.
struct MotionSetting
{
    // The destructor turns Reduce Motion back off even when an ASSERT leaves the test early.
    explicit MotionSetting(bool reduce) { Theme::setReduceMotion(reduce); }
    ~MotionSetting() { Theme::setReduceMotion(false); }
};

} // namespace

TEST(Motion, PlaysOnScreenAndJumpsToItsEndWithReduceMotionOrOffScreen)
{
    for (const bool reduce : {false, true}) {
        for (const bool onScreen : {true, false}) {
            // The setting is made inside the inner loop, so each case sets its own value and
            // clears it at the end of that pass.
            MotionSetting setting(reduce);
            QWidget owner;
            if (onScreen)
                owner.show();
            QList<qreal> applied;
            int done = 0;
            Motion::play(&owner, u"move"_s, [&](qreal progress) { applied.append(progress); }, [&] { ++done; });
            const bool plays = onScreen && !reduce;
            EXPECT_EQ(Motion::isPlaying(&owner, u"move"_s), plays) << reduce << onScreen;
            ASSERT_TRUE(waitFor([&] { return done == 1; }));
            // The query without a name must also report nothing playing once done has run.
            EXPECT_FALSE(Motion::isPlaying(&owner));
            EXPECT_EQ(applied.last(), 1.0) << "the last step is the end itself";
            // More than one progress step arrives only when the motion really played. A jump
            // reports just the final 1.0.
            EXPECT_EQ(applied.size() > 1, plays);
        }
    }
}

TEST(Motion, ANewMotionOfTheSameNameSettlesTheOldOneFirst)
{
    QWidget owner;
    owner.show();
    QStringList order;
    Motion::play(&owner, u"move"_s, [](qreal) {}, [&] { order.append(u"first"_s); });
    Motion::play(&owner, u"move"_s, [](qreal) {}, [&] { order.append(u"second"_s); });
    // The first motion's done callback has already run before the second play() returns. The
    // second finishes later.
    EXPECT_EQ(order, QStringList{u"first"_s});
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order.last(), u"second"_s);
}

TEST(Motion, SymbolMotionsRunOnlyWithMotionAndEndAsWithout)
{
    struct Case
    {
        const char *name;
        QString motion;
        std::function<void(SymbolView &)> trigger;
        QString symbolAfter;
    };
    const Case cases[] = {
        {"bounce", u"bounce"_s, [](SymbolView &symbol) { symbol.bounce(); }, u"circle"_s},
        {"replace", u"replace"_s, [](SymbolView &symbol) { symbol.replaceName(u"checkmark.circle.fill"_s); },
         u"checkmark.circle.fill"_s},
    };
    for (const Case &c : cases) {
        for (const bool reduce : {false, true}) {
            MotionSetting setting(reduce);
            SymbolView symbol(u"circle"_s);
            symbol.show();
            c.trigger(symbol);
            EXPECT_EQ(Motion::isPlaying(&symbol, c.motion), !reduce) << c.name << reduce;
            // The new symbol name is in place as soon as replaceName returns, before the motion
            // ends.
            EXPECT_EQ(symbol.name(), c.symbolAfter) << c.name;
            ASSERT_TRUE(waitFor([&] { return !Motion::isPlaying(&symbol); })) << c.name;
            EXPECT_EQ(symbol.name(), c.symbolAfter) << c.name;
        }
    }
}
