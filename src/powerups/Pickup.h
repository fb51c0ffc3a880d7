#pragma once
#include "engine/Behaviour.h"
#include "engine/Physics.h"
#include "store/Keys.h"

/// What sets one kind of falling pickup apart.
struct PickupKind
{
    float speed;     ///< default falling velocity along y
    const char* key; ///< written on a catch
    bool addsLife;   ///< adds one to the stored value instead of raising a signal, and plays no sound
};

namespace PickupKinds {
inline constexpr PickupKind Ball{-5, Keys::Ball_Activ, false};
inline constexpr PickupKind SpeedUP{-4, Keys::Ball_Speed_UP, false};
inline constexpr PickupKind SpeedDW{-4, Keys::Ball_Speed_Down, false};
inline constexpr PickupKind Long{-4, Keys::PlayerLong, false};
inline constexpr PickupKind Bullet{-5, Keys::Bullet_Activ, false};
inline constexpr PickupKind Life{-4, Keys::PlayerLife, true};
} // namespace PickupKinds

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
    explicit FallingPickup(const PickupKind& kind) : speed(kind.speed), kind_(&kind) {}
    /// The kind's flag field, set when it is caught.
    virtual int& Flag() = 0;

private:
    void Catch();
    const PickupKind* kind_;
};

class Item_ball final : public Cloneable<Item_ball, FallingPickup>
{
public:
    Item_ball() : Cloneable(PickupKinds::Ball) {}
    int ball_Activ = 0;

private:
    int& Flag() override { return ball_Activ; }
};

class Item_BallUP final : public Cloneable<Item_BallUP, FallingPickup>
{
public:
    Item_BallUP() : Cloneable(PickupKinds::SpeedUP) {}
    int ball_SpeedUP = 0;

private:
    int& Flag() override { return ball_SpeedUP; }
};

class Item_speedDW final : public Cloneable<Item_speedDW, FallingPickup>
{
public:
    Item_speedDW() : Cloneable(PickupKinds::SpeedDW) {}
    int ball_Speed_Down = 0;

private:
    int& Flag() override { return ball_Speed_Down; }
};

class Item_Long final : public Cloneable<Item_Long, FallingPickup>
{
public:
    Item_Long() : Cloneable(PickupKinds::Long) {}
    int playerLong = 0;

private:
    int& Flag() override { return playerLong; }
};

class Item_Bullet final : public Cloneable<Item_Bullet, FallingPickup>
{
public:
    Item_Bullet() : Cloneable(PickupKinds::Bullet) {}
    int bullet_Activ = 0;

private:
    int& Flag() override { return bullet_Activ; }
};

class ItemLife final : public Cloneable<ItemLife, FallingPickup>
{
public:
    ItemLife() : Cloneable(PickupKinds::Life) {}
    int life = 0; ///< the lives after the catch

private:
    int& Flag() override { return life; }
};
