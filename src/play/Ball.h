#pragma once
#include "engine/Behaviour.h"
#include "engine/Physics.h"

/// One ball in play. Keeps its speed between collisions and re-aims at each.
class Ball final : public Cloneable<Ball, Behaviour>
{
public:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    /// Applies the target speed and keeps the direction away from the axes.
    void SpeedChange();
    /// Takes up the speed-up and speed-down signals.
    void BallSpeed();
    void BallUpLevel();
    void BallDwLevel();

    Vector3 Velocity() const;

    float speed = 9.0f;
    int ball_SpeedUP = 0;
    int ball_SpeedDW = 0;
    bool a = false; ///< speed-up taken up, its reset not yet run
    bool b = false; ///< the same for speed-down
    int retry = 0, clear = 0, over = 0;
    int level = 0;
    int upValidTime = 0;
    int dwValidTime = 0;

    static constexpr float kNormalSpeed = 9.0f;
    static constexpr float kFastSpeed = 15.0f;
    static constexpr float kSlowSpeed = 5.0f;

private:
    Routine Ball_Speed_UP();
    Routine Ball_Speed_Down();
    Routine ResetUP();
    Routine ResetDW();
    /// Counts a period of 0.2 s ticks; the last tick returns to the normal speed.
    Routine SpeedPeriod(const int& ticks);
    /// Two seconds after a signal was taken up: lowers it and its running flag, frees the latch.
    Routine ResetSignal(const char* signal, const char* runningFlag, bool& latch);

    RigidBody* body_ = nullptr;
};
