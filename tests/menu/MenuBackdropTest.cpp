/*
 * Checks the backdrop's drift twice over: as a plain function of position and time, and on a real
 * child object while the menu runs. Together they pin down depth, wrap-around and the stepwise
 * movement.
 */
#include "harness/GameHarness.h"
#include "menu/MenuBackdrop.h"
#include "menu/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuBackdrop, NearBlocksDriftFasterThanFarOnesAndComeBackAround)
{
    GameHarness game{MenuAt()};
    game.RunFrames(1);
    const auto& drift = game.Component<MenuBackdrop>("MenuBackdrop");
    const Vector3 near{0, 0, -2}, far{0, 0, -20};
    EXPECT_GT(drift.At(near, 4).y - near.y, drift.At(far, 4).y - far.y);
    EXPECT_GT(drift.At(far, 4).y, far.y);
    // Late times make the block wrap around; the top itself is excluded because there it is back
    // at the bottom.
    for (double t : {0.0, 10.0, 100.0, 1000.0}) {
        const float y = drift.At(near, t).y;
        EXPECT_GE(y, drift.bottom) << t;
        EXPECT_LT(y, drift.top) << t;
    }
    // Between poses nothing moves, so the menu left alone repaints only once a pose.
    const Vector3 before = game.Get("MenuBackdrop").children().front()->transform().position();
    game.RunFor(0.5 / drift.rate);
    const Vector3 within = game.Get("MenuBackdrop").children().front()->transform().position();
    // One whole pose length, so exactly one pose change falls within it.
    game.RunFor(1.0 / drift.rate);
    const Vector3 after = game.Get("MenuBackdrop").children().front()->transform().position();
    EXPECT_EQ(within.y, before.y);
    EXPECT_NE(after.y, before.y);
}

} // namespace
