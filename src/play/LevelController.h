#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"
#include "store/Keys.h"

#include <array>

/// Shows the layout, music, label, enemies and hazards of the stage in "StageLevel".
class LevelController final : public Behaviour
{
public:
    void Start() override;

    /// Blocks_level1 … Blocks_level50 (index 0 is stage 1).
    std::array<ObjectRef, kStageCount> Blocks_level;
    ObjectRef UFO1, UFO2, UFO3;
    ObjectRef BOSS1, BOSS2, BOSS3, BOSS4_sub1, BOSS4_sub2, BOSS4_main, BOSS5;
    int Level = 1;
    Text* levelText = nullptr;
};
