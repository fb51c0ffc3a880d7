// Signals and periods that must hold for a given time, watched frame by frame:
// up when they should rise, still up on the last frame before their end, down
// on the first frame after it.
#include "harness/GameHarness.h"

#include "play/Ball.h"
#include "play/GameOver.h"
#include "play/PauseMenu.h"
#include "vocab/Tags.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double kFrame = 1.0 / 60;

struct Window
{
    const char* what;
    std::function<void(GameHarness&)> trigger;
    std::function<bool(GameHarness&)> up;
    double rise;           ///< seconds from the trigger until it is up
    double length;         ///< seconds it stays up
    bool realTime = false; ///< measured on the unscaled clock: the game clock stands still then
};

double Clock(GameHarness& g, bool real)
{
    return real ? g.engine().clock().unscaledTime : g.Time();
}

Ball& TheBall(GameHarness& g)
{
    return *g.WithTag(Tags::Ball).at(0)->GetComponent<Ball>();
}

auto Key(const char* key)
{
    return [key](GameHarness& g) { return g.Read(key) == 1; };
}

auto Raise(const char* key)
{
    return [key](GameHarness& g) { g.Write(key, 1); };
}

TEST(TimingWindows, EachHoldsForItsWholeLengthAndNoLonger)
{
    const Window windows[] = {
        // A signal stays up two seconds from the frame after its write, when the ball takes it up.
        {"speed-up signal", Raise(Keys::Ball_Speed_UP), Key(Keys::Ball_Speed_UP), 0, 2.0 + kFrame},
        {"speed-up running flag", Raise(Keys::Ball_Speed_UP), Key(Keys::BallSPUP), kFrame, 2.0},
        {"speed-down signal", Raise(Keys::Ball_Speed_Down), Key(Keys::Ball_Speed_Down), 0, 2.0 + kFrame},
        {"speed-down running flag", Raise(Keys::Ball_Speed_Down), Key(Keys::BallSPDW), kFrame, 2.0},
        {"fast ball, level 1", Raise(Keys::Ball_Speed_UP), [](GameHarness& g) { return TheBall(g).speed == 15; },
         kFrame, 3.0},
        {"slow ball, level 1", Raise(Keys::Ball_Speed_Down), [](GameHarness& g) { return TheBall(g).speed == 5; },
         kFrame, 3.0},
        {"long paddle, level 1", Raise(Keys::PlayerLong), Key(Keys::Long_Time), 0.2 + kFrame, 2.8},
        {"extra balls running", Raise(Keys::Ball_Activ), Key(Keys::AddBall), kFrame, 1.0},
        {"shot series, level 1", Raise(Keys::Bullet_Activ), Key(Keys::Bullet), kFrame, 0.9},
        {"retry after a lost ball",
         [](GameHarness& g) {
             g.Component<GameOver>(ObjectNames::WallBottom).OnCollisionEnter(Collision{*g.WithTag(Tags::Ball).at(0)});
         },
         Key(Keys::Retry), 0, 3.0},
        {"count-in after a pause",
         [](GameHarness& g) {
             g.Click("PauseBtn");
             g.Click("ResumeBtn");
         },
         [](GameHarness& g) { return g.engine().held(); }, 0, 3 * PauseMenu::kCountStep, true},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        GameHarness game{{.stage = 1}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
        game.RunFrames(10);
        const double triggered = Clock(game, w.realTime);
        w.trigger(game);
        while (!w.up(game) && Clock(game, w.realTime) - triggered < w.rise + 1)
            game.RunFrames(1);
        ASSERT_TRUE(w.up(game));
        EXPECT_NEAR(Clock(game, w.realTime) - triggered, w.rise, 0.5 * kFrame) << "rises";
        const double rose = Clock(game, w.realTime);
        while (w.up(game) && Clock(game, w.realTime) - rose < w.length + 1)
            game.RunFrames(1);
        // Still up on the last frame before its end, down on the first one after.
        const double held = Clock(game, w.realTime) - rose;
        EXPECT_GT(held, w.length - 0.5 * kFrame) << "ended early";
        EXPECT_LT(held, w.length + 0.5 * kFrame) << "ended late";
    }
}

TEST(TimingWindows, TheStartCountdownHoldsTheBallBackForFiveSeconds)
{
    GameHarness game{{.stage = 1}};
    ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
    // Five seconds counted from the scene's first frame, which itself ends at one frame.
    EXPECT_NEAR(game.Time(), 5.0 + kFrame, 0.5 * kFrame);
}

} // namespace
