#include "play/LevelController.h"

#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>
#include <array>

namespace {

using Piece = void (BGM::*)();

/// The music of an ordinary stage, by decade and by third of the decade; stages 31-49 reuse the pieces of 21-29.
constexpr Piece kStagePieces[3][3] = {
    {&BGM::SettingPlaySE_Stage1_3, &BGM::SettingPlaySE_Stage4_6, &BGM::SettingPlaySE_Stage7_9},
    {&BGM::SettingPlaySE_Stage11_13, &BGM::SettingPlaySE_Stage14_16, &BGM::SettingPlaySE_Stage17_19},
    {&BGM::SettingPlaySE_Stage21_23, &BGM::SettingPlaySE_Stage24_26, &BGM::SettingPlaySE_Stage27_29},
};

/// Every tenth stage: its boss (one body, or the last boss's three), its piece, and whether meteor showers and
/// the beaming UFO join it.
struct BossStage
{
    int level;
    int bossLevel;
    std::array<ObjectRef LevelController::*, 3> bosses;
    Piece piece;
    bool hazards;
    void (AnalyticsManager::*log)();
};
using L = LevelController;
constexpr BossStage kBossStages[] = {
    {10, 1, {&L::BOSS1}, &BGM::SettingPlaySE_Boss1_2, false, &AnalyticsManager::LogBoss1},
    {20, 2, {&L::BOSS2}, &BGM::SettingPlaySE_Boss1_2, false, &AnalyticsManager::LogBoss2},
    {30, 3, {&L::BOSS3}, &BGM::SettingPlaySE_Boss3, true, &AnalyticsManager::LogBoss3},
    {40, 4, {&L::BOSS5}, &BGM::SettingPlaySE_Boss3, true, &AnalyticsManager::LogBoss4},
    {50,
     5,
     {&L::BOSS4_sub1, &L::BOSS4_sub2, &L::BOSS4_main},
     &BGM::SettingPlaySE_Boss3,
     true,
     &AnalyticsManager::LogBoss5},
};

const BossStage* BossStageOf(int level)
{
    for (const BossStage& stage : kBossStages)
        if (stage.level == level)
            return &stage;
    return nullptr;
}

} // namespace

void LevelController::Start()
{
    Level = SaveStore::ReadInt(Keys::StageLevel, 0);
    // A meteor stage that ended before its first shower must not pass its showers on.
    SaveStore::WriteInt(Keys::Meteo, 0);
    for (auto& layout : Blocks_level)
        layout.SetActive(false);
    for (ObjectRef* o : {&UFO1, &UFO2, &BOSS1, &BOSS2, &BOSS3, &BOSS4_sub1, &BOSS4_sub2, &BOSS4_main, &BOSS5})
        o->SetActive(false);
    if (Level < 1 || Level > kStageCount)
        return;

    const BossStage* boss = BossStageOf(Level);
    const int inDecade = Level % 10;
    BGM& bgm = *BGM::Instance();
    (bgm.*(boss ? boss->piece : kStagePieces[std::min(Level / 10, 2)][(inDecade - 1) / 3]))();
    Blocks_level[Level - 1].SetActive(true);
    if (levelText)
        levelText->SetText("LEVEL: " + std::to_string(Level));

    if (boss) {
        for (ObjectRef LevelController::*body : boss->bosses)
            if (body)
                (this->*body).SetActive(true);
        if (boss->hazards)
            SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, boss->bossLevel);
        if (boss->hazards) {
            UFO3.SetActive(true);
            SaveStore::WriteInt(Keys::UFO_Beam, 1);
        }
        (AnalyticsManager::Instance()->*boss->log)();
        return;
    }
    // Stages 34-39 and 44-49: a patrolling UFO and meteor showers.
    if (Level > 30 && inDecade >= 4) {
        (inDecade <= 6 ? UFO1 : UFO2).SetActive(true);
        SaveStore::WriteInt(Keys::Meteo, 1);
    }
}
