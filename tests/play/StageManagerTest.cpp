#include "harness/GameHarness.h"

#include "play/Ball.h"
#include "play/GameManager.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(StageManager, CountsDownThenLaunchesTheBallAndRunsTheTimer)
{
    GameHarness game{{.stage = 1}};
    game.RunFrames(1); // the countdown starts on the first frame
    const double t0 = game.Time();
    EXPECT_EQ(game.Label("timer"), "TIME: 0");
    EXPECT_EQ(game.Label("lifeText"), "LIFE: 2");
    EXPECT_EQ(game.Read(Keys::CountUP), 1);
    const std::pair<double, const char*> steps[] = {{1.0, "3"}, {2.0, "2"}, {3.0, "1"}, {4.0, "Go!"}};
    for (auto [t, text] : steps) {
        game.RunUntil([&] { return game.Time() >= t0 + t - 1e-6; }, 10);
        EXPECT_EQ(game.Label("timerText"), text) << "at " << t << " s";
        EXPECT_EQ(game.Label("timer"), "TIME: 0");
        EXPECT_EQ(game.Count("ball"), 0);
    }
    EXPECT_EQ(game.SoundCount("countDown"), 1);
    game.RunUntil([&] { return game.Count("ball") == 1; }, 2);
    EXPECT_NEAR(game.Time() - t0, 5.0, 0.02);
    EXPECT_FALSE(game.Find("timerText"));
    game.RunFor(1.02);
    EXPECT_EQ(game.Label("timer"), "TIME: 1");
    EXPECT_EQ(game.Read(Keys::Second), 1);
}

TEST(StageManager, TheTimerStandsStillAtTimeScaleZeroAndWithNoLives)
{
    GameHarness paused{{.stage = 1}};
    paused.RunFor(6.1);
    paused.engine().clock().timeScale = 0;
    paused.RunFor(3.0);
    EXPECT_EQ(paused.Label("timer"), "TIME: 1");

    GameHarness noLives{{.stage = 1, .lives = 0}};
    noLives.RunFor(8.0);
    EXPECT_EQ(noLives.Label("lifeText"), "LIFE: 0");
    EXPECT_EQ(noLives.Count("ball"), 1); // the ball still launches
    EXPECT_EQ(noLives.Label("timer"), "TIME: 0");
}

TEST(StageManager, PreparationResetsThePerStageKeys)
{
    GameHarness game{{.stage = 3,
                      .store = {{Keys::Long_Time, 1},
                                {Keys::BallSPUP, 1},
                                {Keys::Retry, 1},
                                {Keys::IsGameClear, 1},
                                {Keys::IsGameOver, 1},
                                {Keys::AddBall, 1},
                                {Keys::Bullet, 1}}}};
    game.RunFrames(1);
    for (const char* key : {Keys::Long_Time, Keys::BallSPUP, Keys::Retry, Keys::IsGameClear, Keys::IsGameOver,
                            Keys::AddBall, Keys::Bullet})
        EXPECT_EQ(game.Read(key, -1), 0) << key;
    EXPECT_TRUE(game.Logged("メモリ開放"));
    EXPECT_GE(game.engine().unloadCalls(), 1);
}

TEST(StageManager, EachExtraBallSignalAddsTwoBallsHalfASecondApart)
{
    GameHarness game{{.stage = 1}};
    game.RunFor(6.0);
    game.Write(Keys::Ball_Activ, 1);
    game.RunFrames(1);
    EXPECT_EQ(game.Read(Keys::Ball_Activ), 0);
    EXPECT_EQ(game.Read(Keys::AddBall), 1);
    game.RunFor(0.3);
    game.Write(Keys::Ball_Activ, 1); // a second signal less than a second later
    game.RunFor(0.25);
    EXPECT_EQ(game.Count("ball"), 2);
    game.RunFor(0.5);
    EXPECT_EQ(game.Read(Keys::AddBall), 0); // the first routine ended
    game.RunFor(0.5);
    EXPECT_EQ(game.Count("ball"), 5);
}

TEST(StageManager, TheCoinLabelGroupsThousands)
{
    GameHarness game{{.stage = 1, .store = {{Keys::Coin, 12345}}}};
    game.RunFrames(1);
    EXPECT_EQ(game.Label("coin"), "12,345");
}

} // namespace
