#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

/// One button of the stage list.
class SerectLevel final : public Behaviour
{
public:
    void Start() override;
    void OnClick();
    void PlayStage();

    int Level = 1; ///< the button's stage (scene content)
    Text* text = nullptr;
};
