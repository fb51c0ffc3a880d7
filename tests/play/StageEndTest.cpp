// The two ways a stage is lost, and what an end panel owns once it is up.
#include "harness/GameHarness.h"

#include "enemies/PlayerHP.h"
#include "play/GameManager.h"
#include "play/GameOver.h"
#include "vocab/Tags.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

GameManager& Manager(GameHarness& game)
{
    return game.Component<GameManager>(ObjectNames::GameManager);
}

GameObject& Template(GameHarness& game, const std::string& name)
{
    for (GameObject* o : game.engine().objects())
        if (o->isTemplate() && o->name == name)
            return *o;
    throw std::runtime_error("no template named " + name);
}

void LoseAtTheBottomWall(GameHarness& game)
{
    auto balls = game.WithTag(Tags::Ball);
    ASSERT_EQ(balls.size(), 1u);
    game.Component<GameOver>(ObjectNames::WallBottom).OnCollisionEnter(Collision{*balls[0]});
}

void EmptyThePaddlesHitPoints(GameHarness& game)
{
    auto& hp = game.Component<PlayerHP>("Player");
    hp.playerHP = 1;
    auto& meteor = game.engine().CreateObject("meteor");
    meteor.SetTag(Tags::Meteo);
    hp.OnCollisionEnter(Collision{meteor});
    game.engine().Destroy(meteor);
}

const char* const kRunningFlags[] = {Keys::Long_Time, Keys::Ball_Speed_UP, Keys::Ball_Speed_Down, Keys::BallSPUP,
                                     Keys::BallSPDW,  Keys::Bullet,        Keys::AddBall};

// Either way of losing the last life ends the stage for good: the same keys,
// the same removals, the same routines stopped, and nothing afterwards can
// clear it, pay coins or bring a ball back.
TEST(StageEnd, BothWaysOfLosingTheLastLifeEndTheStageAlike)
{
    const struct
    {
        const char* path;
        std::function<void(GameHarness&)> lose;
        int lives;
    } cases[] = {
        {"bottom wall", LoseAtTheBottomWall, 1},
        {"paddle hit points", EmptyThePaddlesHitPoints, 1},
        {"bottom wall, no life at the start", LoseAtTheBottomWall, 0},
        {"paddle hit points, no life at the start", EmptyThePaddlesHitPoints, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameHarness game{{.stage = 1, .lives = c.lives, .store = {{Keys::BuLevel, 10}, {Keys::CLEAR, 0}}}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
        game.Write(Keys::Bullet_Activ, 1); // a long shot series
        game.Write(Keys::Ball_Activ, 1);   // two extra balls, the first in half a second
        game.RunFrames(2);
        for (const char* key : kRunningFlags)
            game.Write(key, 1);
        GameObject& pickup = Template(game, "Item_Ball");
        pickup.SetActive(true);
        game.engine().Instantiate(pickup, {0, 0, 0});
        game.RunFrames(1);
        ASSERT_EQ(Manager(game).RunningRoutines("BulletCount"), 1);
        ASSERT_EQ(Manager(game).RunningRoutines("BallCount"), 1);
        const int coins = game.Read(Keys::Coin);

        c.lose(game);
        game.RunFrames(1);

        EXPECT_EQ(game.Read(Keys::PlayerLife, -1), 0);
        EXPECT_EQ(game.Label("lifeText"), "LIFE: 0");
        EXPECT_EQ(game.Read(Keys::IsGameOver), 1);
        for (const char* key : kRunningFlags)
            EXPECT_EQ(game.Read(key, -1), 0) << key;
        EXPECT_EQ(game.Count(Tags::Ball), 0);
        EXPECT_EQ(game.Count(Tags::Pickup), 0);
        EXPECT_EQ(Manager(game).RunningRoutines("BulletCount"), 0);
        EXPECT_EQ(Manager(game).RunningRoutines("BallCount"), 0);
        EXPECT_EQ(game.Label("GameClearMessage"), "Game Over");

        // The shots already in flight break the last blocks: the stage stays lost.
        for (GameObject* block : game.Get("Blocks_level1").children())
            game.engine().Destroy(*block);
        game.RunFor(2.0);
        EXPECT_EQ(game.Count(Tags::Ball), 0);
        EXPECT_EQ(game.Count(Tags::PlayerShot), 0) << "no further volley";
        EXPECT_EQ(game.Read(Keys::IsGameClear), 0);
        EXPECT_EQ(game.Read(Keys::CLEAR), 0);
        EXPECT_EQ(game.Read(Keys::Unlock(1)), 0);
        EXPECT_EQ(game.Read(Keys::Coin), coins);
        EXPECT_EQ(game.Label("GameClearMessage"), "Game Over");
        EXPECT_EQ(game.SoundCount("gameOver"), 1);
        EXPECT_EQ(game.SoundCount("gameClear"), 0);
        EXPECT_EQ(game.SoundCount("retry"), 0);
    }
}

void ClearStageOne(GameHarness& game)
{
    for (GameObject* block : game.Get("Blocks_level1").children())
        game.engine().Destroy(*block);
    game.RunFor(6.0); // the tally has shown its buttons
}

void LoseStageOne(GameHarness& game)
{
    LoseAtTheBottomWall(game);
    game.RunFrames(2);
}

// The end panel owns the screen: the item button goes with the stage, so its
// panel can never open behind the end panel and stop the clock.
TEST(StageEnd, TheItemButtonIsGoneWhileAnEndPanelIsUp)
{
    for (auto end : {ClearStageOne, LoseStageOne}) {
        GameHarness game{{.stage = 1, .lives = 1, .store = {{Keys::Long_Qua, 3}}}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
        ASSERT_TRUE(game.Pressable("Item_Button"));
        end(game);
        ASSERT_TRUE(game.Find("GOPanel"));
        EXPECT_FALSE(game.Pressable("Item_Button"));
        EXPECT_FALSE(game.Find("Item_Panel"));
        EXPECT_EQ(game.engine().clock().timeScale, 1.0f);
    }
}

// A stage that ends while the item panel is open closes it and lets the clock run.
TEST(StageEnd, AnEndWithTheItemPanelOpenClosesIt)
{
    GameHarness game{{.stage = 1, .lives = 1}};
    game.autopilot = true;
    ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
    game.Click("Item_Button");
    ASSERT_EQ(game.engine().clock().timeScale, 0.0f);
    LoseAtTheBottomWall(game);
    game.RunFrames(2);
    EXPECT_FALSE(game.Find("Item_Panel"));
    EXPECT_EQ(game.engine().clock().timeScale, 1.0f);
    game.RunFor(3.0);
    EXPECT_TRUE(game.Pressable("Con_Button")) << "the game-over panel's buttons are in reach";
}

// Whatever stopped the clock in one scene, the next one starts with it running.
TEST(StageEnd, EverySceneStartsWithTheClockRunning)
{
    for (const char* next : {SceneNames::Title, SceneNames::Menu, SceneNames::Play, SceneNames::Complete}) {
        SCOPED_TRACE(next);
        GameHarness game{{.stage = 1}};
        game.autopilot = true;
        ASSERT_TRUE(game.RunUntil([&] { return game.Count(Tags::Ball) == 1; }, 6));
        game.Click("Item_Button");
        ASSERT_EQ(game.engine().clock().timeScale, 0.0f);
        game.engine().LoadScene(next);
        game.RunFrames(1);
        ASSERT_EQ(game.engine().activeScene(), next);
        EXPECT_EQ(game.engine().clock().timeScale, 1.0f);
    }
}

} // namespace
