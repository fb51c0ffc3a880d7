#include "sim/lib/StageRun.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

namespace {

StageSummary Play(StageRunOptions options, SaveStore* store = nullptr)
{
    auto own = SaveStore::InMemory();
    return RunStage(options, store ? *store : *own);
}

TEST(StageRun, TheBotClearsStageOneAndTheTallyIsPaid)
{
    StageRunOptions o;
    o.stage = 1;
    o.autoplay = true;
    StageSummary s = Play(o);
    ASSERT_EQ(s.outcome, "clear") << s.ToJson();
    EXPECT_EQ(s.blocksLeft, 0);
    EXPECT_GT(s.stageTime, 5);
    // 10 a second on the timer and 100 for the first clear of the run, besides any pickups.
    EXPECT_GE(s.coinsEarned, 10 * static_cast<int>(s.stageTime) + 100);
    EXPECT_EQ(s.coinsEarned % 10, 0);
    EXPECT_GE(s.lives, 2 - s.ballsLost);
    EXPECT_NEAR(s.simSeconds, static_cast<double>(s.frames) / 60, 0.05);
}

TEST(StageRun, AnUnsteeredPaddleLosesTheOnlyLife)
{
    StageRunOptions o;
    o.stage = 1;
    o.sets = {{Keys::PlayerLife, 1}, {Keys::Coin, 250}};
    StageSummary s = Play(o);
    EXPECT_EQ(s.outcome, "gameover");
    EXPECT_EQ(s.lives, 0);
    EXPECT_EQ(s.ballsLost, 1);
    EXPECT_EQ(s.coins, 250);
    EXPECT_EQ(s.coinsEarned, 0);
    EXPECT_GT(s.blocksLeft, 0);
}

TEST(StageRun, TimeRunsOutAtTheLimit)
{
    StageRunOptions o;
    o.stage = 4;
    o.autoplay = true;
    o.maxSeconds = 3;
    StageSummary s = Play(o);
    EXPECT_EQ(s.outcome, "timeout");
    EXPECT_EQ(s.frames, 180);
    EXPECT_EQ(s.stageTime, 0) << "the countdown has not ended";
}

TEST(StageRun, StartValuesAreWrittenBeforeTheSceneAndKeptInTheStore)
{
    auto store = SaveStore::InMemory();
    store->Write(Keys::IsGameClear, 1); // left over from a stage before
    StageRunOptions o;
    o.stage = 6;
    o.maxSeconds = 1;
    o.sets = {{Keys::Coin, 1234}, {Keys::LongLevel, 7}};
    int levelAtStart = 0;
    o.onStart = [&](Engine&) { levelAtStart = SaveStore::ReadInt(Keys::StageLevel, 0); };
    StageSummary s = Play(o, store.get());
    EXPECT_EQ(levelAtStart, 6);
    EXPECT_EQ(s.outcome, "timeout");
    EXPECT_EQ(store->Read(Keys::Coin, 0), 1234);
    EXPECT_EQ(store->Read(Keys::LongLevel, 0), 7);
    EXPECT_EQ(store->Read(Keys::PlayerLife, 0), 2);
    EXPECT_EQ(store->Read(Keys::IsGameClear, 0), 0);
}

} // namespace
