#pragma once
#include "engine/Behaviour.h"
#include "services/Singleton.h"

class ScrollRect;

/// Where the stage list was scrolled when the player last saw it, kept in
/// memory across scenes (a view's place is not progress: the save keeps the
/// stage last played, which the list falls back on after a restart).
class StageListPlace final : public SingletonBehaviour<StageListPlace>
{
public:
    float offset = 0;
    bool known = false;
    int stage = 0; ///< "StageLevel" when the list was left
};

/// On the stage list: opens it where the player last was and remembers where they leave it.
class StageListMemory final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    ScrollRect* scroll = nullptr;
    float viewHeight = 0; ///< canvas units of the list on view
    float rowPitch = 0;   ///< canvas units from one row of tiles to the next
    float firstRowTop = 0;
    int columns = 1;

    /// The offset that shows the row of `stage` with a row above it where there is room.
    float OffsetShowing(int stage) const;
    /// Whether the row of `stage` is wholly in view at `offset`.
    bool Shows(int stage, float offset) const;
};
