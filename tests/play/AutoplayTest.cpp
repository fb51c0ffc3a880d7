/*
 * Plays stage one with the paddle on autopilot until the clear key is set, and reports the blocks
 * and lives left if time runs out.
 */
#include "harness/GameHarness.h"

#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Autoplay, AFollowingPaddleClearsStageOne)
{
    GameHarness game{{.stage = 1, .autopilot = true}};
    ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::IsGameClear) == 1; }, 300))
        << "blocks left: " << game.Get("Blocks_level1").childCount() << ", lives " << game.Read(Keys::PlayerLife);
    EXPECT_EQ(game.Read(Keys::CLEAR), 1);
    EXPECT_GT(game.SoundCount("block2"), 0);
}

} // namespace
