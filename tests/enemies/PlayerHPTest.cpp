/*
 * Checks how the paddle's gauge reacts to hazards and how an empty gauge costs a life or ends the
 * stage. The fixture plays stage 0 with an automatic player, and the tests feed collisions
 * straight to PlayerHP. Results are then read from the component, the key store, the labels and
 * the sounds played. What a collision does at once is checked before a frame runs; the gauge on
 * screen and the removal of balls are checked after one.
 */
#include "enemies/EnemyFixture.h"

#include "enemies/PlayerHP.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace enemytest;

/// Stage 0 (an empty field, no end by clearing) with the ball kept in play.
struct PaddleFixture
{
    explicit PaddleFixture(int lives) : game{{.stage = 0, .store = {{Keys::PlayerLife, lives}}}}, player(game) {}

    // Lets the automatic player act before each frame. The margin of 1e-6 absorbs rounding in the
    // summed frame times; without it, Run(1.0 / 60) could take two frames instead of one.
    void Run(double seconds)
    {
        const double until = game.Time() + seconds;
        while (game.Time() < until - 1e-6) {
            player.Frame();
            game.RunFrames(1);
        }
    }
    // Long enough to outlast the countdown, after which a ball is in play.
    void Launch() { Run(5.5); }

    PlayerHP& hp() { return game.Component<PlayerHP>("Player"); }

    /// One collision of the paddle with an object bearing `tag`.
    void Touch(const std::string& tag, int times = 1)
    {
        auto& thing = game.engine().CreateObject("thing");
        thing.SetTag(tag);
        for (int i = 0; i < times; ++i)
            hp().OnCollisionEnter(Collision{thing});
        game.engine().Destroy(thing);
    }

    // Must stay declared before player: members are initialised in declaration order, and player
    // is built from game.
    GameHarness game;
    Autoplay player;
};

TEST(PlayerHP, EachKindOfHazardChangesTheGaugeByItsAmount)
{
    // A bullet takes 2 and a meteor 10. A beam gives 2, but only while the gauge is below 50, and
    // the gain is not cut off there: 49 becomes 51. A null sound means that no sound may play.
    const struct
    {
        int start;
        const char* tag;
        int end;
        const char* sound;
    } cases[] = {
        {50, "Bullet", 48, "playerHP"}, {50, "meteo", 40, "playerHP"}, {50, "ufoBeam", 50, nullptr},
        {48, "ufoBeam", 50, "item"},    {49, "ufoBeam", 51, "item"},   {50, "Wall", 50, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.start));
        PaddleFixture f(2);
        f.Launch();
        f.hp().playerHP = c.start;
        const size_t sounds = f.game.Sounds().size();
        f.Touch(c.tag);
        EXPECT_EQ(f.hp().playerHP, c.end);
        auto after = f.game.Sounds();
        if (c.sound) {
            ASSERT_EQ(after.size(), sounds + 1);
            EXPECT_EQ(after.back(), c.sound);
        } else {
            EXPECT_EQ(after.size(), sounds);
        }
        f.Run(1.0 / 60);
        EXPECT_EQ(f.game.Component<Gauge>("HPGauge").value, c.end);
    }
}

TEST(PlayerHP, HitsDuringTheRetryOrWithNoBallInPlayChangeNothing)
{
    PaddleFixture f(2);
    f.Run(2); // the countdown: no ball yet
    // Six meteors would take 60 and the 30 bullets below also 60, more than the full gauge of 50,
    // so a hit that counted would show as a lost life too.
    f.Touch("meteo", 6);
    EXPECT_EQ(f.hp().playerHP, 50);
    f.Run(3.5);
    ASSERT_GE(f.game.Count("ball"), 1);
    f.game.Write(Keys::Retry, 1);
    f.Touch("Bullet", 30);
    EXPECT_EQ(f.hp().playerHP, 50);
    EXPECT_EQ(f.game.Read(Keys::PlayerLife), 2);
    EXPECT_EQ(f.game.SoundCount("playerHP"), 0);
}

