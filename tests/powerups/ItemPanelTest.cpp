/*
 * Drives the item panel by clicks and reads back labels, buttons, stocks and signals to pin down
 * when an item can be used. Opening sets the time scale to 0 and closing sets it back to 1, yet
 * frames still run in between, so signals can be taken up while timed effects wait. Cases that
 * need the item button first run 5.5 s, past the start countdown that hides it.
 */
#include "powerups/PowerupsFixture.h"

#include "store/Keys.h"

namespace {
using namespace powerups;

// The four tables share one index, the kind of item: entry 3 is Bullet_Btn, Bullet_Q, Bullet_Qua
// and Bullet_Activ. The loops below pair them by position, and so does the flags table further
// down, so a reordering must reach them all.
const char* const kUseButtons[] = {"Long_Btn", "SPUP_Btn", "SPDW_Btn", "Bullet_Btn", "AddBall_Btn", "HPBtn"};
const char* const kLabels[] = {"Long_Q", "SpUP_Q", "SpDW_Q", "Bullet_Q", "AddBall_Q", "HP_Q"};
const char* const kStocks[] = {Keys::Long_Qua,   Keys::SpUP_Qua,    Keys::SpDW_Qua,
                               Keys::Bullet_Qua, Keys::AddBall_Qua, Keys::HP_Qua};
const char* const kSignals[] = {Keys::PlayerLong,   Keys::Ball_Speed_UP, Keys::Ball_Speed_Down,
                                Keys::Bullet_Activ, Keys::Ball_Activ,    Keys::HP};

std::vector<std::pair<std::string, int>> Stocks(int n)
{
    std::vector<std::pair<std::string, int>> out;
    for (const char* key : kStocks)
        out.emplace_back(key, n);
    return out;
}

TEST(ItemPanel, WithNoStockShowsZerosAndNoUsableButtonAndHoldsTheGameUntilClosed)
{
    GameHarness game{{.stage = 1}};
    HideLayout(game);
    game.RunFrames(1);
    EXPECT_FALSE(game.Find("Item_Button")) << "hidden during the countdown";
    EXPECT_FALSE(game.Find("Item_Panel"));
    game.RunFor(5.5);
    ASSERT_TRUE(game.Pressable("Item_Button"));
    EXPECT_EQ(game.Get("Item_Button").tag(), Tags::Item) << "the clear hides it by this tag";

    game.Click("Item_Button");
    EXPECT_EQ(game.engine().clock().timeScale, 0.0f);
    ASSERT_TRUE(game.Find("Item_Panel"));
    for (const char* label : kLabels)
        EXPECT_EQ(game.Label(label), "0") << label;
    for (const char* button : kUseButtons)
        EXPECT_FALSE(game.Pressable(button)) << button;
    // Two seconds of frames must move neither the timer's text nor the game time.
    const std::string timer = game.Label("timer");
    const double time = game.Time();
    game.RunFor(2.0);
    EXPECT_EQ(game.Label("timer"), timer);
    EXPECT_EQ(game.Time(), time);

    game.Click("Item_Button");
    EXPECT_EQ(game.engine().clock().timeScale, 1.0f);
    EXPECT_FALSE(game.Find("Item_Panel"));
    game.RunFrames(1); // a button answers one press a frame
    game.Click("Item_Button");
    game.Click("Item_Close"); // the panel's own close control does the same
    EXPECT_EQ(game.engine().clock().timeScale, 1.0f);
    EXPECT_FALSE(game.Find("Item_Panel"));
    // Four presses: open, close, open again, then the panel's own close control.
    EXPECT_EQ(game.SoundCount("btnSound"), 4);
}

TEST(ItemPanel, ARunningPeriodDisablesOnlyItsOwnKind)
{
    const char* const flags[] = {Keys::Long_Time, Keys::BallSPUP, Keys::BallSPDW,
                                 Keys::Bullet,    Keys::AddBall,  Keys::HP};
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(flags[kind]);
        // One of each in stock leaves the raised flag as the only reason for a disabled button,
        // and a fresh game each round keeps earlier flags out.
        GameHarness game{{.stage = 1, .store = Stocks(1)}};
        HideLayout(game);
        game.RunFor(5.5);
        game.Write(flags[kind], 1);
        game.Click("Item_Button");
        for (int other = 0; other < 6; ++other)
            EXPECT_EQ(game.Pressable(kUseButtons[other]), other != kind) << kUseButtons[other];
    }
}

