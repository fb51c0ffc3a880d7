#include "harness/GameHarness.h"

#include "play/GameManager.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A clear keeps the stage's time on the timer when it beats the one kept; the tally's score reads the same time.
TEST(BestTime, AClearKeepsTheFastestTime)
{
    struct Case
    {
        std::optional<int> kept;
        int expected;
    };
    const Case cases[] = {{std::nullopt, 9}, {0, 9}, {20, 9}, {5, 5}};
    for (const Case& c : cases) {
        HarnessOptions options{.stage = 2};
        if (c.kept)
            options.store.push_back({Keys::BestTime(2), *c.kept});
        GameHarness game{options};
        game.autopilot = true;
        auto& gm = game.Component<GameManager>("GameManager");
        ASSERT_TRUE(game.RunUntil([&] { return gm.timeput == 9; }, 60));
        for (GameObject* block : game.Get("Blocks_level2").children())
            game.engine().Destroy(*block);
        game.RunFrames(2);
        ASSERT_EQ(game.Read(Keys::IsGameClear), 1);
        EXPECT_EQ(game.Read(Keys::BestTime(2), -1), c.expected) << (c.kept ? *c.kept : -1);
        EXPECT_EQ(game.Read(Keys::Second), 9);
        EXPECT_EQ(game.Read(Keys::BestTime(3), -1), -1) << "other stages keep theirs";
    }
}

// A lost stage keeps no time.
TEST(BestTime, AGameOverKeepsNone)
{
    GameHarness game{{.stage = 2, .lives = 0}};
    ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::IsGameOver) == 1; }, 120));
    EXPECT_EQ(game.Read(Keys::BestTime(2), -1), -1);
}

} // namespace
