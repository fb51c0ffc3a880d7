/*
 * Checks how the ball flies: its launch, the limits on its direction, its bounces and its timed
 * speed changes. Launched runs a stage until the first ball is up; many tests then place the ball
 * by setting its body's position and velocity, and run until it has turned. A speed change takes
 * two steps: a signal key changes the speed field on the next frame, and the next bounce carries
 * it into the velocity. Some tests therefore read the field and others measure the flight.
 */
#include "harness/GameHarness.h"

#include "play/Ball.h"
#include "store/Keys.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

/// A stage with its first ball just launched.
struct Launched
{
    GameHarness game;
    Ball* ball = nullptr;
    explicit Launched(HarnessOptions o = {.stage = 1}) : game(std::move(o))
    {
        // The autopilot stays on unless a test turns it off, which those that place the paddle or
        // the ball by hand must do so that the paddle stays where they need it.
        game.autopilot = true;
        game.RunUntil([&] { return game.Count("ball") == 1; }, 6);
        game.RunFrames(1); // the clone starts
        // The pointer is good only while this ball is in play; once the ball has been removed it
        // must not be used.
        ball = game.WithTag("ball")[0]->GetComponent<Ball>();
    }
};

TEST(Ball, LaunchesFromItsPointUpAndToTheRightAtSpeedNine)
{
    // The launch angle is drawn at random, so several seeds are tried, and each has to stay clear
    // of both the horizontal and the vertical.
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        Launched s{{.stage = 1, .seed = seed}};
        Vector3 p = s.ball->gameObject().transform().position();
        EXPECT_NEAR(p.x, 0, 0.3f);
        EXPECT_NEAR(p.y, -5, 0.3f);
        Vector3 v = s.ball->Velocity();
        float angle = std::atan2(v.y, v.x) * 180 / 3.14159265f;
        EXPECT_GE(angle, 24.9f) << seed;
        EXPECT_LE(angle, 84.5f) << seed;
        EXPECT_NEAR(v.length(), 9, 0.3f);
        EXPECT_EQ(s.ball->speed, 9);
    }
}

// The input gives a direction and need not have length 1; the output is the unit direction
// expected after the change.
struct DirectionCase
{
    Vector3 in;
    Vector3 out;
};

TEST(Ball, SpeedChangeKeepsTheDirectionAwayFromTheAxes)
{
    // Steep directions are moved to 5° from the vertical and flat ones to 25° from the horizontal,
    // each keeping its signs. A component of exactly 0 counts as positive, so straight up leans
    // right and level flight rises.
    const DirectionCase cases[] = {
        {{0, 1, 0}, {0.0871558f, 0.9961947f, 0}},     // straight up: 5° right of vertical
        {{1, 0, 0}, {0.9063078f, 0.4226183f, 0}},     // horizontal: 25° above
        {{-1, -1, 0}, {-0.7071068f, -0.7071068f, 0}}, // inside the limits: unchanged
        {{-1, 0.01f, 0}, {-0.9063078f, 0.4226183f, 0}},    {{0.01f, -1, 0}, {0.0871558f, -0.9961947f, 0}},
        {{-0.001f, -1, 0}, {-0.0871557f, -0.9961947f, 0}},
    };
    Launched s;
    auto& rb = *s.ball->gameObject().GetComponent<RigidBody>();
    for (const auto& c : cases) {
        // The length of the input must not survive: (-1, -1) enters at about 12.7 and has to leave
        // at 9.
        rb.SetVelocity(c.in * 9.0f);
        s.ball->SpeedChange();
        EXPECT_NEAR(s.ball->Velocity().x / 9.0f, c.out.x, 1e-5f) << c.in;
        EXPECT_NEAR(s.ball->Velocity().y / 9.0f, c.out.y, 1e-5f) << c.in;
        EXPECT_EQ(s.ball->Velocity().z, 0);
    }
}

