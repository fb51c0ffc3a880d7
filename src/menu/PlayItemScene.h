#pragma once
#include "engine/Behaviour.h"

/// To the menu. It writes nothing, so after a clear the menu opens in after-clear mode.
class PlayItemScene final : public Behaviour
{
public:
    void OnClick();
};