TEST(ItemPanel, UsingAnItemSpendsOneAndDisablesItsButtonUntilTheNextOpening)
{
    // Two of each, so that one is left after use and the button is disabled by the use itself, not
    // by an empty stock.
    GameHarness game{{.stage = 1, .store = Stocks(2)}};
    HideLayout(game);
    KeepBalls(game);
    game.RunFor(5.5);
    game.Click("Item_Button");
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kUseButtons[kind]);
        game.Click(kUseButtons[kind]);
        EXPECT_EQ(game.Label(kLabels[kind]), "1");
        EXPECT_EQ(game.Read(kStocks[kind]), 1);
        EXPECT_FALSE(game.Pressable(kUseButtons[kind]));
    }
    for (const char* signal : kSignals)
        EXPECT_EQ(game.Read(signal), 1) << signal << ": speed up and down both raised in one opening";
    EXPECT_EQ(game.SoundCount("okSound"), 6);

    // The consumers take their signals up on frames while the clock stands still;
    // whatever waits on the clock goes on only once the panel is closed.
    game.RunFor(1.0);
    EXPECT_EQ(game.Read(Keys::Ball_Activ), 0);
    EXPECT_EQ(game.Read(Keys::AddBall), 1);
    EXPECT_EQ(game.Read(Keys::Bullet_Activ), 0);
    EXPECT_EQ(game.Read(Keys::Bullet), 1);
    EXPECT_EQ(game.Read(Keys::PlayerLong), 0);
    EXPECT_EQ(game.Read(Keys::BallSPUP), 1);
    EXPECT_EQ(game.Count(Tags::Ball), 1);
    EXPECT_EQ(game.Count(Tags::PlayerShot), 0);
    // The paddle has not grown yet, though its signal is already taken up: the growth waits on the
    // clock.
    EXPECT_FLOAT_EQ(Paddle(game).transform().scale().x, 2.0f);

    game.Click("Item_Button");
    // Half a second lands after the paddle has grown but inside the shot series, whose last volley
    // comes at 3 * 0.3 = 0.9 s without a boost level.
    game.RunFor(0.5);
    game.Click("Item_Button");
    EXPECT_FALSE(game.Pressable("Long_Btn")) << "the paddle is long now";
    EXPECT_FALSE(game.Pressable("Bullet_Btn")) << "the shot series still fires";
    game.RunFrames(1);
    game.Click("Item_Button");
    game.RunFor(3.0);        // every period of level 1 is over
    game.Write(Keys::HP, 0); // as the paddle's hit points take the refill up
    game.Click("Item_Button");
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_TRUE(game.Pressable(kUseButtons[kind])) << kUseButtons[kind];
        EXPECT_EQ(game.Label(kLabels[kind]), "1");
    }
}

TEST(ItemPanel, TheItemButtonIsNotPressableWhileALostBallIsReplaced)
{
    GameHarness game{{.stage = 1, .lives = 2}};
    HideLayout(game);
    game.RunFor(5.5);
    ASSERT_TRUE(game.Pressable("Item_Button"));
    LoseBall(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::Retry) == 1; }, 1));
    // The button gets one frame to follow Retry; at the end it is likewise pressable only a frame
    // after Retry drops.
    game.RunFrames(1);
    EXPECT_FALSE(game.Pressable("Item_Button"));
    // The limit of 4 s leaves room for the three seconds that Retry holds.
    ASSERT_TRUE(game.RunUntil([&] { return game.Read(Keys::Retry) == 0; }, 4));
    EXPECT_FALSE(game.Pressable("Item_Button")) << "not in the frame Retry returns to 0";
    game.RunFrames(1);
    EXPECT_TRUE(game.Pressable("Item_Button"));
}

} // namespace
