/*
 * Checks when, from where and with which sound the bosses, their parts and the UFO shoot. Each
 * test loads a stage, makes the enemies sturdy so that a stray ball kills none, and steps a
 * SpawnWatch to chosen moments; the shots it gathers are grouped into volleys by frame and
 * compared with the schedule and the offsets in Shooters(). The game has to be stepped through the
 * watch while shots are expected, because a shot is matched to its enemy by where that enemy
 * stands on the frame the shot is first seen.
 */
#include "enemies/EnemyFixture.h"

#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace enemytest;

constexpr double kFrame = 1.0 / 60;
constexpr double kT1 = kFrame; // the boss is first found on the first frame

// Compares in spawn order, so the same offsets in another order fail. A failed size check leaves
// this helper before the loop could read past the end of the volley, but the calling test goes on.
void ExpectPattern(const std::vector<Spawn>& volley, const std::string& from, const std::vector<Vector3>& pattern)
{
    ASSERT_EQ(volley.size(), pattern.size()) << from << " at " << (volley.empty() ? 0 : volley[0].time);
    for (size_t i = 0; i < pattern.size(); ++i) {
        EXPECT_EQ(volley[i].from, from) << i;
        EXPECT_TRUE(Near(volley[i].offset, pattern[i])) << from << " shot " << i << " at " << volley[i].offset;
    }
}

TEST(BossFire, StageTenBurstsEveryFiveSecondsWithASoundBeforeEachVolley)
{
    GameHarness game{{.stage = 10}};
    MakeSturdy(game);
    SpawnWatch watch(game);
    // One frame before the first burst is due, so a schedule that starts early is caught here.
    watch.RunUntil(kT1 + 5 - kFrame);
    EXPECT_TRUE(watch.spawns.empty());
    EXPECT_EQ(game.SoundCount("bossBullet"), 0);

    // The second burst starts at 10 s and its last volley leaves at 11.0 s, so two full bursts of
    // five are out by now.
    watch.RunUntil(kT1 + 11.1);
    auto volleys = Volleys(watch.Tagged("Bullet"));
    ASSERT_EQ(volleys.size(), 10u);
    auto sounds = SoundTimes(game, "bossBullet");
    ASSERT_EQ(sounds.size(), 10u);
    for (int burst = 0; burst < 2; ++burst)
        for (int v = 0; v < 5; ++v) {
            // Sound and shot are 0.2 s apart: the first burst starts at 5 s, with sounds from 5.0
            // to 5.8 s and volleys from 5.2 to 6.0 s.
            const double start = kT1 + 5 * (burst + 1);
            const auto& volley = volleys[burst * 5 + v];
            EXPECT_NEAR(sounds[burst * 5 + v], start + 0.2 * v, kFrame) << burst << "/" << v;
            EXPECT_NEAR(volley[0].time, start + 0.2 * (v + 1), kFrame) << burst << "/" << v;
            ExpectPattern(volley, "BOSS1", {{0.5f, -3, 0}, {-0.5f, -3, 0}});
        }
    // The boss patrols, and each volley leaves from where it is then.
    EXPECT_GT(std::abs(volleys[0][0].at.x - volleys[4][0].at.x), 0.3f);
}

TEST(BossFire, KillingTheStageTenBossMidBurstEndsItsFireAndClearsTheStage)
{
    GameHarness game{{.stage = 10}};
    MakeSturdy(game);
    SpawnWatch watch(game);
    watch.RunUntil(kT1 + 5.5); // two volleys of the first burst are out
    ASSERT_EQ(Volleys(watch.spawns).size(), 2u);
    ASSERT_GE(game.Count("ball"), 1);
    // A single hit must now be enough, and the solid body below delivers it through the physics
    // instead of a direct call.
    HitPointsOf(game, "BOSS1").enemyHP = 1;
    const int hitSounds = game.SoundCount("bossHP");

    // A solid body laid onto the boss counts like the ball.
    GameObject& striker = Striker(game, game.Get("BOSS1"));
    watch.RunFor(kFrame);
    game.engine().Destroy(striker);
    EXPECT_EQ(game.SoundCount("bossHP"), hitSounds + 1);
    EXPECT_EQ(game.FindAny("BOSS1"), nullptr); // gone at the end of the frame of the hit
    for (const char* r : {"BulletCount_BOSS", "BOSS_BULLET", "ItemController"})
        EXPECT_EQ(Running(game, r), 0) << r;
    // The clear comes a frame after the kill, so the flag must still be 0 here.
    EXPECT_EQ(game.Read(Keys::IsGameClear), 0);

    watch.RunFor(kFrame);
    EXPECT_EQ(game.Read(Keys::IsGameClear), 1);
    EXPECT_EQ(game.Read(Keys::BossLevel), 0);
    EXPECT_EQ(game.SoundCount("gameClear"), 1);
    EXPECT_TRUE(game.Find("GOPanel"));

    // Twelve seconds span the next two bursts of the 5 s period, so a fire routine that outlived
    // the boss would show.
    watch.RunFor(12);
    EXPECT_EQ(Volleys(watch.spawns).size(), 2u);
    EXPECT_EQ(game.SoundCount("bossBullet"), 3); // the third sounded before the kill
}

