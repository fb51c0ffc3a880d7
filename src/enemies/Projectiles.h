#pragma once
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Physics.h"

/// A falling hazard: moves straight along y at `speed` from its start and
/// removes itself at its first collision (gone at the end of the frame).
template <class Derived> class FallingHazard : public Cloneable<Derived, Behaviour>
{
public:
    void Start() override
    {
        myRigidbody = this->gameObject().template GetComponent<RigidBody>();
        if (myRigidbody)
            myRigidbody->SetVelocity({0, speed, 0});
    }

    void OnCollisionEnter(const Collision&) override { this->engine().Destroy(this->gameObject()); }

    float speed = -10; ///< units per second along y; negative falls
    RigidBody* myRigidbody = nullptr;
};

/// The enemy shots (templates Bullet_BOSS1, Bullet_BOSS2, Bullet_BOSS3), tag "Bullet".
class Bullet_BOSS1 final : public FallingHazard<Bullet_BOSS1>
{
};

/// The UFO's beam, tag "ufoBeam".
class UFO_beam final : public FallingHazard<UFO_beam>
{
};

/// A meteor, tag "meteo".
class meteo final : public FallingHazard<meteo>
{
};
