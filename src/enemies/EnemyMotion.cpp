#include "enemies/EnemyMotion.h"

#include "engine/Engine.h"

#include <cmath>
#include <numbers>

void EnemyMotion::Start()
{
    turns_ = phase;
    // The swing is about the placed position: a phase only shifts where along it the enemy starts.
    centre_ = transform().position();
}

void EnemyMotion::Update()
{
    if (period <= 0)
        return;
    turns_ = std::fmod(turns_ + engine().clock().deltaTime / period, 1.0f);
    const Vector3 target = centre_ + reach * std::sin(2 * std::numbers::pi_v<float> * turns_);
    MoveBy(gameObject(), target - transform().position());
}

void EnemyMotion::MoveBy(GameObject& o, const Vector3& delta)
{
    o.transform().SetPosition(o.transform().position() + delta);
    for (GameObject* child : o.children())
        MoveBy(*child, delta);
}
