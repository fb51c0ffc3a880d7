#include "enemies/EnemyFixture.h"
#include "harness/GameHarness.h"
#include "play/GameOver.h"
#include "services/Haptics.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace enemytest;
using Store = std::vector<std::pair<std::string, int>>;

/// Stage 1 with its ball in play, `store` preloaded.
struct InPlay : GameHarness
{
    explicit InPlay(Store store = {}) : GameHarness({.stage = 1, .store = std::move(store)})
    {
        autopilot = true;
        RunUntil([&] { return Count("ball") == 1; }, 6);
        RunFrames(1);
    }
};

void LoseBall(GameHarness& game, GameObject* ball)
{
    game.Component<GameOver>("Wall Bottom").OnCollisionEnter(Collision{*ball});
}

TEST(Haptics, ALifeLostBuzzesOnceButASpareBallGoesQuietly)
{
    InPlay game;
    game.Write(Keys::Ball_Activ, 1);
    game.RunFor(1.1);
    auto balls = game.WithTag("ball");
    ASSERT_EQ(balls.size(), 3u);
    LoseBall(game, balls[0]);
    game.RunFrames(1);
    LoseBall(game, balls[1]);
    game.RunFrames(1);
    EXPECT_TRUE(game.device.vibrations.empty()); // balls remain: no life was lost
    LoseBall(game, balls[2]);
    LoseBall(game, balls[2]); // the same ball's second contact is not a second loss
    EXPECT_EQ(game.device.vibrations, std::vector<int>{Haptics::kLostBall});
}

TEST(Haptics, EveryCountedHitOnABossOrBossPartBuzzesAndOnlyThose)
{
    const std::pair<int, const char*> cases[] = {{10, "BOSS1"}, {40, "PG3"}, {50, "BOSS4_sub1"}};
    for (const auto& [stage, enemy] : cases) {
        SCOPED_TRACE(enemy);
        GameHarness game{{.stage = stage}};
        RunUntilTime(game, 2);
        ASSERT_EQ(game.Count("ball"), 0);
        Hit(game, enemy); // no ball in play: the hit does not count
        EXPECT_TRUE(game.device.vibrations.empty());

        RunUntilTime(game, 5.6);
        ASSERT_GE(game.Count("ball"), 1);
        HitPointsOf(game, enemy).enemyHP = 100;
        const size_t before = game.device.vibrations.size();
        Hit(game, enemy);
        Hit(game, enemy);
        ASSERT_EQ(game.device.vibrations.size(), before + 2);
        EXPECT_EQ(game.device.vibrations.back(), Haptics::kBossHit);
    }
}

TEST(Haptics, TheStoredSettingDecidesAndReadsWithinItsRange)
{
    // No key is the default: on. Values outside 0 … 1 read as the nearer end.
    const std::pair<Store, bool> cases[] = {
        {{}, true},
        {{{Keys::Vibration, 1}}, true},
        {{{Keys::Vibration, 0}}, false},
        {{{Keys::Vibration, 7}}, true},
        {{{Keys::Vibration, -3}}, false},
    };
    for (const auto& [store, buzzes] : cases) {
        SCOPED_TRACE(store.empty() ? -1 : store[0].second);
        InPlay lost(store);
        LoseBall(lost, lost.WithTag("ball")[0]);
        EXPECT_EQ(!lost.device.vibrations.empty(), buzzes);

        GameHarness boss{{.stage = 10, .store = store}};
        RunUntilTime(boss, 5.6);
        ASSERT_GE(boss.Count("ball"), 1);
        HitPointsOf(boss, "BOSS1").enemyHP = 100;
        boss.device.vibrations.clear();
        Hit(boss, "BOSS1");
        EXPECT_EQ(!boss.device.vibrations.empty(), buzzes);
    }
}

TEST(Haptics, TheSettingsToggleStoresTheChoiceForTheNextRun)
{
    Store saved;
    {
        GameHarness game{{.scene = "title"}};
        game.Click("SettingButton");
        game.RunFrames(1);
        auto& toggle = game.Component<Toggle>("Vibration");
        EXPECT_TRUE(toggle.isOn());
        toggle.SetIsOn(false);
        EXPECT_EQ(game.Read(Keys::Vibration), 0);
        saved = {{Keys::Vibration, game.Read(Keys::Vibration)}};
    }
    GameHarness title{{.scene = "title", .store = saved}};
    title.Click("SettingButton");
    title.RunFrames(1);
    EXPECT_FALSE(title.Component<Toggle>("Vibration").isOn());

    InPlay game(saved);
    LoseBall(game, game.WithTag("ball")[0]);
    EXPECT_TRUE(game.device.vibrations.empty());
}

} // namespace
