#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <vector>

/// The paddle's hit points: enemy shots and meteors drain them, beams refill
/// a little; empty, they cost a life and run the retry, or end the stage.
class PlayerHP final : public Behaviour
{
public:
    static constexpr int kFull = 50;

    void Start() override;
    /// The refill step.
    void Update() override;
    /// The hit step.
    void OnCollisionEnter(const Collision& collision) override;

    std::vector<GameObject*> tagObjects_ball;
    std::vector<GameObject*> ballObjects;
    Gauge* slider = nullptr;
    int playerHP = kFull;
    Text* lifeText = nullptr;
    int HP = 0;

private:
    void LoseLife();
    bool lastLifeLost_ = false; ///< the stage has been ended here; it ends once
};
