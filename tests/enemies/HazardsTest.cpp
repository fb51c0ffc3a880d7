/*
 * Drives whole games through a harness to check what falls on the player. The hazard tests clone
 * the manager's templates into stage 0 and follow each clone through an ObjectRef, which turns
 * false once the object is gone. The meteor tests let a stage run its own controller, then check
 * the times and columns of what it dropped, or that clearing the stage ends it.
 */
#include "enemies/EnemyFixture.h"

#include "content/SceneKit.h"
#include "play/Block.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace enemytest;

constexpr double kFrame = 1.0 / 60;

TEST(Hazards, EachFallsAtItsSpeedAndVanishesAtItsFirstCollision)
{
    const struct
    {
        // A pointer to member lets the table name a template before any game exists; each case
        // resolves it against the manager of its own fresh harness.
        ObjectRef GameManager::*tmpl;
        const char* tag;
    } cases[] = {{&GameManager::Bullet_BOSS1, "Bullet"},
                 {&GameManager::Bullet_BOSS2, "Bullet"},
                 {&GameManager::Bullet_BOSS3, "Bullet"},
                 {&GameManager::UFO_Beam1, "ufoBeam"},
                 {&GameManager::Meteo, "meteo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        GameHarness game{{.stage = 0}};
        game.RunFrames(1);
        GameObject& tmpl = *(Manager(game).*c.tmpl);
        GameObject* h = game.engine().Instantiate(tmpl, {-3, 2, 0});
        ASSERT_EQ(h->tag(), c.tag);
        const ObjectRef hazard(h);
        game.RunFor(0.5);
        ASSERT_TRUE(hazard);
        // The position below works out as 2 - 10 * (0.5 - 1/60), about -2.83. The tolerance of
        // 0.02 is far below one frame's fall of 0.17, so a start one frame early or late fails.
        EXPECT_NEAR(hazard->GetComponent<RigidBody>()->velocity().y, -10, 1e-4);
        // It starts moving on its first frame, so it is one frame's fall short of 5.
        EXPECT_NEAR(hazard->transform().position().y, 2 - 10 * (0.5 - kFrame), 0.02);
        EXPECT_EQ(hazard->transform().position().x, -3);
        game.RunFor(1.0); // the bottom wall's face is at -6.5
        EXPECT_FALSE(hazard);
    }
}

TEST(Hazards, TheyHitBlocksButPassThroughEnemies)
{
    GameHarness game{{.stage = 0}};
    game.RunFrames(1);
    auto& blockObj =
        kit::WorldBox(game.engine(), "Block", "Block", {3, -1, 0}, {0.96f, 0.46f}, "block", {}, Layer::Block);
    auto& block = blockObj.AddComponent<Block>();
    block.HP = 3;
    // A part of the stage-40 boss stands in the meteor's way.
    GameObject& boss = game.Get("BOSS5");
    boss.SetActive(true);
    game.RunFrames(1);
    const Vector3 part = game.Get("PG5").transform().position();
    HitPoints& partHP = HitPointsOf(game, "PG5");
    const int partBefore = partHP.enemyHP;

    GameManager& gm = Manager(game);
    // The shot starts two units above the block's centre and falls at 10 units a second, so half a
    // second is ample for the hit. It must cost one hit point, 3 to 2.
    const ObjectRef shot(game.engine().Instantiate(*gm.Bullet_BOSS3, {3, 1, 0}));
    const ObjectRef meteor(game.engine().Instantiate(*gm.Meteo, part + Vector3{0, 1, 0}));
    game.RunFor(0.5);
    EXPECT_FALSE(shot);
    EXPECT_EQ(block.HP, 2);
    ASSERT_TRUE(meteor);
    // From one unit above the part the meteor falls nearly five in half a second; being more than
    // one unit below proves it went through.
    EXPECT_LT(meteor->transform().position().y, part.y - 1);
    EXPECT_EQ(partHP.enemyHP, partBefore);
}

TEST(Meteors, ShowersDropThreeMeteorsAtTheirOwnColumnsUntilTheHundredthDraw)
{
    GameHarness game{{.stage = 35, .seed = 3}};
    SpawnWatch watch(game);
    const double start = kFrame + 5; // the controller starts as the ball is launched
    watch.RunUntil(start + 299);
    EXPECT_EQ(Running(game, "MeteoController"), 1);
    watch.RunUntil(start + 300.5);
    EXPECT_EQ(Running(game, "MeteoController"), 0);
    // The hundredth draw comes 300 s after the start and ends the controller, but a shower drawn
    // then still drops meteors up to 303 s, so the run goes on past that.
    watch.RunUntil(start + 310);

    auto meteors = watch.Tagged("meteo");
    ASSERT_GE(meteors.size(), 30u);
    EXPECT_EQ(game.Read(Keys::Meteo), 0);
    std::map<int, int> columns;
    std::map<long, int> secondsAfterStart;
    for (const Spawn& m : meteors) {
        const float x = m.at.x;
        EXPECT_EQ(x, std::round(x));
        EXPECT_GE(x, -4);
        EXPECT_LE(x, 3);
        EXPECT_EQ(m.at.y, 8);
        ++columns[static_cast<int>(x)];
        const double since = m.time - start;
        EXPECT_NEAR(since, std::round(since), kFrame) << m.time;
        ++secondsAfterStart[std::lround(since)];
    }
    // Whole numbers from -4 to 3 make eight columns; the fixed seed keeps the draws the same on
    // each run.
    EXPECT_EQ(columns.size(), 8u);
    // Every draw that starts a shower is at 3k s; its meteors follow at 3k+1, +2 and +3.
    for (auto [second, n] : secondsAfterStart) {
        EXPECT_EQ(n, 1) << second;
        // Finds the first second of the shower this meteor belongs to. For second 5 it gives 5 - 4
        // % 3 = 4: drawn at 3 s, with meteors due at 4, 5 and 6.
        const long first = second - (second - 1) % 3;
        for (long s = first; s < first + 3; ++s)
            EXPECT_TRUE(secondsAfterStart.count(s)) << "shower from " << first - 1 << " s lacks " << s;
    }
    EXPECT_LE(secondsAfterStart.rbegin()->first, 303);
}

TEST(Meteors, CompletingStageFiftyStopsTheController)
{
    GameHarness game{{.stage = 50}};
    RunUntilTime(game, 7);
    ASSERT_EQ(Running(game, "MeteoController"), 1);
    for (const char* enemy : {"BOSS4_sub1", "BOSS4_sub2", "BOSS4_main"})
        Kill(game, enemy);
    game.RunFrames(2);
    ASSERT_EQ(game.Read(Keys::IsGameClear), 1);
    EXPECT_EQ(Running(game, "MeteoController"), 0);
}

} // namespace
