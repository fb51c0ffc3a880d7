#include "play/LevelController.h"

#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

namespace {

/// The music of a stage: boss pieces on every tenth, the pieces of stages 21-29 reused from 31 on.
void PlayStageMusic(int level)
{
    BGM& bgm = *BGM::Instance();
    if (level % 10 == 0) {
        level <= 20 ? bgm.SettingPlaySE_Boss1_2() : bgm.SettingPlaySE_Boss3();
        return;
    }
    int inDecade = level % 10;
    if (level < 10) {
        inDecade <= 3   ? bgm.SettingPlaySE_Stage1_3()
        : inDecade <= 6 ? bgm.SettingPlaySE_Stage4_6()
                        : bgm.SettingPlaySE_Stage7_9();
    } else if (level < 20) {
        inDecade <= 3   ? bgm.SettingPlaySE_Stage11_13()
        : inDecade <= 6 ? bgm.SettingPlaySE_Stage14_16()
                        : bgm.SettingPlaySE_Stage17_19();
    } else {
        inDecade <= 3   ? bgm.SettingPlaySE_Stage21_23()
        : inDecade <= 6 ? bgm.SettingPlaySE_Stage24_26()
                        : bgm.SettingPlaySE_Stage27_29();
    }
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

    PlayStageMusic(Level);
    Blocks_level[Level - 1].SetActive(true);
    if (levelText)
        levelText->SetText("LEVEL: " + std::to_string(Level));

    AnalyticsManager& analytics = *AnalyticsManager::Instance();
    int inDecade = Level % 10;
    switch (Level) {
    case 10:
        BOSS1.SetActive(true);
        SaveStore::WriteInt(Keys::BossLevel, 1);
        analytics.LogBoss1();
        return;
    case 20:
        BOSS2.SetActive(true);
        SaveStore::WriteInt(Keys::BossLevel, 2);
        analytics.LogBoss2();
        return;
    case 30:
        BOSS3.SetActive(true);
        SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, 3);
        UFO3.SetActive(true);
        SaveStore::WriteInt(Keys::UFO_Beam, 1);
        analytics.LogBoss3();
        return;
    case 40:
        BOSS5.SetActive(true);
        SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, 4);
        UFO3.SetActive(true);
        SaveStore::WriteInt(Keys::UFO_Beam, 1);
        analytics.LogBoss4();
        return;
    case 50:
        BOSS4_sub1.SetActive(true);
        BOSS4_sub2.SetActive(true);
        BOSS4_main.SetActive(true);
        SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, 5);
        UFO3.SetActive(true);
        SaveStore::WriteInt(Keys::UFO_Beam, 1);
        analytics.LogBoss5();
        return;
    default:
        break;
    }
    // Stages 34-39 and 44-49: a patrolling UFO and meteor showers.
    if (Level > 30 && inDecade >= 4) {
        (inDecade <= 6 ? UFO1 : UFO2).SetActive(true);
        SaveStore::WriteInt(Keys::Meteo, 1);
    }
}
