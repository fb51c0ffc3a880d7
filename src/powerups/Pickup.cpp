#include "powerups/Pickup.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/SaveStore.h"

void FallingPickup::Start()
{
    random = engine().random().Range(-4.5f, 4.5f);
    myRigidbody = gameObject().GetComponent<RigidBody>();
    // Spawners clone at the origin, so the pickup never enters where its block was.
    Vector3 entry = transform().position() + Vector3{random, 3, 0};
    if (myRigidbody) {
        myRigidbody->SetPosition(entry);
        myRigidbody->SetVelocity({0, speed, 0});
    } else {
        transform().SetPosition(entry);
    }
    myTransform = &transform();
}

void FallingPickup::Update()
{
    over = SaveStore::ReadInt(Keys::IsGameOver, 0);
    clear = SaveStore::ReadInt(Keys::IsGameClear, 0);
    retry = SaveStore::ReadInt(Keys::Retry, 0);
    if (over == 1 || clear == 1 || retry == 1)
        engine().Destroy(gameObject());
}

void FallingPickup::OnTriggerEnter(const Collision& collision)
{
    // Removed objects linger to the end of the frame; a second contact in
    // the same frame must not pay twice.
    if (gameObject().destroyed())
        return;
    if (collision.other.CompareTag(Tags::Wall)) {
        engine().Destroy(gameObject());
        return;
    }
    if (collision.other.CompareTag(Tags::Player)) {
        Catch();
        engine().Destroy(gameObject());
    }
}

void FallingPickup::Catch()
{
    if (!kind_->pickupAddsLife)
        SeManager::Instance()->SettingPlaySE_Item();
    SaveStore::WriteInt(Keys::Coin, SaturatingAdd(SaveStore::ReadInt(Keys::Coin, 0), kCoins));
    engine().effects().Publish(EffectAbout(EffectKind::Coins, gameObject(), kCoins));
    if (kind_->pickupAddsLife) {
        Flag() = SaturatingAdd(SaveStore::ReadInt(kind_->pickupKey, 0), 1);
        SaveStore::WriteInt(kind_->pickupKey, Flag());
    } else {
        Flag() = 1;
        SaveStore::WriteInt(kind_->pickupKey, 1);
    }
}
