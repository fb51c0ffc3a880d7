#pragma once
#include "engine/Behaviour.h"
#include "engine/Physics.h"
#include "vocab/ItemKinds.h"

/// A falling token: enters at a random column at height 3, falls straight
/// down, pays 10 coins and raises its kind's key when the paddle catches it.
/// Gone when it touches a wall or the stage leaves normal play.
class FallingPickup : public Behaviour
{
public:
    static constexpr int kCoins = 10;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Collision& collision) override;

    float speed;
    RigidBody* myRigidbody = nullptr;
    Transform* myTransform = nullptr;
    float random = 0; ///< the column offset drawn at the start
    int over = 0, clear = 0, retry = 0;

protected:
    explicit FallingPickup(ItemKind kind) : speed(ItemKinds::Of(kind).pickupSpeed), kind_(&ItemKinds::Of(kind)) {}
    /// The kind's flag field, set when it is caught.
    virtual int& Flag() = 0;

private:
    void Catch();
    const ItemKindInfo* kind_;
};

class Item_ball final : public Cloneable<Item_ball, FallingPickup>
{
public:
    Item_ball() : Cloneable(ItemKind::AddBall) {}
    int ball_Activ = 0;

private:
    int& Flag() override { return ball_Activ; }
};

class Item_BallUP final : public Cloneable<Item_BallUP, FallingPickup>
{
public:
    Item_BallUP() : Cloneable(ItemKind::SpeedUP) {}
    int ball_SpeedUP = 0;

private:
    int& Flag() override { return ball_SpeedUP; }
};

class Item_speedDW final : public Cloneable<Item_speedDW, FallingPickup>
{
public:
    Item_speedDW() : Cloneable(ItemKind::SpeedDW) {}
    int ball_Speed_Down = 0;

private:
    int& Flag() override { return ball_Speed_Down; }
};

class Item_Long final : public Cloneable<Item_Long, FallingPickup>
{
public:
    Item_Long() : Cloneable(ItemKind::Long) {}
    int playerLong = 0;

private:
    int& Flag() override { return playerLong; }
};

class Item_Bullet final : public Cloneable<Item_Bullet, FallingPickup>
{
public:
    Item_Bullet() : Cloneable(ItemKind::Bullet) {}
    int bullet_Activ = 0;

private:
    int& Flag() override { return bullet_Activ; }
};

class ItemLife final : public Cloneable<ItemLife, FallingPickup>
{
public:
    ItemLife() : Cloneable(ItemKind::HP) {}
    int life = 0; ///< the lives after the catch

private:
    int& Flag() override { return life; }
};
