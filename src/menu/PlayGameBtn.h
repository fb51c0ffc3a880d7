#pragma once
#include "engine/Behaviour.h"

/// The next stage after the one just cleared; the lives carry over.
class PlayGameBtn final : public Behaviour
{
public:
    void OnClick();

    int level = 0;
};
