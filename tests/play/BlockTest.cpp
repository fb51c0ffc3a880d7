/*
 * Checks how a block takes hits and what each stage number puts on the field. The block tests call
 * the collision handler directly and read the picture, the sound count and whether the object is
 * still there. The stage tests start a fresh game per number and compare it with rules spelled out
 * here a second time, so a change to the stages has to be made in both places.
 */
#include "harness/GameHarness.h"

#include "play/Block.h"
#include "play/LevelController.h"
#include "services/BGM.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

namespace {

/// A block of the given hit points, started in a running stage.
struct OneBlock
{
    GameHarness game{{.stage = 0}};
    GameObject* obj;
    Block* block;
    explicit OneBlock(int hp)
    {
        obj = &game.engine().CreateObject("TestBlock");
        // The texture "own" belongs to none of the five pictures, which shows when a block has
        // kept its original look.
        obj->AddComponent<Renderer>("block", Color{}).mainTexture = {"own"};
        block = &obj->AddComponent<Block>();
        // The hit points and pictures have to be set before the frame below, in which the block
        // starts and picks its picture. The value is narrowed to eight bits, so hp must not exceed
        // 127.
        block->HP = static_cast<int8_t>(hp);
        block->image0 = {"p1"};
        block->image1 = {"p2"};
        block->image2 = {"p3"};
        block->image3 = {"p4"};
        block->image4 = {"p5"};
        game.RunFrames(1);
    }
    std::string Picture() { return obj->GetComponent<Renderer>()->mainTexture.name; }
    // The block is passed as its own opponent, since a hit has to count whatever the other object
    // is.
    void Hit() { block->OnCollisionEnter(Collision{*obj}); }
};

TEST(Block, ShowsAPicturePerHitPointAndBreaksOnTheHitThatReachesZero)
{
    // The picture follows the points left: two show "p2" and one shows "p1".
    OneBlock b(2);
    EXPECT_EQ(b.Picture(), "p2");
    b.Hit();
    EXPECT_EQ(b.Picture(), "p1");
    EXPECT_EQ(b.game.SoundCount("block2"), 1);
    b.game.RunFrames(1);
    ASSERT_TRUE(b.game.Find("TestBlock"));
    b.Hit();
    EXPECT_EQ(b.game.SoundCount("block2"), 2);
    b.game.RunFrames(1);
    EXPECT_FALSE(b.game.Find("TestBlock"));
}

TEST(Block, SturdyBlocksTakeTheirFirstHitsSilently)
{
    // Pictures and sound begin at five points left. The first hit takes 7 to 6 and changes
    // nothing, and the second reaches 5, shows "p5" and sounds.
    OneBlock b(7);
    EXPECT_EQ(b.Picture(), "own");
    b.Hit();
    EXPECT_EQ(b.Picture(), "own");
    EXPECT_EQ(b.game.SoundCount("block2"), 0);
    b.Hit();
    EXPECT_EQ(b.Picture(), "p5");
    EXPECT_EQ(b.game.SoundCount("block2"), 1);

    OneBlock one(1);
    one.Hit();
    one.game.RunFrames(1);
    EXPECT_FALSE(one.game.Find("TestBlock"));
}

struct StageRow
{
    int stage;
    const char* music;
    std::vector<const char*> shown;
    int meteo, bossLevel, ufoBeam;
    const char* event;
};

// Full tens have to be answered first, because the group formula is meant for last digits 1 to 9.
// For stage 26 it gives (6 - 1) / 3 = 1, hence "stage24_26". Stages above 30 reuse the late list,
// so 47 plays "stage27_29".
const char* MusicOf(int stage)
{
    if (stage == 10 || stage == 20)
        return "boss1_2";
    if (stage % 10 == 0)
        return "boss3";
    static const char* early[] = {"stage1_3", "stage4_6", "stage7_9"};
    static const char* middle[] = {"stage11_13", "stage14_16", "stage17_19"};
    static const char* late[] = {"stage21_23", "stage24_26", "stage27_29"};
    int group = (stage % 10 - 1) / 3;
    return stage < 10 ? early[group] : stage < 20 ? middle[group] : late[group];
}

TEST(LevelController, EveryStageShowsItsContent)
{
    for (int stage = 1; stage <= 50; ++stage) {
        GameHarness game{{.stage = stage}};
        game.RunFrames(1);
        SCOPED_TRACE("stage " + std::to_string(stage));
        for (int n = 1; n <= 50; ++n)
            EXPECT_EQ(game.Find("Blocks_level" + std::to_string(n)) != nullptr, n == stage) << n;
        EXPECT_EQ(game.Label("levelText"), "LEVEL: " + std::to_string(stage));
        // Sound effects are filtered out, and comparing whole lists also catches music that is
        // started twice.
        std::vector<std::string> music;
        for (auto& p : game.audio.plays)
            if (p.group == AudioGroup::Music)
                music.push_back(p.clip);
        EXPECT_EQ(music, std::vector<std::string>{MusicOf(stage)});
        bool meteor = stage == 30 || (stage >= 34 && stage <= 40) || (stage >= 44 && stage <= 50);
        EXPECT_EQ(game.Read(Keys::Meteo), meteor ? 1 : 0);
        int boss = stage % 10 == 0 ? stage / 10 : 0;
        EXPECT_EQ(game.Read(Keys::BossLevel), boss);
        auto& lc = *game.FindComponent<LevelController>();
        // In the forties, for example, 44 to 46 show the first UFO, 47 to 49 the second and 50 the
        // third, while 41 to 43 show none.
        bool ufo1 = stage > 30 && stage % 10 >= 4 && stage % 10 <= 6;
        bool ufo2 = stage > 30 && stage % 10 >= 7;
        bool ufo3 = stage == 30 || stage == 40 || stage == 50;
        // The objects are reached through the controller's references, so hidden ones can be
        // checked too. The boss numbers do not follow the stages: BOSS5 belongs to stage 40 and
        // the BOSS4 parts to stage 50.
        const std::pair<ObjectRef*, bool> shown[] = {
            {&lc.UFO1, ufo1},
            {&lc.UFO2, ufo2},
            {&lc.UFO3, ufo3},
            {&lc.BOSS1, stage == 10},
            {&lc.BOSS2, stage == 20},
            {&lc.BOSS3, stage == 30},
            {&lc.BOSS5, stage == 40},
            {&lc.BOSS4_main, stage == 50},
            {&lc.BOSS4_sub1, stage == 50},
            {&lc.BOSS4_sub2, stage == 50},
        };
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(*shown[i].first) << i;
            EXPECT_EQ((*shown[i].first)->activeSelf(), shown[i].second) << i;
        }
        std::vector<std::string> expectedEvents{RecordingAnalytics::kAppOpen};
        if (boss)
            expectedEvents.push_back("boss_stage_" + std::to_string(boss));
        EXPECT_EQ(game.Events(), expectedEvents);
    }
}

TEST(LevelController, AStageNumberOutsideTheListPlaysTheNearestStage)
{
    // A damaged save must not leave the player on an empty field that can never be cleared.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {51, 50}, {2147483647, 50}};
    for (auto [stored, shown] : cases) {
        // The number comes in through the store, as a saved game would bring it.
        GameHarness game{{.stage = 0, .store = {{Keys::StageLevel, stored}, {Keys::PlayerLife, 2}}}};
        game.RunFrames(2);
        for (int n = 1; n <= 50; ++n)
            EXPECT_EQ(game.Find("Blocks_level" + std::to_string(n)) != nullptr, n == shown) << stored << " " << n;
    }
}

TEST(LevelController, MeteorsDoNotLeakIntoALaterStage)
{
    // The key is left at 1, as a meteor stage leaves it. Stage 12 has no meteors and must write 0
    // itself.
    GameHarness game{{.stage = 12, .store = {{Keys::Meteo, 1}}}};
    game.RunFrames(1);
    EXPECT_EQ(game.Read(Keys::Meteo), 0);
}

} // namespace
