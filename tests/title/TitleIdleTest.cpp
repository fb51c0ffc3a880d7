/*
 * Runs the title scene in the game harness and checks its idle animation by reading object
 * positions after set stretches of game time. One test compares snapshots of the whole title; the
 * other follows ball and paddle through eight poses.
 */
#include "harness/GameHarness.h"

#include "title/TitleIdle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Positions are listed in child order, so two snapshots compare child by child and one moved child
// makes them differ.
std::vector<Vector3> Logo(GameHarness& game)
{
    std::vector<Vector3> at;
    for (GameObject* o : game.Get("title").children())
        at.push_back(o->transform().position());
    return at;
}

TEST(TitleIdle, MovesInPosesASecondApartAndStandsStillBetween)
{
    GameHarness game{{.scene = "title"}};
    game.RunFrames(2);
    const std::vector<Vector3> first = Logo(game);
    game.RunFor(0.8); // still the first pose
    EXPECT_EQ(Logo(game), first) << "a change within a pose would repaint the title every frame";
    game.RunFor(2.0);
    EXPECT_NE(Logo(game), first) << "two seconds on, the title has moved";
}

TEST(TitleIdle, TheBallGoesUpAndDownWithThePaddleUnderIt)
{
    GameHarness game{{.scene = "title"}};
    game.RunFrames(1);
    const auto& idle = game.Component<TitleIdle>("title");
    // Taken before the loop as the height that poses 0, 2, 4 and 6 must return to.
    const float restY = game.Get("LogoBall").transform().position().y;
    for (int pose = 0; pose < 8; ++pose) {
        // Stops the test if a pose is not reached, since the position checks below would then read
        // the wrong pose.
        ASSERT_TRUE(game.RunUntil([&] { return idle.pose() == pose; }, 2)) << pose;
        const Vector3 ball = game.Get("LogoBall").transform().position();
        const Vector3 paddle = game.Get("LogoPaddle").transform().position();
        EXPECT_NEAR(ball.x, paddle.x, 1e-4f) << pose;
        if (pose % 2 == 1)
            EXPECT_NEAR(ball.y, idle.ballTop, 1e-4f) << "up at the letters in pose " << pose;
        else
            EXPECT_NEAR(ball.y, restY, 1e-4f) << "down on the paddle in pose " << pose;
    }
}

} // namespace