TEST(Ball, LeavesThePaddleAlongTheLineFromItsCentre)
{
    Launched s;
    s.game.autopilot = false;
    GameObject& ballObj = s.ball->gameObject();
    auto& rb = *ballObj.GetComponent<RigidBody>();
    // This puts the paddle's centre at x = 0.5, and the two frames let it get there before the
    // ball drops.
    s.game.DragSlider("Slider", 0.5f);
    s.game.RunFrames(2);
    rb.SetPosition({1.1f, -4.6f, 0});
    rb.SetVelocity({0, -9, 0});
    Vector3 atHit{};
    s.game.RunUntil(
        [&] {
            // The position is taken in the frame in which the ball first moves upwards, since the
            // expected direction depends on where it was when it hit.
            Vector3 v = s.ball->Velocity();
            if (v.y > 0)
                atHit = ballObj.transform().position();
            return v.y > 0;
        },
        1);
    // The line runs from the paddle's centre to the ball. Dropped at x = 1.1, the ball is 0.6
    // right of the centre and so leaves to the right, although it came straight down.
    Vector3 expected = (atHit - Vector3{0.5f, -5.5f, 0}).normalized();
    Vector3 dir = s.ball->Velocity().normalized();
    EXPECT_NEAR(dir.x, expected.x, 0.02f);
    EXPECT_NEAR(dir.y, expected.y, 0.02f);
    EXPECT_GT(s.game.SoundCount("ball"), 0);
}

TEST(Ball, TheWallPostFlashesOnlyWhenABallStrikesIt)
{
    Launched s;
    s.game.autopilot = false;
    auto& rb = *s.ball->gameObject().GetComponent<RigidBody>();
    const auto& post = s.game.Component<Animator>("Wall Post");
    // Beside the wall, past where the paddle's left end can reach.
    rb.SetPosition({-5.25f, -2.5f, 0});
    rb.SetVelocity({0, -9, 0});
    ASSERT_TRUE(s.game.RunUntil([&] { return s.ball->Velocity().y > 0; }, 1));
    EXPECT_EQ(post.TimesFired("Hit"), 1);
    // A ball that meets the paddle instead leaves the post dark.
    s.game.DragSlider("Slider", 0);
    s.game.RunFrames(2);
    rb.SetPosition({0.2f, -3, 0});
    rb.SetVelocity({0, -9, 0});
    ASSERT_TRUE(s.game.RunUntil([&] { return s.ball->Velocity().y > 0; }, 1));
    // The count runs over the whole test, so an unchanged 1 means that the second bounce did not
    // fire the post.
    EXPECT_EQ(post.TimesFired("Hit"), 1);
}

// A signal key to raise, the level that sets how long its effect lasts, and the speed and duration
// expected.
struct PeriodCase
{
    const char* signal;
    const char* levelKey;
    int level;
    float speed;
    double seconds;
};

TEST(Ball, SpeedPeriodsLastByBoostLevel)
{
    const PeriodCase cases[] = {
        {Keys::Ball_Speed_UP, Keys::UpLevel, 1, 15, 3.0},
        {Keys::Ball_Speed_UP, Keys::UpLevel, 10, 15, 8.0},
        {Keys::Ball_Speed_Down, Keys::DwLevel, 1, 5, 3.0},
        {Keys::Ball_Speed_Down, Keys::DwLevel, 10, 5, 8.0},
    };
    for (const auto& c : cases) {
        // The level is in the store before the stage starts. Level 1 gives three seconds and level
        // 10 gives eight, for both signals.
        Launched s{{.stage = 1, .store = {{c.levelKey, c.level}}}};
        s.game.Write(c.signal, 1);
        s.game.RunFrames(1);
        const double t0 = s.game.Time();
        EXPECT_EQ(s.ball->speed, c.speed) << c.signal << " " << c.level;
        // The limit of 10 lies beyond the longest period, so the time measured is that of the
        // period and not of the wait.
        s.game.RunUntil([&] { return s.ball->speed != c.speed; }, 10);
        EXPECT_NEAR(s.game.Time() - t0, c.seconds, 0.02) << c.signal << " " << c.level;
        EXPECT_EQ(s.ball->speed, 9);
    }
}