TEST(BossFire, EachBossStageFiresItsOwnPattern)
{
    const struct
    {
        int stage;
        const char* from;
        int volleys;
    } cases[] = {{20, "BOSS2", 5}, {30, "BOSS3", 5}};
    // The patterns are taken from Shooters() by position, here 1 for BOSS2 and 2 for BOSS3, so a
    // new entry placed before them would shift the pattern compared.
    for (const auto& c : cases) {
        GameHarness game{{.stage = c.stage}};
        MakeSturdy(game);
        SpawnWatch watch(game);
        watch.RunUntil(kT1 + 9);
        auto volleys = Volleys(watch.Tagged("Bullet"));
        ASSERT_EQ(static_cast<int>(volleys.size()), c.volleys) << c.stage;
        for (auto& v : volleys)
            ExpectPattern(v, c.from, Shooters()[c.stage == 20 ? 1 : 2].pattern);
    }
}

TEST(BossFire, AMissingBossNumberFiresTheFirstBossPattern)
{
    // Stage 0 shows nothing and writes no "BossLevel": the burst reads it as 1,
    // the schedule (which read 0) keeps the 5 s period.
    GameHarness game{{.stage = 0}};
    MakeSturdy(game);
    game.RunFrames(1);
    game.Get("BOSS1").SetActive(true);
    SpawnWatch watch(game);
    // The boss is switched on between frames, so the next frame is the first that can find it, and
    // the 5 s count from there and not from the start of the scene.
    const double found = game.Time() + kFrame;
    watch.RunUntil(found + 6.1);
    auto volleys = Volleys(watch.Tagged("Bullet"));
    ASSERT_EQ(volleys.size(), 5u);
    EXPECT_NEAR(volleys[0][0].time, found + 5.2, kFrame);
    for (auto& v : volleys)
        ExpectPattern(v, "BOSS1", Shooters()[0].pattern);
}

