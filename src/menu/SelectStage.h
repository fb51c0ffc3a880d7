#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

#include <vector>

/// The stage list: stage n + 1 can be chosen once stage n has been cleared.
class SelectStage final : public Behaviour
{
public:
    void Start() override;
    /// Enables the buttons of the stages that may be played (from "CLEAR").
    void ActivBtn();
    void OnClick();
    void PlayStage();

    /// The 50 stage buttons in stage order (scene content).
    std::vector<ObjectRef> stageButtons;
    /// Per stage button, a mark shown while it is locked (scene content; may be empty).
    std::vector<ObjectRef> lockMarks;
    int Level = 1;
};

/// The start values of a stage chosen from the list, then the load of "Play".
void StartStageFromList(int level);
