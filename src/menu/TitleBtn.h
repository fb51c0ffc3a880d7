#pragma once
#include "engine/Behaviour.h"

/// Back to the title: the run of stages ends.
class TitleBtn final : public Behaviour
{
public:
    /// Every write lands before the title starts (the load happens at the end of the frame).
    void OnClick();
};