TEST(BossFire, StageFortyMainBodyWaitsForItsFiveParts)
{
    GameHarness game{{.stage = 40}};
    MakeSturdy(game);
    SpawnWatch watch(game);
    watch.RunUntil(kT1 + 3.5);
    // Each part: every 3 s five single shots from under it.
    for (const char* part : {"PG1", "PG2", "PG3", "PG4", "PG5"}) {
        auto shots = watch.From(part);
        ASSERT_EQ(shots.size(), 2u) << part; // 3.2 and 3.4 s
        EXPECT_NEAR(shots[0].time, kT1 + 3.2, kFrame);
        // PG1 to PG4 share one offset, so entry 4 serves for all four; PG5 shoots from half a unit
        // to the side and has entry 8.
        EXPECT_TRUE(Near(shots[0].offset, Shooters()[std::string(part) == "PG5" ? 8 : 4].pattern[0]));
    }

    watch.RunUntil(kT1 + 6.5); // the main body's first burst found the parts and ended
    EXPECT_TRUE(watch.From("BOSS5").empty());
    Kill(game, "PG3");
    // The routine must end with the hit itself, before another frame runs, while the other parts
    // and the main body keep theirs.
    EXPECT_EQ(Running(game, "PG3_BULLET"), 0);
    for (const char* r : {"PG1_BULLET", "PG2_BULLET", "PG4_BULLET", "PG5_BULLET", "BOSS_BULLET"})
        EXPECT_EQ(Running(game, r), 1) << r;
    const double pg3Died = game.Time();
    watch.RunFor(kFrame);
    EXPECT_EQ(game.FindAny("PG3"), nullptr);
    watch.RunUntil(kT1 + 10.1);
    EXPECT_TRUE(watch.From("PG3", pg3Died).empty());
    // Counting from 8.9 s leaves out the bursts at 3 and 6 s; the five shots of this one leave
    // from 9.2 to 10.0 s.
    EXPECT_EQ(watch.From("PG1", kT1 + 8.9).size(), 5u); // the burst at 9 s

    for (const char* part : {"PG1", "PG2", "PG4"})
        Kill(game, part);
    watch.RunUntil(kT1 + 11); // the 10 s burst finds PG5
    EXPECT_TRUE(watch.From("BOSS5").empty());
    Kill(game, "PG5");
    const double lastPart = game.Time();
    // With no part left, the burst at 15 s is the first to fire: ten volleys 0.2 s apart, from
    // 15.2 to 17.0 s.
    watch.RunUntil(kT1 + 17.5);
    auto main = Volleys(watch.From("BOSS5"));
    ASSERT_EQ(main.size(), 10u);
    EXPECT_NEAR(main[0][0].time, kT1 + 15.2, kFrame);
    EXPECT_NEAR(main[9][0].time, kT1 + 17.0, kFrame);
    for (auto& v : main)
        ExpectPattern(v, "BOSS5", Shooters()[3].pattern);
    // PG5 finished its last burst at 10.0 s and died before the one due at 12 s, so a later shot
    // from a part would mean that its routine lived on.
    for (auto& s : watch.Tagged("Bullet", lastPart))
        EXPECT_EQ(s.from, "BOSS5");
}

TEST(BossFire, PartsThatGoWithTheStageFortyMainBodyFallSilent)
{
    // The main body takes hits from the start; beaten first, it takes its parts along.
    GameHarness game{{.stage = 40}};
    MakeSturdy(game);
    SpawnWatch watch(game);
    watch.RunUntil(kT1 + 3.5); // inside the parts' first burst
    Kill(game, "BOSS5");
    const double killed = game.Time();
    const size_t sounds = SoundTimes(game, "bossBullet").size();
    watch.RunFor(2 * kFrame);
    ASSERT_EQ(game.Read(Keys::IsGameClear), 1);
    EXPECT_EQ(game.FindAny("PG1"), nullptr);
    // The parts' bursts due at 6, 9 and 12 s fall within this wait.
    watch.RunUntil(kT1 + 12.5);
    EXPECT_TRUE(watch.Tagged("Bullet", killed).empty());
    EXPECT_EQ(SoundTimes(game, "bossBullet").size(), sounds);
}

