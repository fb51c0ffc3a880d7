#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

/// The end panel's main button: the next stage after a clear, a continue after a game over.
class Con_Button final : public Behaviour
{
public:
    void OnClick();

    int level = 1;
    int life = 0;
    Text* lifeText = nullptr;
};
