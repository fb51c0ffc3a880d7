#pragma once
#include "engine/Handle.h"
#include "sim/lib/Recording.h"
#include "sim/lib/SceneObjects.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Engine;
class GameObject;

/// The plainest player: keeps the paddle under the lowest ball, meeting it at
/// a point of the paddle drawn anew for each descent, up to `spread` either
/// side of the middle (0: always the middle), so the bounces go every way a
/// casual player sends them. The tests' steady hand, and the bot's drift when
/// no ball is coming down; its own generator makes it a pure function of its
/// seed and the game.
class BallChaser
{
public:
    explicit BallChaser(uint64_t seed = 1, float spread = 0);

    /// The lowest ball in play, or null.
    static GameObject* Lowest(Engine& engine);
    /// The input for the next frame: the steering slider straight to the chase point.
    FrameInput Decide(Engine& engine);

private:
    double Uniform();

    float spread_;
    std::mt19937_64 rng_;
    float landAt_ = 0; ///< paddle centre's offset from the ball, kept for one descent
    bool wasFalling_ = false;
};

/// How well the bot plays. The defaults aim at a fair player: quick, but
/// late on sudden bounces and a little off now and then.
struct AutoplayOptions
{
    float reactionSeconds = 0.12f; ///< mean time between looks at the field
    float aimError = 0.2f;         ///< spread of the misjudged landing point, world units
    float slipChance = 0.02f;      ///< per approach, a misjudgement five times larger
    float dragSpeed = 20.0f;       ///< how fast the finger drags the slider, units per second
    bool catchPickups = true;
    bool dodgeHazards = true;
    bool useItems = true; ///< opens the item panel when it has something worth using
    /// Only follows the lowest falling ball, off-centre by a slow sweep, and
    /// does nothing else: a plain rally for screenshots and frame timing that
    /// reads nothing but the field (the seed plays no part).
    bool chaseOnly = false;
};

/// A player for the simulator: steers the slider to meet the ball, aims the
/// rebound at what is left to hit, catches pickups when the ball leaves time
/// for it, dodges enemy fire, and uses items from the panel. It reads the
/// field after each frame and answers with the input for the next; its own
/// generator makes it a pure function of its seed and the game.
class Autoplayer
{
public:
    explicit Autoplayer(uint64_t seed, AutoplayOptions options = {});

    FrameInput Decide(Engine& engine, SceneObjects& names);

private:
    struct Ball
    {
        ObjectHandle handle;
        float x, y, vx, vy;
    };

    struct Hazard
    {
        float x, radius;
        float time; ///< until it reaches the paddle's top
        float cost;
    };

    FrameInput Chase(Engine& engine) const;
    void Plan(Engine& engine, SceneObjects& names, float halfWidth);
    /// The place to steer for, given the shots about to land.
    float SafePlace(const std::vector<Hazard>& hazards, float halfWidth, float wanted, float arrival,
                    float ballCost) const;
    void NewApproach(Engine& engine, SceneObjects& names, const Ball& ball, float halfWidth);
    bool PlanItems(Engine& engine, SceneObjects& names);
    double Uniform();
    double Normal();

    AutoplayOptions options_;
    std::mt19937_64 rng_;
    BallChaser drift_;
    float finger_ = 0; ///< where the slider is being held
    bool fingerKnown_ = false;
    float target_ = 0;
    float sliderMin_ = -4, sliderMax_ = 4;
    int framesToPlan_ = 0;
    // The approach being played: the ball and the leg of its flight.
    ObjectHandle approachBall_{};
    bool approachRight_ = false;
    float approachLanding_ = 0;
    float aimOffset_ = 0; ///< paddle centre minus landing point, to send the ball somewhere
    float error_ = 0;
    // The item panel, as a queue of presses a few frames apart.
    std::vector<std::string> itemPresses_;
    int framesToPress_ = 0;
    double nextItemLook_ = 8; ///< unscaled time of the next look at the stocks
    double lastLifeItem_ = -1e9;
};
