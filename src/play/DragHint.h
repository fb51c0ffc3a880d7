#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

#include <vector>

class Slider;

/// The first-play hint of stage 1: a hand dragging over the open field, shown
/// from the start countdown until the player's first drag of the paddle, and
/// once only (a stored flag remembers it was followed). It steps aside while
/// a panel opens over the field and comes back after, still undragged.
class DragHint final : public Behaviour
{
public:
    static constexpr float kSwing = 0.12f; ///< the hand's swing, a fraction of the canvas width each way

    void Start() override;
    void Update() override;

    Slider* slider = nullptr;
    ObjectRef Hint; ///< the hint: the hand and its words
    ObjectRef Hand;
    /// What opens over the field (the item panel, the end panel, the pause overlay).
    std::vector<ObjectRef> Covers;

private:
    void Hide();

    float startValue_ = 0;
    float time_ = 0;
    bool shown_ = false;
};
