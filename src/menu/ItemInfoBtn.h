#pragma once
#include "engine/Behaviour.h"
#include "menu/MenuSwitching.h"

/// Shows the game description and the privacy button.
class ItemInfoBtn final : public Behaviour
{
public:
    void Start() override;
    void OnClick();

    MenuObjects menu;
};