TEST(Ball, TheSignalStaysUpTwoSecondsAndTheSlowerSignalWinsAFrame)
{
    Launched s;
    s.game.Write(Keys::Ball_Speed_UP, 1);
    s.game.Write(Keys::Ball_Speed_Down, 1);
    s.game.RunFrames(1);
    EXPECT_EQ(s.ball->speed, 5);
    EXPECT_EQ(s.game.Read(Keys::BallSPUP), 1);
    EXPECT_EQ(s.game.Read(Keys::BallSPDW), 1);
    // The keys fall back after two seconds although the speed lasts three, so a lowered key does
    // not mean that the period is over.
    s.game.RunFor(2.0);
    EXPECT_EQ(s.game.Read(Keys::Ball_Speed_UP), 0);
    EXPECT_EQ(s.game.Read(Keys::BallSPUP), 0);
    EXPECT_EQ(s.ball->speed, 5);
    s.game.RunFor(1.0);
    EXPECT_EQ(s.ball->speed, 9); // whichever period ends first sets 9
}

TEST(Ball, RemovesItselfOnClearGameOverOrRetry)
{
    for (const char* key : {Keys::IsGameClear, Keys::IsGameOver, Keys::Retry}) {
        // Each key needs a fresh game, because the ball is gone once the first one has been
        // raised.
        Launched s;
        s.game.Write(key, 1);
        s.game.RunFrames(2);
        EXPECT_EQ(s.game.Count("ball"), 0) << key;
    }
}

} // namespace

namespace {

TEST(Ball, ABallRunningDownTheLeftWallIsTurnedBackBeforeThePaddlesLine)
{
    Launched s;
    s.game.autopilot = false;
    s.game.DragSlider("Slider", -4); // the paddle as far left as it goes
    auto& rb = *s.ball->gameObject().GetComponent<RigidBody>();
    rb.SetPosition({-5.28f, -3, 0});
    rb.SetVelocity({0, -9, 0});
    GameObject& ball = s.ball->gameObject();
    // Here a run to the time limit is the good outcome. The threshold lies just below the paddle's
    // line at -5.5, so reaching it would mean the ball had slipped past.
    bool passed = s.game.RunUntil([&] { return ball.transform().position().y < -5.6f; }, 1.0);
    EXPECT_FALSE(passed);
    EXPECT_EQ(s.game.Read(Keys::PlayerLife), 2);
}

} // namespace

namespace {

/// Runs until the ball next bounces off something, then one frame more.
bool RunPastTheNextBounce(Launched& s)
{
    // A bounce is recognised by the ball's sound, so the count is taken first and a rise of one or
    // more ends the wait.
    const int bounces = s.game.SoundCount("ball");
    if (!s.game.RunUntil([&] { return s.game.SoundCount("ball") > bounces; }, 5))
        return false;
    s.game.RunFrames(1);
    return true;
}

// The speed field is the ball's intent; what counts is how fast it really
// flies once the next bounce has applied it, and again once the period is over.
TEST(Ball, ASpeedPeriodReachesTheBallsFlightAtItsNextBounceAndLeavesIt)
{
    const struct
    {
        const char* signal;
        float during;
    } cases[] = {{Keys::Ball_Speed_UP, Ball::kFastSpeed}, {Keys::Ball_Speed_Down, Ball::kSlowSpeed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        Launched s;
        // The bounce before the signal gives the normal speed to compare with.
        ASSERT_TRUE(RunPastTheNextBounce(s));
        EXPECT_NEAR(s.ball->Velocity().length(), Ball::kNormalSpeed, 0.05f);
        s.game.Write(c.signal, 1);
        ASSERT_TRUE(RunPastTheNextBounce(s));
        EXPECT_NEAR(s.ball->Velocity().length(), c.during, 0.05f);
        // The field returns to normal first while the ball still flies at the old speed, so one
        // more bounce is needed before measuring.
        ASSERT_TRUE(s.game.RunUntil([&] { return s.ball->speed == Ball::kNormalSpeed; }, 4));
        ASSERT_TRUE(RunPastTheNextBounce(s));
        EXPECT_NEAR(s.ball->Velocity().length(), Ball::kNormalSpeed, 0.05f);
    }
}

} // namespace
