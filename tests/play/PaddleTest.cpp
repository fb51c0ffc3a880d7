#include "harness/GameHarness.h"

#include "play/Player.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

struct Paddle
{
    GameHarness game;
    Player* player;
    Slider* slider;
    explicit Paddle(HarnessOptions o = {.stage = 1}) : game(std::move(o))
    {
        game.RunFor(6.0);
        player = &game.Component<Player>("Player");
        slider = &game.Component<Slider>("Slider");
    }
    float X() { return game.Get("Player").transform().position().x; }
    float Scale() { return game.Get("Player").transform().scale().x; }
};

TEST(Paddle, FollowsTheSliderWithNoLag)
{
    Paddle p;
    p.game.DragSlider("Slider", -4);
    p.game.RunFrames(1);
    EXPECT_FLOAT_EQ(p.X(), -4);
    p.game.DragSlider("Slider", 4.3f);
    p.game.RunFrames(1);
    EXPECT_FLOAT_EQ(p.X(), 4.3f);
    EXPECT_EQ(p.game.Get("Player").transform().position().y, -5.5f);
    EXPECT_EQ(p.game.Get("Player").transform().scale(), Vector3(2, 0.5f, 0));
}

TEST(Paddle, IsLongByLevelAndTheNarrowerRangeClampsTheSlider)
{
    for (auto [level, seconds] : {std::pair{1, 3.0}, std::pair{10, 8.0}}) {
        Paddle p{{.stage = 1, .store = {{Keys::LongLevel, level}}}};
        p.game.DragSlider("Slider", 4.3f);
        p.game.Write(Keys::PlayerLong, 1);
        p.game.RunFrames(1);
        EXPECT_EQ(p.game.Read(Keys::PlayerLong), 0);
        const double t0 = p.game.Time();
        p.game.RunUntil([&] { return p.Scale() == 4; }, 2);
        EXPECT_NEAR(p.game.Time() - t0, 0.2, 0.02);
        EXPECT_FLOAT_EQ(p.slider->value(), 3.2f);
        EXPECT_FLOAT_EQ(p.slider->minValue(), -2.6f);
        EXPECT_EQ(p.game.Read(Keys::Long_Time), 1);
        EXPECT_EQ(p.game.Get("Player").GetComponent<Animator>()->TimesFired("LongTrigger"), 1);
        p.game.RunUntil([&] { return p.Scale() == 2; }, 10);
        EXPECT_NEAR(p.game.Time() - t0, seconds, 0.02) << level;
        EXPECT_EQ(p.game.Read(Keys::Long_Time), 0);
        EXPECT_FLOAT_EQ(p.slider->maxValue(), 4.3f);
        EXPECT_EQ(p.game.Get("Player").GetComponent<Animator>()->TimesFired("ShortTrigger"), 1);
    }
}

TEST(Paddle, ASecondSignalDoesNotExtendThePeriod)
{
    Paddle p;
    p.game.Write(Keys::PlayerLong, 1);
    p.game.RunFrames(1);
    const double t0 = p.game.Time();
    p.game.RunFor(1.0);
    p.game.Write(Keys::PlayerLong, 1);
    p.game.RunUntil([&] { return p.Scale() == 2; }, 10);
    EXPECT_NEAR(p.game.Time() - t0, 3.0, 0.02);
}

TEST(Paddle, TheFrozenClockHoldsThePeriod)
{
    Paddle p;
    p.game.engine().clock().timeScale = 0;
    p.game.Write(Keys::PlayerLong, 1);
    p.game.RunFor(2.0);
    EXPECT_EQ(p.Scale(), 2);
    p.game.engine().clock().timeScale = 1;
    p.game.RunFor(0.25);
    EXPECT_EQ(p.Scale(), 4);
}

} // namespace
