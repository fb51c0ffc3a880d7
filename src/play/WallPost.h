#pragma once
#include "engine/Behaviour.h"

/// The bumper in the left wall: it lights up each time a ball strikes it, so
/// the player sees what turned the ball back.
class WallPost final : public Behaviour
{
public:
    void OnCollisionEnter(const Collision& collision) override;

    static constexpr const char* kHitTrigger = "Hit";
};