TEST(PlayerHP, EmptyingTheGaugeWithLivesLeftCostsOneAndRunsTheRetry)
{
    // Five meteors or 25 bullets take exactly 50. The last case overshoots, 6 - 10 = -4, and must
    // still refill to 50, not to 46.
    const struct
    {
        const char* tag;
        int start, hits;
    } cases[] = {{"meteo", 50, 5}, {"Bullet", 50, 25}, {"meteo", 6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " x" + std::to_string(c.hits));
        PaddleFixture f(2);
        f.Launch();
        // Puts three balls in play, so the check below shows that losing a life removes them all.
        f.game.Write(Keys::Ball_Activ, 1);
        f.Run(1.1);
        ASSERT_EQ(f.game.Count("ball"), 3);
        f.hp().playerHP = c.start;
        // Stops one hit short of empty, at 10 or 2. The single-hit case passes 0 here and leaves
        // the gauge alone.
        f.Touch(c.tag, c.hits - 1);
        EXPECT_EQ(f.game.Read(Keys::PlayerLife), 2);
        f.Touch(c.tag);
        EXPECT_EQ(f.game.Read(Keys::PlayerLife), 1);
        EXPECT_EQ(f.game.Label("lifeText"), "LIFE: 1");
        EXPECT_EQ(f.hp().playerHP, 50);
        EXPECT_EQ(f.game.Read(Keys::Retry), 1);
        EXPECT_EQ(f.game.SoundCount("retry"), 1);
        f.Run(1.0 / 60);
        EXPECT_EQ(f.game.Count("ball"), 0);
        EXPECT_EQ(f.game.Component<Gauge>("HPGauge").value, 50);
        f.Run(3);
        EXPECT_EQ(f.game.Count("ball"), 1);
        EXPECT_EQ(f.game.Read(Keys::IsGameOver), 0);
    }
}

TEST(PlayerHP, EmptyingTheGaugeOnTheLastLifeEndsTheStageOnce)
{
    // Starting with no lives left must end the same way as starting with one: the count stays at 0
    // and does not go negative.
    for (int lives : {1, 0}) {
        SCOPED_TRACE(lives);
        PaddleFixture f(lives);
        f.Launch();
        f.Touch("meteo", 5);
        EXPECT_EQ(f.game.Read(Keys::PlayerLife), 0);
        EXPECT_EQ(f.game.Label("lifeText"), "LIFE: 0");
        EXPECT_EQ(f.game.SoundCount("gameOver"), 1);
        EXPECT_EQ(f.game.Label("GameClearMessage"), "Game Over");
        EXPECT_TRUE(f.game.Find("Con_Button"));
        EXPECT_EQ(f.game.Read(Keys::IsGameOver), 1);
        f.Run(1.0 / 60);
        EXPECT_EQ(f.game.Count("ball"), 0);

        // Shots keep falling on a boss stage; the gauge stays empty and nothing more happens.
        f.Touch("Bullet", 10);
        f.Run(4);
        EXPECT_EQ(f.game.Read(Keys::PlayerLife), 0);
        EXPECT_EQ(f.game.Label("lifeText"), "LIFE: 0");
        EXPECT_EQ(f.game.SoundCount("gameOver"), 1);
        EXPECT_EQ(f.game.SoundCount("retry"), 0);
        // Only the sign matters here: the gauge may stand at zero or below, but must not have been
        // refilled.
        EXPECT_LE(f.hp().playerHP, 0);
    }
}

TEST(PlayerHP, AGaugeThatEmptiesAfterTheStageEndedTakesNoLife)
{
    // The last ball reached the bottom wall, or the boss fell, in the step in
    // which the last shot hit: the stage end has been handled already.
    for (const char* ended : {Keys::IsGameOver, Keys::IsGameClear}) {
        SCOPED_TRACE(ended);
        PaddleFixture f(1);
        f.Launch();
        // One bullet takes exactly these 2 points, so the gauge empties while the end flag is
        // already set.
        f.hp().playerHP = 2;
        f.game.Write(ended, 1);
        f.Touch("Bullet");
        EXPECT_EQ(f.game.Read(Keys::PlayerLife), 1);
        EXPECT_EQ(f.game.SoundCount("gameOver"), 0);
        EXPECT_EQ(f.game.Read(Keys::Retry), 0);
    }
}

TEST(PlayerHP, TheRefillSignalFillsTheGaugeEvenWithTheClockStopped)
{
    PaddleFixture f(2);
    f.Launch();
    f.hp().playerHP = 12;
    // Frames still run at time scale 0, so the signal must be handled by per-frame work that does
    // not wait on scaled time.
    f.game.engine().clock().timeScale = 0;
    f.game.Write(Keys::HP, 1);
    f.game.RunFrames(1);
    EXPECT_EQ(f.hp().playerHP, 50);
    // The signal is used up: it is reset to 0 in the frame that refills the gauge.
    EXPECT_EQ(f.game.Read(Keys::HP), 0);
    f.game.RunFrames(1);
    EXPECT_EQ(f.game.Component<Gauge>("HPGauge").value, 50);
}

} // namespace
