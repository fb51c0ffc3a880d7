#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <vector>

/// The title artwork idling in steps, as an old handheld game moves: the
/// ball goes up to the logo's lower word and back down to a paddle that keeps
/// under it, the letter it meets jumps, and a lift runs along the upper word.
/// A pose lasts 1 / `rate` seconds and nothing changes in between, so a title
/// left alone repaints only that often (a still screen is not painted again).
class TitleIdle final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    /// Adds a block of letter `letter` of the logo's `line` (0 the upper word).
    void AddLetterBlock(GameObject& block, int line, int letter);
    ObjectRef ball, paddle;
    float rate = 1;        ///< poses a second
    float ballTop = 4.45f; ///< the ball's height where it meets the lower word
    float sway = 2.2f;     ///< how far the ball goes to either side of where it rests

    /// Pose `pose` of the idle: the ball's offset from where it rests (world units).
    Vector2 BallOffset(long pose) const;
    /// How far a block of `letter` on `line` rides up in pose `pose`.
    float Lift(int line, int letter, long pose) const;
    long pose() const { return pose_; }

private:
    struct Rest
    {
        ObjectRef object;
        Vector3 at;
        int line, letter;
    };
    void Pose(long pose);
    /// The letter of the lower word whose middle is nearest `x`, or -1 past its ends.
    int LetterUnder(float x) const;
    std::vector<Rest> blocks_;
    std::vector<float> lowerMiddles_; ///< x of each letter of the lower word
    Vector3 ballAt_{}, paddleAt_{};
    double start_ = 0;
    long pose_ = -1;
};
