/*
 * Checks how enemies lose hit points and what their death ends. Each case plays a boss stage to a
 * moment when its routines run, lowers one enemy to two hit points and strikes it until it dies,
 * then compares the running routines with two lists. The last test covers the countdown, when a
 * hit takes nothing from an enemy that still has hit points.
 */
#include "enemies/EnemyFixture.h"

#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace enemytest;

// One enemy and the effect of its death on the stage. A name in keeps must be running exactly once
// at 5.6 s, because the test asserts that before the first hit.
struct MemberCase
{
    int stage;
    const char* enemy;
    // Whether the enemy has a slider. PG3 has none, so its slider is not read.
    bool gauge;
    std::vector<const char*> stops; ///< routines its death ends
    std::vector<const char*> keeps; ///< routines that go on
};

TEST(EnemyHitPoints, EachMemberCountsHitsThenStopsOnlyItsOwnRoutines)
{
    const MemberCase cases[] = {
        {10, "BOSS1", true, {"BulletCount_BOSS", "BOSS_BULLET", "ItemController"}, {}},
        {20, "BOSS2", true, {"BulletCount_BOSS", "BOSS_BULLET", "ItemController"}, {}},
        {30, "BOSS3", true, {"BulletCount_BOSS", "BOSS_BULLET", "ItemController"}, {"UFO_Beam_Count"}},
        {40,
         "BOSS5",
         true,
         {"BOSS_BULLET", "ItemController"},
         {"PG1_BULLET", "PG2_BULLET", "PG3_BULLET", "PG4_BULLET", "PG5_BULLET", "UFO_Beam_Count"}},
        {40,
         "PG3",
         false,
         {"PG3_BULLET", "BulletCount_PG3"},
         {"PG1_BULLET", "PG2_BULLET", "PG4_BULLET", "PG5_BULLET", "BOSS_BULLET", "ItemController"}},
        {50,
         "BOSS4_sub1",
         true,
         {"BossSub1_BULLET", "BulletCount_BossSub1"},
         {"BossSub2_BULLET", "BulletCount_BossSub2", "BOSS_BULLET", "ItemController"}},
        {50,
         "BOSS4_sub2",
         true,
         {"BossSub2_BULLET", "BulletCount_BossSub2"},
         {"BossSub1_BULLET", "BulletCount_BossSub1", "BOSS_BULLET", "ItemController"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemy);
        GameHarness game{{.stage = c.stage}};
        // At 5.6 s the ball is in play and the first main and sub-boss bursts run.
        RunUntilTime(game, 5.6);
        ASSERT_GE(game.Count("ball"), 1);
        for (const char* r : c.keeps)
            ASSERT_EQ(Running(game, r), 1) << r;

        HitPoints& hp = HitPointsOf(game, c.enemy);
        EXPECT_EQ(hp.traits().gauge, c.gauge);
        if (c.gauge) {
            ASSERT_NE(hp.slider, nullptr);
            // Compared before enemyHP is lowered below, while it still holds the full amount.
            EXPECT_EQ(hp.slider->maxValue, hp.enemyHP);
        }
        // Two points make the first hit survivable and the second fatal.
        hp.enemyHP = 2;
        const int sounds = game.SoundCount("bossHP");
        Hit(game, c.enemy);
        EXPECT_EQ(hp.enemyHP, 1);
        EXPECT_EQ(game.SoundCount("bossHP"), sounds + 1);
        game.RunFrames(1);
        ASSERT_TRUE(game.Find(c.enemy));
        if (c.gauge) {
            EXPECT_EQ(hp.slider->value, 1);
        }

        Hit(game, c.enemy);
        Hit(game, c.enemy); // a second contact of the same step
        // Three hits, but only two sounds: the contact that finds the enemy already at zero is
        // silent. The routines must have ended within the hit itself, as no frame has run since.
        EXPECT_EQ(game.SoundCount("bossHP"), sounds + 2);
        for (const char* r : c.stops)
            EXPECT_EQ(Running(game, r), 0) << r;
        for (const char* r : c.keeps)
            EXPECT_EQ(Running(game, r), 1) << r;
        game.RunFrames(1);
        EXPECT_EQ(game.FindAny(c.enemy), nullptr);
    }
}

TEST(EnemyHitPoints, BeforeTheBallIsInPlayHitsCountNothingButAnEmptyEnemyStillGoes)
{
    GameHarness game{{.stage = 10}};
    RunUntilTime(game, 2);
    ASSERT_EQ(game.Count("ball"), 0);
    HitPoints& hp = HitPointsOf(game, "BOSS1");
    const int before = hp.enemyHP;
    Hit(game, "BOSS1");
    EXPECT_EQ(hp.enemyHP, before);
    EXPECT_EQ(game.SoundCount("bossHP"), 0);
    ASSERT_EQ(Running(game, "BOSS_BULLET"), 1);

    // With no points left, even a hit during the countdown removes the enemy, silently, and the
    // stage then counts as cleared.
    hp.enemyHP = -3; // as a scene could set it
    Hit(game, "BOSS1");
    EXPECT_EQ(game.SoundCount("bossHP"), 0);
    EXPECT_EQ(Running(game, "BOSS_BULLET"), 0);
    game.RunFrames(2);
    EXPECT_EQ(game.FindAny("BOSS1"), nullptr);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 1);
}

} // namespace
