#include "play/GameClear.h"

#include "engine/Engine.h"
#include "play/PanelManager.h"
#include "vocab/Tags.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void GameClear::Update()
{
    tagObjects_boss = engine().FindGameObjectsWithTag(Tags::BOSS);
    size_t n = tagObjects_boss.size();
    if (n == 0 && !bossStage) {
        if (gameObject().childCount() > 0) {
            stopgame = false;
        } else if (!stopgame) {
            ClearSteps();
            stopgame = true;
        }
    } else if (n > 0) {
        stopgame = false;
        bossStage = true;
    } else if (!stopgame) {
        ClearSteps();
        stopgame = true;
        SaveStore::WriteInt(Keys::BossLevel, 0);
        bossStage = false;
    }
}

void GameClear::ClearSteps()
{
    // After a boss stage the watch falls back to counting blocks; shots still
    // in flight may break the last ones, which must not clear the stage again.
    // Nor may they clear a stage already lost.
    if (cleared_ || SaveStore::ReadInt(Keys::IsGameOver, 0) == 1)
        return;
    cleared_ = true;
    tagObjects_item = engine().FindGameObjectsWithTag(Tags::Item);
    if (tagObjects_item.size() == 1 && Item_Ball)
        Item_Ball->SetActive(false);
    SaveStore::WriteInt(Keys::Ball_Speed_UP, 0);
    SaveStore::WriteInt(Keys::ClearStageNon, SaturatingAdd(SaveStore::ReadInt(Keys::ClearStageNon, 0), 1));
    SaveStore::WriteInt(Keys::IsGameClear, 1);
    stageLevel = SaveStore::ReadInt(Keys::StageLevel, 0);
    if (SaveStore::ReadInt(Keys::CLEAR, 0) < stageLevel)
        SaveStore::WriteInt(Keys::CLEAR, stageLevel);
    StageUnLock();
    KeepBestTime();
    if (GameObject* panel = engine().Find(ObjectNames::PanelScript))
        if (auto* pm = panel->GetComponent<PanelManager>())
            pm->Stopgame();
}

void GameClear::KeepBestTime()
{
    // The timer stopped with "IsGameClear" = 1 above: "Second" is the time the tally scores.
    const int level = SaveStore::ReadInt(Keys::StageLevel, 0);
    if (level < 1 || level > kStageCount)
        return;
    const int seconds = SaveStore::ReadInt(Keys::Second, 0);
    const int best = SaveStore::ReadInt(Keys::BestTime(level), 0);
    if (best == 0 || seconds < best)
        SaveStore::WriteInt(Keys::BestTime(level), seconds);
}

void GameClear::StageUnLock()
{
    int level = SaveStore::ReadInt(Keys::StageLevel, 0);
    if (level >= 1 && level <= 50)
        SaveStore::WriteInt(Keys::Unlock(level), 1);
}
