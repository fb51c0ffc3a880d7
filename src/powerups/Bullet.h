#pragma once
#include "engine/Behaviour.h"
#include "engine/Physics.h"

/// A paddle shot: rises straight up and is removed at its first collision.
/// One that appears while a lost ball is being replaced goes at once.
class Bullet final : public Cloneable<Bullet, Behaviour>
{
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    float speed = 20;
    RigidBody* myRigidbody = nullptr;
    int retry = 0;
};
