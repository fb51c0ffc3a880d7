#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

/// The paddle: follows the steering slider every frame and runs the long-paddle period.
class Player final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    void TouchSlider();
    void PlayerLevel();

    Slider* mySlider = nullptr;
    float touchX = 0;
    int playerLong = 0;
    int level = 0;
    int validTime = 0;
    int Axis_X = 2;

    static constexpr float kY = -5.5f;
    static constexpr float kNormalMin = -4.0f, kNormalMax = 4.3f;
    static constexpr float kLongMin = -2.6f, kLongMax = 3.2f;

private:
    Routine PlayerLong();
    Animator* animator_ = nullptr;
};
