#include "powerups/Bullet.h"

#include "engine/Engine.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void Bullet::Start()
{
    myRigidbody = gameObject().GetComponent<RigidBody>();
    if (myRigidbody)
        myRigidbody->SetVelocity({0, speed, 0});
    retry = SaveStore::ReadInt(Keys::Retry, 0);
    if (retry == 1)
        engine().Destroy(gameObject());
}

void Bullet::OnCollisionEnter(const Collision&)
{
    engine().Destroy(gameObject());
}
