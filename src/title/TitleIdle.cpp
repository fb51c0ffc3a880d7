#include "title/TitleIdle.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int kSwaySteps = 8; ///< poses from one side to the other and back
constexpr float kLift = 0.2f;
} // namespace

void TitleIdle::AddLetterBlock(GameObject& block, int line, int letter)
{
    blocks_.push_back({ObjectRef(block), block.transform().position(), line, letter});
}

Vector2 TitleIdle::BallOffset(long pose) const
{
    // Up on odd poses, down on even ones; across the paddle's range and back over kSwaySteps.
    const bool up = pose % 2 == 1;
    const float x = sway * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(pose % kSwaySteps) / kSwaySteps);
    return {x, up ? ballTop - ballAt_.y : 0};
}

int TitleIdle::LetterUnder(float x) const
{
    int best = -1;
    float nearest = 1.2f; // about half a letter and half a gap
    for (size_t i = 0; i < lowerMiddles_.size(); ++i)
        if (std::fabs(lowerMiddles_[i] - x) < nearest) {
            nearest = std::fabs(lowerMiddles_[i] - x);
            best = static_cast<int>(i);
        }
    return best;
}

float TitleIdle::Lift(int line, int letter, long pose) const
{
    if (line == 0)
        return pose % 5 == letter ? kLift : 0; // the lift runs along the word, a letter a pose
    // The letter the ball meets at the top jumps.
    return pose % 2 == 1 && LetterUnder(ballAt_.x + BallOffset(pose).x) == letter ? kLift : 0;
}

void TitleIdle::Start()
{
    if (GameObject* b = ball.get())
        ballAt_ = b->transform().position();
    if (GameObject* p = paddle.get())
        paddleAt_ = p->transform().position();
    std::vector<float> sum, count;
    for (const Rest& r : blocks_) {
        if (r.line != 1)
            continue;
        const auto i = static_cast<size_t>(r.letter);
        if (sum.size() <= i) {
            sum.resize(i + 1, 0);
            count.resize(i + 1, 0);
        }
        sum[i] += r.at.x;
        count[i] += 1;
    }
    lowerMiddles_.assign(sum.size(), 1e9f);
    for (size_t i = 0; i < sum.size(); ++i)
        if (count[i] > 0)
            lowerMiddles_[i] = sum[i] / count[i];
    start_ = engine().clock().unscaledTime;
    Pose(0);
}

void TitleIdle::Update()
{
    const auto pose = static_cast<long>(std::floor((engine().clock().unscaledTime - start_) * rate));
    if (pose != pose_)
        Pose(pose);
}

void TitleIdle::Pose(long pose)
{
    pose_ = pose;
    for (const Rest& r : blocks_)
        if (GameObject* o = r.object.get())
            o->transform().SetPosition({r.at.x, r.at.y + Lift(r.line, r.letter, pose), r.at.z});
    const Vector2 offset = BallOffset(pose);
    if (GameObject* b = ball.get())
        b->transform().SetPosition({ballAt_.x + offset.x, ballAt_.y + offset.y, ballAt_.z});
    // The paddle keeps under the ball, as a player's would.
    if (GameObject* p = paddle.get())
        p->transform().SetPosition({paddleAt_.x + offset.x, paddleAt_.y, paddleAt_.z});
}
