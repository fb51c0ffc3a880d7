#include "play/LevelController.h"

#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

namespace {

void Show(ObjectRef& o)
{
    if (o)
        o->SetActive(true);
}

void Hide(ObjectRef& o)
{
    if (o)
        o->SetActive(false);
}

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
        Hide(layout);
    for (ObjectRef* o : {&UFO1, &UFO2, &BOSS1, &BOSS2, &BOSS3, &BOSS4_sub1, &BOSS4_sub2, &BOSS4_main, &BOSS5})
        Hide(*o);
    if (Level < 1 || Level > kStages)
        return;

    PlayStageMusic(Level);
    Show(Blocks_level[Level - 1]);
    if (levelText)
        levelText->SetText("LEVEL: " + std::to_string(Level));

    AnalyticsManager& analytics = *AnalyticsManager::Instance();
    int inDecade = Level % 10;
    switch (Level) {
    case 10:
        Show(BOSS1);
        SaveStore::WriteInt(Keys::BossLevel, 1);
        analytics.LogBoss1();
        return;
    case 20:
        Show(BOSS2);
        SaveStore::WriteInt(Keys::BossLevel, 2);
        analytics.LogBoss2();
        return;
    case 30:
        Show(BOSS3);
        SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, 3);
        Show(UFO3);
        SaveStore::WriteInt(Keys::UFO_Beam, 1);
        analytics.LogBoss3();
        return;
    case 40:
        Show(BOSS5);
        SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, 4);
        Show(UFO3);
        SaveStore::WriteInt(Keys::UFO_Beam, 1);
        analytics.LogBoss4();
        return;
    case 50:
        Show(BOSS4_sub1);
        Show(BOSS4_sub2);
        Show(BOSS4_main);
        SaveStore::WriteInt(Keys::Meteo, 1);
        SaveStore::WriteInt(Keys::BossLevel, 5);
        Show(UFO3);
        SaveStore::WriteInt(Keys::UFO_Beam, 1);
        analytics.LogBoss5();
        return;
    default:
        break;
    }
    // Stages 34-39 and 44-49: a patrolling UFO and meteor showers.
    if (Level > 30 && inDecade >= 4) {
        Show(inDecade <= 6 ? UFO1 : UFO2);
        SaveStore::WriteInt(Keys::Meteo, 1);
    }
}
