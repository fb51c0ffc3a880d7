/*
 * Checks what a lost ball costs: a life goes only with the last ball in play, and then either a
 * retry launches a new one or the game is over. InPlay waits for the first ball, and the tests
 * then call the bottom wall's collision handler by hand, so the moment of each loss is exact. Keys
 * and labels that the handler writes are read straight after the call, while removed balls and the
 * game over panel are looked at a frame later.
 */
#include "harness/GameHarness.h"

#include "play/GameOver.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

/// A stage in play; balls are dropped on the bottom wall by hand.
struct InPlay
{
    GameHarness game;
    GameOver* wall;
    explicit InPlay(HarnessOptions o = {.stage = 1}) : game(std::move(o))
    {
        // The autopilot keeps the ball in play while a test runs on, so that losses come from the
        // test and not from a missed ball.
        game.autopilot = true;
        game.RunUntil([&] { return game.Count("ball") == 1; }, 6);
        game.RunFrames(1);
        wall = &game.Component<GameOver>("Wall Bottom");
    }
    void Lose(GameObject* ball) { wall->OnCollisionEnter(Collision{*ball}); }
    // Needs at least one ball in play, because the first entry is taken without a check.
    void LoseOne() { Lose(game.WithTag("ball")[0]); }
};

TEST(BallLoss, TwoLivesOneBallThenTheGameIsOver)
{
    InPlay s;
    s.LoseOne();
    EXPECT_EQ(s.game.Label("lifeText"), "LIFE: 1");
    EXPECT_EQ(s.game.Read(Keys::PlayerLife), 1);
    EXPECT_EQ(s.game.Read(Keys::HP), 1);
    s.game.RunFrames(1);
    EXPECT_EQ(s.game.Read(Keys::Retry), 1);
    EXPECT_EQ(s.game.SoundCount("retry"), 1);
    s.game.RunUntil([&] { return s.game.Count("ball") == 1; }, 4);
    s.game.RunFrames(1);
    s.LoseOne();
    EXPECT_EQ(s.game.Label("lifeText"), "LIFE: 0");
    EXPECT_EQ(s.game.Read(Keys::IsGameOver), 1);
    EXPECT_EQ(s.game.SoundCount("retry"), 1); // no second retry
    EXPECT_EQ(s.game.SoundCount("gameOver"), 1);
    s.game.RunFrames(1);
    EXPECT_TRUE(s.game.Find("GOPanel"));
    EXPECT_EQ(s.game.Label("GameClearMessage"), "Game Over");
    EXPECT_TRUE(s.game.Pressable("Con_Button"));
    EXPECT_TRUE(s.game.Pressable("Title_Button"));
    EXPECT_FALSE(s.game.Find("ITemBuyBtn"));
}

TEST(BallLoss, OnlyTheLastOfSeveralBallsCostsALife)
{
    InPlay s;
    s.game.Write(Keys::Ball_Activ, 1);
    s.game.RunFor(1.1);
    ASSERT_EQ(s.game.Count("ball"), 3);
    // The pointers are collected before the first loss, and each is used only up to the frame that
    // follows its own loss, after which that ball is gone.
    auto balls = s.game.WithTag("ball");
    s.Lose(balls[0]);
    s.game.RunFrames(1);
    s.Lose(balls[1]);
    s.game.RunFrames(1);
    EXPECT_EQ(s.game.Read(Keys::PlayerLife), 2);
    EXPECT_EQ(s.game.Count("ball"), 1);
    s.Lose(balls[2]);
    EXPECT_EQ(s.game.Read(Keys::PlayerLife), 1);
}

TEST(BallLoss, TwoLastBallsInOneStepCostOneLifeAndOneRetry)
{
    InPlay s;
    s.game.Write(Keys::Ball_Activ, 1);
    s.game.RunFor(1.1);
    auto balls = s.game.WithTag("ball");
    ASSERT_EQ(balls.size(), 3u);
    s.Lose(balls[0]);
    s.game.RunFrames(1);
    // Both remaining balls reach the wall in the same step.
    s.Lose(balls[1]);
    // A ball lost earlier in the same step must no longer count as in play, or the two would each
    // take the other for a survivor and no life would be lost.
    s.Lose(balls[2]);
    s.Lose(balls[2]); // a second contact of the same ball changes nothing
    EXPECT_EQ(s.game.Read(Keys::PlayerLife), 1);
    s.game.RunFrames(1);
    EXPECT_EQ(s.game.Count("ball"), 0);
    EXPECT_EQ(s.game.SoundCount("retry"), 1);
    // Slightly more than the three seconds of a retry. Two sequences running side by side would
    // show up here as two balls.
    s.game.RunFor(3.1);
    EXPECT_EQ(s.game.Count("ball"), 1);
}

TEST(BallLoss, TheRetrySequenceRelaunchesAfterThreeSeconds)
{
    InPlay s{{.stage = 1, .store = {{Keys::Long_Time, 1}, {Keys::BallSPUP, 1}}}};
    s.game.Write(Keys::Long_Time, 1);
    s.game.Write(Keys::AddBall, 1);
    s.LoseOne();
    // The fallback of -1 makes a missing key fail, so the loss must have written 0.
    for (const char* key : {Keys::Long_Time, Keys::AddBall, Keys::Ball_Speed_UP, Keys::BallSPUP})
        EXPECT_EQ(s.game.Read(key, -1), 0) << key;
    const double t0 = s.game.Time();
    // The extra 0.02 puts each check just past a full second: "Retry" stands after one, "Start!"
    // after two, and the ball comes after three.
    s.game.RunFor(1.02);
    EXPECT_EQ(s.game.Label("timerText"), "Retry");
    s.game.RunFor(1.0);
    EXPECT_EQ(s.game.Label("timerText"), "Start!");
    s.game.RunUntil([&] { return s.game.Count("ball") == 1; }, 2);
    EXPECT_NEAR(s.game.Time() - t0, 3.0, 0.03);
    EXPECT_EQ(s.game.Read(Keys::Retry), 0);
    EXPECT_FALSE(s.game.Find("timerText"));
    s.game.RunFrames(1);
    Vector3 p = s.game.WithTag("ball")[0]->transform().position();
    // The tolerance leaves room for the distance flown since the launch.
    EXPECT_NEAR(p.x, 0, 0.2f);
    EXPECT_NEAR(p.y, -5, 0.2f);
}

TEST(BallLoss, ALifeRaisedDuringPlayIsCountedFromOnTheNextFrame)
{
    InPlay s;
    s.game.Write(Keys::PlayerLife, 3); // what a caught life pickup writes
    s.game.RunFrames(1);
    EXPECT_EQ(s.game.Label("lifeText"), "LIFE: 3");
    s.LoseOne();
    // Counted from 3, not from the 2 lives the stage began with, which would leave 1.
    EXPECT_EQ(s.game.Read(Keys::PlayerLife), 2);
}

TEST(BallLoss, TheTimerRunsOnThroughTheRetryAndStopsAtZeroLives)
{
    // With a single life the first loss ends the game. The label must then stay unchanged for
    // three seconds, the time a retry would take.
    InPlay s{{.stage = 1, .lives = 1}};
    s.game.RunFor(2.0);
    s.LoseOne();
    std::string frozen = s.game.Label("timer");
    s.game.RunFor(3.0);
    EXPECT_EQ(s.game.Label("timer"), frozen);
}

} // namespace
