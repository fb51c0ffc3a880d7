#pragma once
#include "engine/Behaviour.h"

/// Swings its enemy to and fro along a line through its start position, on
/// the game clock, carrying its children (parts, gauges) along.
class EnemyMotion final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    Vector3 reach{3, 0, 0}; ///< farthest offset from the start position, either way
    float period = 8;       ///< seconds for one swing there and back
    float phase = 0;        ///< where in the swing it starts, in turns (0 at the centre, moving towards +reach)

private:
    void MoveBy(GameObject& o, const Vector3& delta);
    Vector3 centre_{};
    float turns_ = 0;
};
