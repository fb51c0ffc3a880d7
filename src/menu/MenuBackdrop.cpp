/*
 * Drifts the blocks upward in steps. Update turns unscaled time into a pose number and moves the
 * blocks only when that number changes. At works from the rest position each time, so rounding
 * errors do not build up.
 */
#include "menu/MenuBackdrop.h"

#include "engine/Engine.h"

#include <cmath>

void MenuBackdrop::Add(GameObject& block)
{
    blocks_.push_back({ObjectRef(block), block.transform().position()});
}

Vector3 MenuBackdrop::At(const Vector3& at, double seconds) const
{
    // Nearer blocks pass faster: the depth reads from the drift as well as from the size.
    constexpr double kCamera = 28;
    const double rise = speed * seconds * kCamera / (kCamera - at.z);
    const double span = top - bottom;
    // With the default edges the span is 30: a block resting at 15 that has risen 3 gives fmod(32,
    // 30) = 2, so it stands at -12.
    const double y = bottom + std::fmod(at.y - bottom + rise, span);
    return {at.x, static_cast<float>(y), at.z};
}

void MenuBackdrop::Start()
{
    start_ = engine().clock().unscaledTime;
    pose_ = 0;
}

void MenuBackdrop::Update()
{
    const auto pose = static_cast<long>(std::floor((engine().clock().unscaledTime - start_) * rate));
    if (pose == pose_)
        return;
    pose_ = pose;
    for (const Rest& r : blocks_)
        if (GameObject* o = r.object.get())
            o->transform().SetPosition(At(r.at, static_cast<double>(pose) / rate));
}