TEST(BossFire, StageFiftyMainBodyIsShieldedByItsSubBosses)
{
    GameHarness game{{.stage = 50, .lives = 9}};
    MakeSturdy(game);
    SpawnWatch watch(game);
    Autoplay player(game);
    watch.beforeFrame = [&] { player.Frame(); };
    watch.RunUntil(kT1 + 5.6);
    // A ball is required before both direct hits on the main body, so that the shield is what
    // differs between them.
    ASSERT_GE(game.Count("ball"), 1);
    // These references are used to the end of the test, which works because the main body is not
    // killed here.
    auto& main = game.Component<Boss4HP>("BOSS4_main");
    auto& animator = game.Component<Animator>("BOSS4_main");
    EXPECT_TRUE(animator.IsSet("BOSS_Trigger2"));
    EXPECT_FALSE(game.Find("BOSS4_main HP"));

    const int before = main.enemyHP;
    const int sounds = game.SoundCount("bossHP");
    Hit(game, "BOSS4_main");
    EXPECT_EQ(main.enemyHP, before);
    EXPECT_EQ(game.SoundCount("bossHP"), sounds);

    watch.RunUntil(kT1 + 9.9);
    // The main bursts at 3, 6 and 9 s ended at once and silently; the sub-bosses
    // fired their pairs at 5 s, with their sounds from 5.0 to 5.8 s.
    EXPECT_TRUE(watch.From("BOSS4_main").empty());
    for (const char* sub : {"BOSS4_sub1", "BOSS4_sub2"}) {
        auto volleys = Volleys(watch.From(sub));
        ASSERT_EQ(volleys.size(), 5u) << sub;
        EXPECT_NEAR(volleys[0][0].time, kT1 + 5.2, kFrame);
        // Both sub-bosses use the same two offsets, so the entry of the first serves for both.
        for (auto& v : volleys)
            ExpectPattern(v, sub, Shooters()[10].pattern);
    }
    for (double t : SoundTimes(game, "bossBullet"))
        EXPECT_TRUE(t > kT1 + 5 - kFrame && t < kT1 + 5.8 + kFrame) << t;

    // Both kills come before 10 s, when the sub-bosses' next burst is due, so shots seen after
    // them must be the main body's.
    Kill(game, "BOSS4_sub1");
    EXPECT_EQ(Running(game, "BossSub1_BULLET"), 0);
    EXPECT_EQ(Running(game, "BossSub2_BULLET"), 1);
    watch.RunFor(kFrame);
    EXPECT_TRUE(animator.IsSet("BOSS_Trigger2")); // one sub-boss still shields it
    Kill(game, "BOSS4_sub2");
    const double subsGone = game.Time();
    watch.RunFor(2 * kFrame);
    EXPECT_FALSE(animator.IsSet("BOSS_Trigger2"));
    EXPECT_TRUE(animator.IsSet("BOSS_Trigger"));
    ASSERT_TRUE(game.Find("BOSS4_main HP"));
    EXPECT_EQ(game.Component<Gauge>("BOSS4_main HP").value, main.enemyHP);

    ASSERT_GE(game.Count("ball"), 1);
    const int soundsNow = game.SoundCount("bossHP");
    // Read right before the hit with no frame between, so a hit by the ball in play cannot blur
    // the difference of one.
    const int hpNow = main.enemyHP;
    Hit(game, "BOSS4_main");
    EXPECT_EQ(main.enemyHP, hpNow - 1);
    EXPECT_EQ(game.SoundCount("bossHP"), soundsNow + 1);

    watch.RunUntil(kT1 + 12.7); // the main burst at 12 s
    auto volleys = Volleys(watch.From("BOSS4_main"));
    // The volleys at 12.2, 12.4 and 12.6 s are out by 12.7 s; the burst is not followed to its
    // end.
    ASSERT_EQ(volleys.size(), 3u);
    EXPECT_NEAR(volleys[0][0].time, kT1 + 12.2, kFrame);
    for (auto& v : volleys)
        ExpectPattern(v, "BOSS4_main", Shooters()[9].pattern);
    for (auto& s : watch.Tagged("Bullet", subsGone))
        EXPECT_EQ(s.from, "BOSS4_main");
}

TEST(BossFire, TheUfoKeepsDroppingBeamsAfterTheBossIsBeaten)
{
    GameHarness game{{.stage = 30}};
    MakeSturdy(game);
    SpawnWatch watch(game);
    watch.RunUntil(kT1 + 3);
    Kill(game, "BOSS3");
    watch.RunFor(2 * kFrame);
    ASSERT_EQ(game.Read(Keys::IsGameClear), 1);
    const int shotSounds = game.SoundCount("bossBullet");

    // A third burst would start at 24 s, so two are complete by now, with volleys from 8.2 to 8.8
    // s and from 16.2 to 16.8 s.
    watch.RunUntil(kT1 + 23);
    auto beams = Volleys(watch.Tagged("ufoBeam"));
    ASSERT_EQ(beams.size(), 8u); // bursts at 8 and 16 s
    for (int burst = 0; burst < 2; ++burst)
        for (int v = 0; v < 4; ++v) {
            const auto& volley = beams[burst * 4 + v];
            EXPECT_NEAR(volley[0].time, kT1 + 8 * (burst + 1) + 0.2 * (v + 1), kFrame);
            ExpectPattern(volley, "UFO3", {{0, -1, 0}});
        }
    // The count taken after the kill must not move: the beams play no "bossBullet" sound, and the
    // boss's own fire has ended.
    EXPECT_EQ(game.SoundCount("bossBullet"), shotSounds);
    EXPECT_EQ(Running(game, "UFO_Beam_Count"), 1);
}

} // namespace
