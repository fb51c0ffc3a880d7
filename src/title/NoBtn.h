#pragma once
#include "engine/Behaviour.h"

/// The review prompt's no: the menu loads again, which counts as one more visit.
class NoBtn final : public Behaviour
{
public:
    void OnClick();
};
