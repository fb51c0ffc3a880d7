#pragma once
#include "engine/Behaviour.h"

#include <vector>

/// On each layout object: watches for the clear (no block left, or on a boss
/// stage no boss left), records the progress and opens the end panel.
class GameClear final : public Behaviour
{
public:
    void Update() override;
    void StageUnLock();

    ObjectRef Item_Ball;
    bool stopgame = false;
    std::vector<GameObject*> tagObjects_item, tagObjects_boss;
    bool bossStage = false;
    int stageLevel = 1;

private:
    void ClearSteps();
    /// Keeps the stage's time when it beats the best one kept (the stage list shows it).
    void KeepBestTime();
    bool cleared_ = false; ///< a stage is cleared once, whatever breaks after its boss
};
