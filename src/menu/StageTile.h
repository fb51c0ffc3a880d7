#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string>
#include <vector>

class Button;
class Text;

/// What a stage tile of the list says at a glance, from the store when the
/// list starts: cleared (a check and the best time), the next one to play
/// (ringed), or locked; a boss stage keeps its own colour and badge whatever
/// its state. A tap on a locked tile shakes it with a short sound.
class StageTile final : public Behaviour
{
public:
    enum class State
    {
        Locked,
        Open,
        Cleared
    };

    void Start() override;
    void Update() override;
    /// Bound to the tile button's refusal: the stage is not open yet.
    void Refused();

    /// The tile's state for stage `level` in a store with `clear` as "CLEAR".
    static State StateOf(int level, int clear);
    /// A best time in whole seconds as the tile writes it: "0:42", "12:05", "1:02:03".
    static std::string Clock(int seconds);

    int level = 1;
    Button* button = nullptr;
    ObjectRef checkMark;      ///< shown on a cleared stage
    Text* timeText = nullptr; ///< the best time of a cleared stage
    ObjectRef ring;           ///< the outline of the next stage to play
    /// What moves with the tile when it shakes (the tile itself, its ring and badge).
    std::vector<ObjectRef> parts;
    Color clearedColor{0.18f, 0.58f, 0.36f, 1};
    Color bossRing{0.85f, 0.2f, 0.24f, 1};
    bool boss = false;

    State state() const { return state_; }
    /// Seconds left of a shake; 0 when still.
    float shaking() const;

private:
    struct Rest
    {
        ObjectRef part;
        Vector2 min, max;
    };
    State state_ = State::Locked;
    std::vector<Rest> rest_;
    double shakeStart_ = -1;
};
